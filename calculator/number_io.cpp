#include "calculator/number_io.h"

#include "calculator/texts.h"

namespace calculator {

void read(Complex& z, std::istream& in, std::ostream& out) {
  out << texts::kPrompt.view();
  in >> z;
}

}  // namespace calculator
