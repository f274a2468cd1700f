#pragma once

#include <string_view>

// What the console needs of the system it runs on. One implementation is
// built, chosen by the build for the target platform.
namespace console::platform {

// Writes code page 866 text to standard output, in the terminal's own
// character set, and returns once all of it has been handed to the system.
void write_output(std::string_view cp866);

// console::read_key, as this platform reads its terminal.
int read_key();

}  // namespace console::platform
