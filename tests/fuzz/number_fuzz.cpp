// Any bytes read as the two parts of a complex number, by the program and by
// the standard extraction of GCC's C++ library, whose reading the program's
// own matches: the same parts bit for bit, the same stream states and the
// same characters left unread.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <sstream>
#include <string>

#include "complex/complex_io.h"

#ifndef __GLIBCXX__
#error "the judge is GCC's C++ library (clang's default on Debian)"
#endif

namespace {

// The standard extraction, with a part that fails keeping its value.
void read_as_the_library_does(std::istream& in, float& re, float& im) {
  float value;
  if (in >> value) re = value;
  if (in >> value) im = value;
}

std::string unread(std::istream& in) {
  in.clear();
  return std::string(std::istreambuf_iterator<char>(in), {});
}

bool same_bits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string typed(reinterpret_cast<const char*>(data), size);
  std::istringstream ours(typed), theirs(typed);
  Complex z{7, 8};
  ours >> z;
  float re = 7, im = 8;
  read_as_the_library_does(theirs, re, im);
  if (!same_bits(z.re, re) || !same_bits(z.im, im) || ours.rdstate() != theirs.rdstate() ||
      unread(ours) != unread(theirs)) {
    std::abort();
  }
  return 0;
}
