#include "console/windows/key_wait_mode.h"

namespace console::windows {
namespace {

// The console input's mode before the key wait, for the control handler to put back.
HANDLE waiting_input = INVALID_HANDLE_VALUE;
DWORD saved_mode = 0;

}  // namespace

HANDLE ctrl_c_pressed() {
  static const HANDLE event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  return event;
}

BOOL WINAPI on_control_event(DWORD event) {
  if (event == CTRL_C_EVENT) {
    SetEvent(ctrl_c_pressed());
    return TRUE;
  }
  SetConsoleMode(waiting_input, saved_mode);
  return FALSE;
}

KeyWaitMode::KeyWaitMode(HANDLE input) : input_(input) {
  if (!GetConsoleMode(input_, &saved_mode) || ctrl_c_pressed() == nullptr) return;
  waiting_input = input_;
  SetConsoleCtrlHandler(on_control_event, TRUE);
  const DWORD keys = saved_mode & ~(ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT | ENABLE_PROCESSED_INPUT |
                                    ENABLE_VIRTUAL_TERMINAL_INPUT);
  active_ = SetConsoleMode(input_, keys) != 0;
  if (!active_) SetConsoleCtrlHandler(on_control_event, FALSE);
}

KeyWaitMode::~KeyWaitMode() {
  if (!active_) return;
  SetConsoleMode(input_, saved_mode);
  SetConsoleCtrlHandler(on_control_event, FALSE);
}

}  // namespace console::windows
