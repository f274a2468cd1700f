#pragma once

#include <windows.h>

namespace console::windows {

// One of the console's own devices, CONIN$ or CONOUT$, for as long as it lives.
class ConsoleDevice {
 public:
  explicit ConsoleDevice(const wchar_t* name)
      : handle_(CreateFileW(name, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                            nullptr, OPEN_EXISTING, 0, nullptr)) {}
  ~ConsoleDevice() {
    if (is_open()) CloseHandle(handle_);
  }
  ConsoleDevice(const ConsoleDevice&) = delete;
  ConsoleDevice& operator=(const ConsoleDevice&) = delete;

  bool is_open() const { return handle_ != INVALID_HANDLE_VALUE; }
  HANDLE handle() const { return handle_; }

 private:
  HANDLE handle_;
};

}  // namespace console::windows
