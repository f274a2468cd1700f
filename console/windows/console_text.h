#pragma once

#include <string>
#include <string_view>

// Code page 866 text as it goes out on Windows, each line end as CR LF.
namespace console::windows {

// For a console: UTF-16, which shows as Russian whatever the console's code page.
std::wstring console_text(std::string_view cp866);

// For a file or a pipe: the code page 866 bytes as they are.
std::string file_text(std::string_view cp866);

}  // namespace console::windows
