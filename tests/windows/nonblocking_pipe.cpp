// Runs a program with its standard output a pipe in the old non-blocking mode
// (PIPE_NOWAIT), as a parent may leave it, and copies what comes through to
// this program's own standard output:
//   nonblocking_pipe PROGRAM
// The pipe holds less than the program writes, and is read slowly, so that
// the program's writes find it full again and again; a full pipe takes
// nothing and says it succeeded. The exit code is the program's.
#include <windows.h>

#include "child_process.h"

namespace {

constexpr wchar_t kPipeName[] = L"\\\\.\\pipe\\complex-calculator-nonblocking";
// Room for any one text of the program, and for a few of them at most. Wine
// takes a write whole or not at all, so a text larger than this would never
// fit.
constexpr DWORD kPipeBytes = 128;
// The reader takes this much at a time, and waits between, well behind a
// program that writes without waiting.
constexpr DWORD kReadBytes = 16;
constexpr DWORD kReadPauseMs = 5;

// The program's end, inheritable and non-blocking; `reader` gets the other.
HANDLE nonblocking_pipe(HANDLE& reader) {
  reader = CreateNamedPipeW(kPipeName, PIPE_ACCESS_INBOUND, PIPE_TYPE_BYTE | PIPE_WAIT, 1, 0,
                            kPipeBytes, 0, nullptr);
  if (reader == INVALID_HANDLE_VALUE) return INVALID_HANDLE_VALUE;
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  const HANDLE writer =
      CreateFileW(kPipeName, GENERIC_WRITE, 0, &inherit, OPEN_EXISTING, 0, nullptr);
  DWORD mode = PIPE_NOWAIT;
  if (writer == INVALID_HANDLE_VALUE || !SetNamedPipeHandleState(writer, &mode, nullptr, nullptr)) {
    return INVALID_HANDLE_VALUE;
  }
  return writer;
}

// Until the program's end of the pipe is closed.
bool copy_slowly(HANDLE reader) {
  const HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
  char bytes[kReadBytes];
  DWORD count = 0;
  while (ReadFile(reader, bytes, sizeof bytes, &count, nullptr)) {
    DWORD written = 0;
    if (!WriteFile(output, bytes, count, &written, nullptr) || written != count) return false;
    Sleep(kReadPauseMs);
  }
  return GetLastError() == ERROR_BROKEN_PIPE;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  HANDLE reader;
  const HANDLE writer = nonblocking_pipe(reader);
  if (writer == INVALID_HANDLE_VALUE) return 2;
  const HANDLE program = start_program(argv[1], writer);
  if (program == nullptr) return 2;
  CloseHandle(writer);
  if (!copy_slowly(reader)) return 2;
  WaitForSingleObject(program, INFINITE);
  DWORD status = 0;
  GetExitCodeProcess(program, &status);
  return static_cast<int>(status);
}
