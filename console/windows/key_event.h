#pragma once

#include <windows.h>

#include <optional>

namespace console::windows {

// The value of one event of the console's input for the key wait: the key's
// code page 866 byte as a signed 8-bit number, '?' for a character that code
// page 866 lacks, 0 for a key with no character and for Alt with a key, 13
// for Enter and 27 for Escape. Nothing for what does not end the wait: key
// releases and the modifier and lock keys on their own.
std::optional<int> key_value(const KEY_EVENT_RECORD& key);

}  // namespace console::windows
