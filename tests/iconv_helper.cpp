#include "iconv_helper.h"

#include <iconv.h>

#include <stdexcept>

std::string iconv_convert(std::string_view text, const char* from, const char* to) {
  const iconv_t converter = iconv_open(to, from);
  if (converter == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error("no converter");
  std::string out(text.size() * 4 + 16, '\0');
  char* in = const_cast<char*>(text.data());
  std::size_t in_left = text.size();
  char* produced = out.data();
  std::size_t room = out.size();
  const std::size_t result = iconv(converter, &in, &in_left, &produced, &room);
  iconv_close(converter);
  if (result == static_cast<std::size_t>(-1)) throw std::runtime_error("not convertible");
  out.resize(out.size() - room);
  return out;
}
