#pragma once

#include <array>
#include <streambuf>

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

}  // namespace console
