#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "console/windows/console_text.h"
#include "console/windows/key_event.h"
#include "iconv_helper.h"

namespace {

struct KeyCase {
  const char* name;
  WORD virtual_key;
  wchar_t character;
  DWORD state;
  std::optional<int> expected;  // nothing: the wait goes on
  BOOL down = TRUE;
};

void PrintTo(const KeyCase& test, std::ostream* out) { *out << test.name; }

class KeyValue : public testing::TestWithParam<KeyCase> {};

TEST_P(KeyValue, EndsTheWaitWithTheKeysValue) {
  const KeyCase& test = GetParam();
  KEY_EVENT_RECORD key{};
  key.bKeyDown = test.down;
  key.wRepeatCount = 1;
  key.wVirtualKeyCode = test.virtual_key;
  key.uChar.UnicodeChar = test.character;
  key.dwControlKeyState = test.state;
  EXPECT_EQ(console::windows::key_value(key), test.expected);
}

constexpr DWORD kLeftAlt = LEFT_ALT_PRESSED;
constexpr DWORD kAltGr = RIGHT_ALT_PRESSED | LEFT_CTRL_PRESSED;
constexpr std::nullopt_t kWaits = std::nullopt;

INSTANTIATE_TEST_SUITE_P(
    Keys, KeyValue,
    testing::Values(
        KeyCase{"Letter", 'A', L'a', 0, 'a'}, KeyCase{"ShiftLetter", 'A', L'A', SHIFT_PRESSED, 'A'},
        KeyCase{"CapsLockOnLetter", 'A', L'A', CAPSLOCK_ON, 'A'},
        KeyCase{"NumpadDigit", VK_NUMPAD7, L'7', NUMLOCK_ON | ENHANCED_KEY, '7'},
        KeyCase{"Release", 'A', L'a', 0, kWaits, FALSE},
        KeyCase{"EnterRelease", VK_RETURN, L'\r', 0, kWaits, FALSE},
        KeyCase{"Enter", VK_RETURN, L'\r', 0, 13},
        KeyCase{"EscapeAsWindowsSendsIt", VK_ESCAPE, L'\x1b', 0, 27},
        KeyCase{"EscapeAsWineSendsIt", VK_ESCAPE, L'\0', 0, 27},
        KeyCase{"CtrlC", 'C', L'\x03', LEFT_CTRL_PRESSED, 3},
        KeyCase{"Up", VK_UP, L'\0', ENHANCED_KEY, 0}, KeyCase{"F1", VK_F1, L'\0', 0, 0},
        KeyCase{"F12", VK_F12, L'\0', 0, 0}, KeyCase{"Home", VK_HOME, L'\0', ENHANCED_KEY, 0},
        KeyCase{"End", VK_END, L'\0', ENHANCED_KEY, 0},
        KeyCase{"Insert", VK_INSERT, L'\0', ENHANCED_KEY, 0},
        KeyCase{"Delete", VK_DELETE, L'\0', ENHANCED_KEY, 0},
        KeyCase{"PageDown", VK_NEXT, L'\0', ENHANCED_KEY, 0},
        KeyCase{"AltLetter", 'X', L'x', kLeftAlt, 0},
        KeyCase{"AltEscape", VK_ESCAPE, L'\0', kLeftAlt, 0},
        KeyCase{"RightAltLetter", 'X', L'x', RIGHT_ALT_PRESSED, 0},
        KeyCase{"AltGrCharacter", 'Q', L'@', kAltGr, '@'},
        KeyCase{"AltGrWithNoCharacter", 'Z', L'\0', kAltGr, 0},
        KeyCase{"CyrillicShortI", 'Q', L'й', 0, -87}, KeyCase{"CyrillicYo", 0xC0, L'Ё', 0, -16},
        KeyCase{"CharacterCodePage866Lacks", 0xDE, L'ä', 0, '?'},
        KeyCase{"Euro", 'E', L'€', kAltGr, '?'},
        KeyCase{"FirstHalfOfASurrogatePair", 0, L'\xD83D', 0, '?'},
        KeyCase{"Shift", VK_SHIFT, L'\0', SHIFT_PRESSED, kWaits},
        KeyCase{"Ctrl", VK_CONTROL, L'\0', LEFT_CTRL_PRESSED, kWaits},
        KeyCase{"Alt", VK_MENU, L'\0', kLeftAlt, kWaits},
        KeyCase{"AltGr", VK_MENU, L'\0', kAltGr | ENHANCED_KEY, kWaits},
        KeyCase{"CapsLock", VK_CAPITAL, L'\0', CAPSLOCK_ON, kWaits},
        KeyCase{"NumLock", VK_NUMLOCK, L'\0', NUMLOCK_ON, kWaits},
        KeyCase{"ScrollLock", VK_SCROLL, L'\0', SCROLLLOCK_ON, kWaits},
        KeyCase{"LeftWindows", VK_LWIN, L'\0', ENHANCED_KEY, kWaits},
        KeyCase{"RightWindows", VK_RWIN, L'\0', ENHANCED_KEY, kWaits}),
    [](const testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.name); });

TEST(ConsoleText, IsUtf16WithCrLfLineEnds) {
  const std::string cp866 = cp866_of("\n Для выхода ░╬■ - Ё\n\nя\n");
  EXPECT_EQ(console::windows::console_text(cp866), L"\r\n Для выхода ░╬■ - Ё\r\n\r\nя\r\n");
}

TEST(FileText, IsTheCodePage866BytesWithCrLfLineEnds) {
  const std::string cp866 = cp866_of("\n Для выхода\n\nя");
  EXPECT_EQ(console::windows::file_text(cp866), cp866_of("\r\n Для выхода\r\n\r\nя"));
}

TEST(ConsoleText, EveryByteOfCodePage866ShowsAsTheSystemShowsIt) {
  std::string all;
  for (int byte = 1; byte < 256; ++byte) all += static_cast<char>(byte);
  std::wstring expected(all.size(), L'\0');
  MultiByteToWideChar(866, 0, all.data(), static_cast<int>(all.size()), expected.data(),
                      static_cast<int>(expected.size()));
  expected.insert(expected.find(L'\n'), L"\r");
  EXPECT_EQ(console::windows::console_text(all), expected);
}

}  // namespace
