#include "console/posix/key_decoder.h"

namespace console::posix {
namespace {

bool is_parameter_or_intermediate(unsigned char byte) { return byte >= 0x20 && byte <= 0x3F; }

int as_value(unsigned char byte) { return static_cast<signed char>(byte); }

}  // namespace

EscapeSequence::Step EscapeSequence::feed(unsigned char byte) {
  switch (state_) {
    case State::kStart:
      if (byte == '[') {
        state_ = State::kCsiStart;
      } else if (byte == 'O') {
        state_ = State::kParameters;
      } else if (byte != keys::kEscape) {
        return Step::kCharacter;
      }
      return Step::kMore;
    case State::kCsiStart:
      if (byte == '[') {
        state_ = State::kLinuxFunctionKey;
        return Step::kMore;
      }
      state_ = State::kParameters;
      return feed(byte);
    case State::kLinuxFunctionKey:
      return Step::kComplete;
    case State::kParameters:
      // A final byte (0x40-0x7E) ends the sequence. So does any other byte,
      // which is malformed there, rather than leaking into what follows.
      return is_parameter_or_intermediate(byte) ? Step::kMore : Step::kComplete;
  }
  return Step::kComplete;
}

int decode_key(KeyBytes& bytes, CharacterDecoder& characters) {
  const auto first = bytes.next();
  if (!first) return keys::kNoTerminal;
  if (*first != keys::kEscape) return as_value(characters.decode(*first, bytes));

  // Escape alone is told from a sequence by whether more bytes follow at once.
  EscapeSequence sequence;
  for (auto byte = bytes.next_soon(); byte; byte = bytes.next_soon()) {
    switch (sequence.feed(*byte)) {
      case EscapeSequence::Step::kMore:
        continue;
      case EscapeSequence::Step::kCharacter:
        characters.decode(*byte, bytes);
        return keys::kSpecial;
      case EscapeSequence::Step::kComplete:
        return keys::kSpecial;
    }
  }
  // The bytes stopped: Escape, held down or not, or a sequence cut short.
  return sequence.escapes_only() ? keys::kEscape : keys::kSpecial;
}

}  // namespace console::posix
