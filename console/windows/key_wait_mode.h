#pragma once

#include <windows.h>

namespace console::windows {

// Keys as the console gets them, for as long as it lives: one at a time, no
// echo, no line editing, Ctrl+C a key, no escape sequences for special keys.
// One lives at a time.
class KeyWaitMode {
 public:
  explicit KeyWaitMode(HANDLE input);
  ~KeyWaitMode();
  KeyWaitMode(const KeyWaitMode&) = delete;
  KeyWaitMode& operator=(const KeyWaitMode&) = delete;

  bool active() const { return active_; }

 private:
  HANDLE input_;
  bool active_ = false;
};

// Set once Ctrl+C has been pressed during the wait. Never closed, since a
// control handler may still be running when the wait is over.
HANDLE ctrl_c_pressed();

// The control handler during the wait, which the system runs on a thread of
// its own. Ctrl+C is a key: the console gives it as one in this mode. Typed at
// the Unix terminal that Wine's console draws in, it is the terminal's
// interrupt signal instead, which Wine raises as a control event in every
// process of that terminal, whatever the mode. Ctrl+Break,
// closing the window, logging off and shutting down end the process as they
// would have, with the caller's mode put back first.
BOOL WINAPI on_control_event(DWORD event);

}  // namespace console::windows
