// Puts into the console's input what a person's mouse, window and keyboard
// would, before the calculator's key wait begins: events that must not end
// the wait, then the key k, then z, which must not outlive the wait.
#include <windows.h>

#include <vector>

#include "key_press.h"

namespace {

INPUT_RECORD event(WORD type) {
  INPUT_RECORD record{};
  record.EventType = type;
  return record;
}

}  // namespace

int main() {
  INPUT_RECORD resize = event(WINDOW_BUFFER_SIZE_EVENT);
  resize.Event.WindowBufferSizeEvent.dwSize = {80, 25};
  INPUT_RECORD mouse = event(MOUSE_EVENT);
  mouse.Event.MouseEvent.dwButtonState = FROM_LEFT_1ST_BUTTON_PRESSED;
  const std::vector<INPUT_RECORD> records = {
      event(FOCUS_EVENT),
      event(MENU_EVENT),
      resize,
      mouse,
      key_event('A', L'a', 0, FALSE),
      key_event(VK_SHIFT, L'\0', SHIFT_PRESSED, TRUE),
      key_event(VK_CONTROL, L'\0', LEFT_CTRL_PRESSED, TRUE),
      key_event(VK_MENU, L'\0', LEFT_ALT_PRESSED, TRUE),
      key_event(VK_CAPITAL, L'\0', CAPSLOCK_ON, TRUE),
      key_event(VK_NUMLOCK, L'\0', NUMLOCK_ON, TRUE),
      key_event(VK_SCROLL, L'\0', SCROLLLOCK_ON, TRUE),
      key_event(VK_LWIN, L'\0', ENHANCED_KEY, TRUE),
      key_event('K', L'k', 0, TRUE),
      key_event('K', L'k', 0, FALSE),
      key_event('Z', L'z', 0, TRUE),
  };
  const HANDLE input =
      CreateFileW(L"CONIN$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                  nullptr, OPEN_EXISTING, 0, nullptr);
  DWORD written = 0;
  const auto count = static_cast<DWORD>(records.size());
  return WriteConsoleInputW(input, records.data(), count, &written) && written == count ? 0 : 1;
}
