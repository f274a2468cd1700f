#pragma once

#include <windows.h>

#include <optional>

namespace console::windows {

// The value of one event of the console's input for the key wait
// (console/keys.h), '?' for a character that code page 866 lacks. Nothing for
// what does not end the wait: key releases and the modifier and lock keys on
// their own.
std::optional<int> key_value(const KEY_EVENT_RECORD& key);

}  // namespace console::windows
