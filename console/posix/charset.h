#pragma once

#include <iconv.h>

#include <span>
#include <string>
#include <string_view>

#include "console/posix/key_decoder.h"

namespace console::posix {

// The character set of the user's locale, as the C library names it.
std::string user_codeset();

// Converts between code page 866 and one terminal character set with the C
// library's iconv. A code page 866 terminal gets its bytes as they are, and an
// ASCII one (the C and POSIX locales) gets UTF-8, as terminals today expect,
// and so does one whose set the C library cannot convert to.
class Charset : public CharacterDecoder {
 public:
  explicit Charset(std::string_view codeset);
  ~Charset() override;
  Charset(const Charset&) = delete;
  Charset& operator=(const Charset&) = delete;

  // Appends `cp866` in this set to `out`, with '?' for what the set cannot hold.
  void encode(std::string_view cp866, std::string& out);

  unsigned char decode(unsigned char lead, KeyBytes& bytes) override;

 private:
  // Appends `characters` in this set, left in its initial shift state; false
  // when the set lacks one of them.
  bool encode_exactly(std::span<const char32_t> characters, std::string& out);

  std::string codeset_;
  bool is_cp866_;
  // Written by the program itself, with no converter: UTF-8 terminals, and
  // those whose set the C library cannot convert to.
  bool is_utf8_;
  // Opened on first use: a run that never meets a character beyond ASCII at
  // the key wait never loads the decoder's tables.
  iconv_t encoder_ = kClosed;
  iconv_t decoder_ = kClosed;
  static inline const iconv_t kClosed = reinterpret_cast<iconv_t>(-1);
};

}  // namespace console::posix
