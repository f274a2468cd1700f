#pragma once

#include <optional>
#include <string>

#include "console/posix/key_decoder.h"

// Bytes of one key press: those in the first group follow at once, the rest
// come only after a pause.
class ScriptedBytes : public console::posix::KeyBytes {
 public:
  ScriptedBytes(std::string at_once, std::string later) : at_once_(at_once), later_(later) {}
  std::optional<unsigned char> next() override {
    if (!at_once_.empty()) return next_soon();
    if (later_.empty()) return std::nullopt;
    const unsigned char byte = later_.front();
    later_.erase(0, 1);
    return byte;
  }
  std::optional<unsigned char> next_soon() override {
    if (at_once_.empty()) return std::nullopt;
    const unsigned char byte = at_once_.front();
    at_once_.erase(0, 1);
    return byte;
  }
  std::string unread() const { return at_once_ + later_; }

 private:
  std::string at_once_, later_;
};
