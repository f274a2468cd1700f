// Puts key presses into the console's input, as its keyboard would, for the
// program started after it to read:
//   put_keys KEY...
// KEY is ctrl+z or enter. Under Wine a Unix terminal sends neither Ctrl+Z nor
// Ctrl+C to the console: its driver makes them signals.
#include <windows.h>

#include <string>

#include "key_press.h"

namespace {

bool press_named(HANDLE input, const std::string& name) {
  if (name == "ctrl+z") return press(input, 'Z', L'\x1a', LEFT_CTRL_PRESSED);
  if (name == "enter") return press(input, VK_RETURN, L'\r', 0);
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  const HANDLE input =
      CreateFileW(L"CONIN$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                  nullptr, OPEN_EXISTING, 0, nullptr);
  if (input == INVALID_HANDLE_VALUE) return 2;
  for (int i = 1; i < argc; ++i) {
    if (!press_named(input, argv[i])) return 2;
  }
  return 0;
}
