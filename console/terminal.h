#pragma once

#include <array>
#include <streambuf>

#include "console/input_text.h"

// The terminal the dialogue runs in.
namespace console {

// While it lives, every byte written to std::cout is taken as code page 866
// and reaches standard output in the terminal's character set.
class TerminalOutput {
 public:
  TerminalOutput();
  ~TerminalOutput();
  TerminalOutput(const TerminalOutput&) = delete;
  TerminalOutput& operator=(const TerminalOutput&) = delete;

 private:
  class Buffer : public std::streambuf {
   public:
    Buffer();

   protected:
    int_type overflow(int_type c) override;
    int sync() override;

   private:
    void write_out();
    std::array<char, 256> bytes_;
  };

  Buffer buffer_;
  std::streambuf* previous_;
};

// While it lives, std::cin reads standard input as text that Windows may
// have written (console/input_text.h): a byte order mark at the start
// skipped, UTF-16 read as the same characters. Its state outlives it.
class TerminalInput {
 public:
  TerminalInput();
  ~TerminalInput();
  TerminalInput(const TerminalInput&) = delete;
  TerminalInput& operator=(const TerminalInput&) = delete;

 private:
  InputText text_;
  std::streambuf* previous_;
};

}  // namespace console
