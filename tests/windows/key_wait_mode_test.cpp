// The key wait's answer to the console's control events that end a process,
// which Wine's console never raises: the handler is called as the system
// calls it, on a thread of its own, during a wait in a real console. Run in
// one, since the mode is the console's.
#include "console/windows/key_wait_mode.h"

#include <gtest/gtest.h>

#include "console/windows/console_device.h"

namespace {

// The console input's mode now.
DWORD mode_of(const console::windows::ConsoleDevice& input) {
  DWORD mode = 0;
  GetConsoleMode(input.handle(), &mode);
  return mode;
}

// cmd's own mode, with quick edit as a console window has it.
constexpr DWORD kCallerMode = ENABLE_PROCESSED_INPUT | ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT |
                              ENABLE_INSERT_MODE | ENABLE_QUICK_EDIT_MODE | ENABLE_EXTENDED_FLAGS;

struct HandlerCall {
  DWORD event;
  BOOL answer = TRUE;
};

DWORD WINAPI call_handler(void* call) {
  auto& handler_call = *static_cast<HandlerCall*>(call);
  handler_call.answer = console::windows::on_control_event(handler_call.event);
  return 0;
}

BOOL answer_on_a_thread_of_its_own(DWORD event) {
  HandlerCall call{event};
  const HANDLE thread = CreateThread(nullptr, 0, call_handler, &call, 0, nullptr);
  if (thread == nullptr) return TRUE;
  WaitForSingleObject(thread, INFINITE);
  CloseHandle(thread);
  return call.answer;
}

class EndingEvent : public testing::TestWithParam<DWORD> {};

TEST_P(EndingEvent, PutsTheCallersModeBackAndLeavesTheEndToTheSystem) {
  const console::windows::ConsoleDevice input(L"CONIN$");
  ASSERT_TRUE(input.is_open());
  ASSERT_TRUE(SetConsoleMode(input.handle(), kCallerMode));
  const console::windows::KeyWaitMode wait(input.handle());
  ASSERT_TRUE(wait.active());
  ASSERT_NE(mode_of(input), kCallerMode);
  // Not handled: the handlers before it, and the system's own at the last,
  // end the process, which runs nothing of the program's after this.
  EXPECT_EQ(answer_on_a_thread_of_its_own(GetParam()), FALSE);
  EXPECT_EQ(mode_of(input), kCallerMode);
}

INSTANTIATE_TEST_SUITE_P(Events, EndingEvent,
                         testing::Values(CTRL_BREAK_EVENT, CTRL_CLOSE_EVENT, CTRL_LOGOFF_EVENT,
                                         CTRL_SHUTDOWN_EVENT),
                         [](const testing::TestParamInfo<DWORD>& info) {
                           switch (info.param) {
                             case CTRL_BREAK_EVENT:
                               return "CtrlBreak";
                             case CTRL_CLOSE_EVENT:
                               return "Close";
                             case CTRL_LOGOFF_EVENT:
                               return "Logoff";
                             default:
                               return "Shutdown";
                           }
                         });

}  // namespace
