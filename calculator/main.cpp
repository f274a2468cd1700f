#include <iostream>

#include "calculator/number_io.h"
#include "calculator/stages.h"
#include "calculator/texts.h"
#include "console/platform.h"
#include "console/terminal.h"

int main() {
  using namespace calculator;
  const console::TerminalOutput terminal_output;
  const console::TerminalInput terminal_input;
  // Everything written is on the screen before the next read or the key wait.
  std::cout << std::unitbuf;

  // Zero from the start: reads that fail before any succeeded leave zeros,
  // never an unset value.
  Complex z1{}, z2{}, z3{};
  for (const Stage& stage : kStages) {
    std::cout << stage.heading;
    read(z1);
    std::cout << texts::kSecondNumber.view();
    read(z2);
    z3 = (z1.*stage.operation)(z2);
    std::cout << stage.result_label;
    print(z3);
    std::cout << texts::kSeparator.view();
  }
  std::cout << texts::kClosing.view();
  return console::platform::read_key();
}
