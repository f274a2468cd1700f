// One key press of arbitrary bytes, decoded in every terminal character set.
// Input: a byte that chooses the set, then the bytes the terminal sends.
//
// Every split of those bytes by a pause is tried: the bytes before it follow
// one another at once, those after it belong to the next key press. The
// decoder must end, give a key value in range, and take no byte after the
// pause, neither by waiting for it nor by reading on.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>

#include "console/posix/key_decoder.h"
#include "terminal_sets.h"

namespace {

class PausedBytes : public console::posix::KeyBytes {
 public:
  PausedBytes(const std::uint8_t* data, std::size_t pause) : data_(data), pause_(pause) {}

  std::optional<unsigned char> next() override {
    // The first byte of a key; a second call would wait for the next key press.
    if (++presses_ > 1 || taken_ == pause_) std::abort();
    return data_[taken_++];
  }

  std::optional<unsigned char> next_soon() override {
    if (taken_ == pause_) return std::nullopt;
    return data_[taken_++];
  }

  std::size_t taken() const { return taken_; }

 private:
  const std::uint8_t* data_;
  std::size_t pause_;
  std::size_t taken_ = 0;
  int presses_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  console::posix::Charset& set = terminal_set(data[0]);
  const std::uint8_t* key = data + 1;
  const std::size_t length = size - 1;
  for (std::size_t pause = 1; pause <= length; ++pause) {
    PausedBytes bytes(key, pause);
    const int value = console::posix::decode_key(bytes, set);
    if (value < -128 || value > 127) std::abort();
    if (bytes.taken() < 1 || bytes.taken() > pause) std::abort();
  }
  return 0;
}
