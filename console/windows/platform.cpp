#include "console/platform.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "console/keys.h"
#include "console/windows/console_device.h"
#include "console/windows/console_text.h"
#include "console/windows/key_event.h"
#include "console/windows/key_wait_mode.h"

namespace console::platform {
namespace {

// Each write is kept well below what one call to the console may take.
constexpr std::size_t kMaxChunk = 8192;

bool is_console(HANDLE handle) {
  DWORD mode;
  return GetConsoleMode(handle, &mode) != 0;
}

// How long to wait before trying again a write that took nothing. Windows
// has no wait for room in a pipe: a short sleep keeps the wait from spinning
// a processor, and a reader that lets its pipe fill is slower than this anyway.
constexpr DWORD kFullPipeRetryMs = 10;

// Hands all of `text` to `write` (WriteConsoleW or WriteFile), which may take
// less than it is given, until it is all written or a write fails. A pipe that
// its parent left in the old non-blocking mode (PIPE_NOWAIT) takes nothing
// while it is full, and succeeds: the rest is written once there is room.
template <class Char, class Write>
void write_all(HANDLE handle, std::basic_string_view<Char> text, Write write) {
  while (!text.empty()) {
    DWORD written = 0;
    const auto chunk = static_cast<DWORD>(std::min(text.size(), kMaxChunk));
    if (!write(handle, text.data(), chunk, &written, nullptr)) return;
    if (written == 0) Sleep(kFullPipeRetryMs);
    text.remove_prefix(written);
  }
}

void write_console(HANDLE console, std::wstring_view text) {
  write_all(console, text, WriteConsoleW);
}

void write_file(HANDLE file, std::string_view bytes) { write_all(file, bytes, WriteFile); }

// The first event of the console's input that is a key, or Ctrl+C raised as
// a control event.
int wait_for_key(HANDLE input) {
  const HANDLE waits[] = {input, windows::ctrl_c_pressed()};
  for (;;) {
    const DWORD ready = WaitForMultipleObjects(2, waits, FALSE, INFINITE);
    if (ready == WAIT_OBJECT_0 + 1) return keys::kCtrlC;
    if (ready != WAIT_OBJECT_0) return keys::kNoTerminal;
    INPUT_RECORD record;
    DWORD count = 0;
    if (!ReadConsoleInputW(input, &record, 1, &count)) return keys::kNoTerminal;
    if (count == 1 && record.EventType == KEY_EVENT) {
      if (const auto key = windows::key_value(record.Event.KeyEvent)) return *key;
    }
  }
}

}  // namespace

void write_output(std::string_view cp866) {
  const HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
  if (is_console(output)) {
    write_console(output, windows::console_text(cp866));
  } else {
    write_file(output, windows::file_text(cp866));
  }
}

// The C library's text mode turns the bytes CR LF into LF and ends the input
// at a byte 0x1A, wherever they are; in UTF-16 they are halves of characters
// (0x1A is half of К), and a dropped byte would pair every later one wrongly.
// A CR is white space to the reading anyway. At the console the mode stays,
// so that Ctrl+Z then Enter ends what a person types.
void take_input_as_bytes() {
  if (!is_console(GetStdHandle(STD_INPUT_HANDLE))) _setmode(_fileno(stdin), _O_BINARY);
}

int read_key() {
  const windows::ConsoleDevice input(L"CONIN$");
  if (!input.is_open()) return keys::kNoTerminal;
  int key;
  {
    const windows::KeyWaitMode mode(input.handle());
    if (!mode.active()) return keys::kNoTerminal;
    key = wait_for_key(input.handle());
    // The rest of a paste or a key's repeats must not reach the shell.
    FlushConsoleInputBuffer(input.handle());
  }
  // On the console itself, so that standard output carries only the dialogue.
  const windows::ConsoleDevice output(L"CONOUT$");
  if (output.is_open()) write_console(output.handle(), L"\r\n");
  return key;
}

}  // namespace console::platform
