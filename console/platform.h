#pragma once

#include <string_view>

// What the console needs of the system it runs on. One implementation is
// built, chosen by the build for the target platform.
namespace console::platform {

// Writes code page 866 text to standard output, in the terminal's own
// character set, and returns once all of it has been handed to the system.
void write_output(std::string_view cp866);

// Waits for one key press on the terminal itself, never on standard input,
// without echo and without Enter. The key's code page 866 byte as a signed
// 8-bit number, 0 for a special key, and -1 at once when there is no
// terminal to read.
int read_key();

}  // namespace console::platform
