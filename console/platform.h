#pragma once

#include <string_view>

// What the console needs of the system it runs on. One implementation is
// built, chosen by the build for the target platform.
namespace console::platform {

// Writes code page 866 text to standard output, in the terminal's own
// character set, and returns once all of it has been handed to the system.
void write_output(std::string_view cp866);

// Makes standard input give the bytes of a file or a pipe as they are, line
// ends too, before anything is read; what is typed at the terminal comes as
// the terminal gives it, its end of input included.
void take_input_as_bytes();

// Waits for one key press on the terminal itself, never on standard input,
// without echo and without Enter, and returns its value (console/keys.h):
// the key's code page 866 byte as a signed 8-bit number, kSpecial for a key
// with no character, kNoTerminal at once when there is no terminal to read.
// The terminal then moves to a new line, so that what the shell writes next
// starts on a line of its own.
int read_key();

}  // namespace console::platform
