#include "console/windows/key_event.h"

#include "console/cp866.h"
#include "console/keys.h"

namespace console::windows {
namespace {

// Keys that change what other keys type and give nothing themselves. The
// console sends a press of each around every combined key, Ctrl+C included.
bool is_modifier_or_lock(WORD virtual_key) {
  switch (virtual_key) {
    case VK_SHIFT:
    case VK_LSHIFT:
    case VK_RSHIFT:
    case VK_CONTROL:
    case VK_LCONTROL:
    case VK_RCONTROL:
    case VK_MENU:
    case VK_LMENU:
    case VK_RMENU:
    case VK_LWIN:
    case VK_RWIN:
    case VK_CAPITAL:
    case VK_NUMLOCK:
    case VK_SCROLL:
      return true;
    default:
      return false;
  }
}

int as_value(unsigned char byte) { return static_cast<signed char>(byte); }

}  // namespace

std::optional<int> key_value(const KEY_EVENT_RECORD& key) {
  if (!key.bKeyDown || is_modifier_or_lock(key.wVirtualKeyCode)) return std::nullopt;
  const DWORD state = key.dwControlKeyState;
  const bool alt = state & (LEFT_ALT_PRESSED | RIGHT_ALT_PRESSED);
  const bool ctrl = state & (LEFT_CTRL_PRESSED | RIGHT_CTRL_PRESSED);
  // AltGr arrives as Ctrl+Alt with the character it types; Alt alone with a
  // key is a special key, as the terminal's Escape prefix is on POSIX.
  if (alt && !ctrl) return keys::kSpecial;
  // Wine gives Escape no character, where Windows gives it 0x1B.
  if (key.wVirtualKeyCode == VK_ESCAPE) return keys::kEscape;
  const wchar_t character = key.uChar.UnicodeChar;
  if (character == 0) return keys::kSpecial;
  return as_value(cp866::from_unicode(character).value_or('?'));
}

}  // namespace console::windows
