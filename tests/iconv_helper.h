#pragma once

#include <string>
#include <string_view>

// Text converted by the C library alone, as an oracle for the program's own tables.
std::string iconv_convert(std::string_view text, const char* from, const char* to);

inline std::string cp866_of(std::string_view utf8) { return iconv_convert(utf8, "UTF-8", "CP866"); }
