// Runs a program in this console and watches the console's input mode for
// its key wait, from beside it as another process of the same console sees it:
//   key_wait_watch REPORT MODE ACTION PROGRAM
// MODE is the caller's mode to set first (a number; "-" keeps the console's).
// The wait begins when the mode first differs from the caller's. REPORT gets a
// line for each mode seen, as it is seen: caller=, waiting=, after= (the mode
// once the program has ended). ACTION "press" then puts the key k into the
// console's input, "ctrl+c" the key Ctrl+C as a keyboard gives it; "mark"
// leaves the key to whoever types it. The exit code is the program's.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "child_process.h"
#include "key_press.h"

namespace {

// Ctrl+C is for the program: the console raises it in every one of its processes.
BOOL WINAPI leave_ctrl_c_to_the_program(DWORD event) { return event == CTRL_C_EVENT; }

void report(std::FILE* file, const char* name, DWORD mode) {
  std::fprintf(file, "%s=0x%lx\n", name, static_cast<unsigned long>(mode));
  std::fflush(file);
}

bool has_ended(HANDLE process, DWORD milliseconds) {
  return WaitForSingleObject(process, milliseconds) == WAIT_OBJECT_0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) return 2;
  const std::string mode_argument = argv[2];
  const std::string action = argv[3];
  std::FILE* file = std::fopen(argv[1], "w");
  const HANDLE input =
      CreateFileW(L"CONIN$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                  nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == nullptr || input == INVALID_HANDLE_VALUE) return 2;
  if (mode_argument != "-" && !SetConsoleMode(input, std::strtoul(argv[2], nullptr, 0))) return 2;
  DWORD caller = 0;
  if (!GetConsoleMode(input, &caller)) return 2;
  report(file, "caller", caller);
  SetConsoleCtrlHandler(leave_ctrl_c_to_the_program, TRUE);

  const HANDLE program = start_program(argv[4], GetStdHandle(STD_OUTPUT_HANDLE));
  if (program == nullptr) return 2;
  DWORD mode = caller;
  while (mode == caller && !has_ended(program, 1)) GetConsoleMode(input, &mode);
  if (mode != caller) {
    report(file, "waiting", mode);
    if (action == "press" && !press(input, 'K', L'k', 0)) return 2;
    if (action == "ctrl+c" && !press(input, 'C', L'\x03', LEFT_CTRL_PRESSED)) return 2;
  }
  has_ended(program, INFINITE);
  GetConsoleMode(input, &mode);
  report(file, "after", mode);
  DWORD status = 0;
  GetExitCodeProcess(program, &status);
  return static_cast<int>(status);
}
