#pragma once

#include <optional>

#include "console/keys.h"

// The bytes that one key press sends, turned into the key's value (console/keys.h).
namespace console::posix {

// Where the bytes of a key press come from.
class KeyBytes {
 public:
  virtual ~KeyBytes() = default;
  // The next byte, however long it takes; nullopt when the terminal cannot be read.
  virtual std::optional<unsigned char> next() = 0;
  // The next byte if it follows at once, as the further bytes of one key do.
  virtual std::optional<unsigned char> next_soon() = 0;
};

// Turns the terminal's bytes of one character into its code page 866 byte.
class CharacterDecoder {
 public:
  virtual ~CharacterDecoder() = default;
  // The character begins with `lead`; its further bytes, if any, are taken
  // from `bytes`. '?' for a character that code page 866 lacks.
  virtual unsigned char decode(unsigned char lead, KeyBytes& bytes) = 0;
};

// What follows an ESC within one burst of bytes:
//   CSI    '[' parameter-bytes* intermediate-bytes* final-byte
//   LINUX  '[' '[' letter          (the Linux console's F1-F5)
//   SS3    'O' parameter-bytes* final-byte
//   ALT    ESC sequence            (Alt with a key that sends a sequence)
//   ALT    character               (Alt with a character key)
//   HELD   ESC*                    (Escape held down: its repeats; Escape, not a
//                                   special key)
class EscapeSequence {
 public:
  enum class Step {
    kMore,       // the sequence goes on
    kComplete,   // this byte ends it
    kCharacter,  // this byte starts a character that ends it
  };
  Step feed(unsigned char byte);
  // Nothing but ESCs so far, as when Escape is held down.
  bool escapes_only() const { return state_ == State::kStart; }

 private:
  enum class State { kStart, kCsiStart, kLinuxFunctionKey, kParameters };
  State state_ = State::kStart;
};

// Reads one key press whole, so that none of its bytes is left for the shell.
int decode_key(KeyBytes& bytes, CharacterDecoder& characters);

}  // namespace console::posix
