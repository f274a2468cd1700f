#include "console/terminal.h"

#include <iostream>

#include "console/platform.h"

namespace console {

TerminalOutput::Buffer::Buffer() { setp(bytes_.data(), bytes_.data() + bytes_.size()); }

TerminalOutput::Buffer::int_type TerminalOutput::Buffer::overflow(int_type c) {
  write_out();
  if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
  *pptr() = traits_type::to_char_type(c);
  pbump(1);
  return c;
}

int TerminalOutput::Buffer::sync() {
  write_out();
  return 0;
}

void TerminalOutput::Buffer::write_out() {
  if (pptr() == pbase()) return;
  platform::write_output({pbase(), static_cast<std::size_t>(pptr() - pbase())});
  setp(bytes_.data(), bytes_.data() + bytes_.size());
}

TerminalOutput::TerminalOutput() : previous_(std::cout.rdbuf(&buffer_)) {}

TerminalOutput::~TerminalOutput() {
  buffer_.pubsync();
  std::cout.rdbuf(previous_);
}

TerminalInput::TerminalInput() : text_(*std::cin.rdbuf()), previous_(std::cin.rdbuf()) {
  platform::take_input_as_bytes();
  std::cin.rdbuf(&text_);
}

TerminalInput::~TerminalInput() {
  // Changing the buffer clears the state: a failed read stays failed.
  const std::ios_base::iostate state = std::cin.rdstate();
  std::cin.rdbuf(previous_);
  std::cin.setstate(state);
}

}  // namespace console
