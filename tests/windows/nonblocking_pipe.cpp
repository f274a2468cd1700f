// Runs a program with its standard output a pipe in the old non-blocking mode
// (PIPE_NOWAIT), as a parent may leave it, and copies what the program writes
// there to this program's own standard output:
//   nonblocking_pipe PROGRAM
// The pipe is full when the program starts, and is read slowly, so that the
// program's writes find it full again and again; a full pipe takes nothing
// and says it succeeded. Standard error gets how often the pipe was found
// full of the program's output, how long the copy took from its first byte,
// and the program's processor time. The exit code is the program's, or 2
// where the pipe is not what it is named for.
#include <windows.h>

#include <cstdio>
#include <string>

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
// The pipe is first left full this long, well after the program has started
// and found it full, as a parent busy elsewhere leaves it.
constexpr DWORD kHoldMs = 1000;
// How long a write to a full pipe that blocks is waited for.
constexpr DWORD kBlockedMs = 5000;

bool fail(const char* why) {
  std::fprintf(stderr, "nonblocking_pipe: %s\n", why);
  return false;
}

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

DWORD WINAPI write_one_byte(void* writer) {
  DWORD written = 0;
  if (!WriteFile(writer, ".", 1, &written, nullptr)) return 2;
  return written;
}

// Fills the pipe, and shows it full and non-blocking: one byte more is taken
// as nothing, at once.
bool fill(HANDLE writer) {
  const std::string bytes(kPipeBytes, '.');
  DWORD written = 0;
  if (!WriteFile(writer, bytes.data(), kPipeBytes, &written, nullptr) || written != kPipeBytes) {
    return fail("the pipe holds less than it was made for");
  }
  const HANDLE probe = CreateThread(nullptr, 0, write_one_byte, writer, 0, nullptr);
  if (probe == nullptr) return fail("no thread for the probe");
  if (WaitForSingleObject(probe, kBlockedMs) != WAIT_OBJECT_0) {
    return fail("a write to the full pipe waits: the pipe blocks");
  }
  DWORD taken = 0;
  GetExitCodeThread(probe, &taken);
  CloseHandle(probe);
  return taken == 0 || fail("the full pipe took a byte more, or failed it");
}

// Reads the pipe slowly until the program's end of it is closed, and copies
// what the program wrote; counts the reads that find it too full for one more
// read's worth, once the bytes that filled it are gone.
bool copy_slowly(HANDLE reader, int& found_full, ULONGLONG& first_byte_at) {
  const HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
  DWORD filler = kPipeBytes;
  char bytes[kReadBytes];
  for (;;) {
    DWORD held = 0;
    PeekNamedPipe(reader, nullptr, 0, nullptr, &held, nullptr);
    if (filler == 0 && held > kPipeBytes - kReadBytes) ++found_full;
    DWORD count = 0;
    if (!ReadFile(reader, bytes, sizeof bytes, &count, nullptr)) break;
    const DWORD skipped = count < filler ? count : filler;
    filler -= skipped;
    if (count > skipped && first_byte_at == 0) first_byte_at = GetTickCount64();
    DWORD written = 0;
    if (!WriteFile(output, bytes + skipped, count - skipped, &written, nullptr) ||
        written != count - skipped) {
      return fail("its own output failed");
    }
    Sleep(kReadPauseMs);
  }
  return GetLastError() == ERROR_BROKEN_PIPE || fail("the pipe failed");
}

double processor_seconds(HANDLE process) {
  FILETIME created, ended, kernel, user;
  if (!GetProcessTimes(process, &created, &ended, &kernel, &user)) return -1;
  const auto ticks = [](FILETIME time) {
    return (static_cast<ULONGLONG>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
  };
  return static_cast<double>(ticks(kernel) + ticks(user)) / 1e7;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  HANDLE reader;
  const HANDLE writer = nonblocking_pipe(reader);
  if (writer == INVALID_HANDLE_VALUE || !fill(writer)) return 2;
  const HANDLE program = start_program(argv[1], writer);
  if (program == nullptr) return 2;
  CloseHandle(writer);
  Sleep(kHoldMs);
  const double held_processor_time = processor_seconds(program);
  int found_full = 0;
  ULONGLONG first_byte_at = 0;
  if (!copy_slowly(reader, found_full, first_byte_at)) return 2;
  const ULONGLONG copied_ms = first_byte_at == 0 ? 0 : GetTickCount64() - first_byte_at;
  WaitForSingleObject(program, INFINITE);
  std::fprintf(stderr,
               "found full %d times\ncopied in %llu ms\nprocessor time %.3f s, %.3f s of it "
               "before the first read\n",
               found_full, copied_ms, processor_seconds(program), held_processor_time);
  if (found_full == 0) fail("the program's output never filled the pipe");
  DWORD status = 0;
  GetExitCodeProcess(program, &status);
  return found_full == 0 ? 2 : static_cast<int>(status);
}
