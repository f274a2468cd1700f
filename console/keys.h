#pragma once

// The values that the key read returns on every platform, beside a key's own
// code page 866 byte taken as a signed 8-bit number.
namespace console::keys {

// A key that types no character: a cursor or function key, Home, End, Alt
// with a key, Ctrl+Space.
inline constexpr int kSpecial = 0;
// No terminal or console to read, or one that cannot be read: at once.
inline constexpr int kNoTerminal = -1;
// Ctrl+C, which is a key during the wait, not an interrupt.
inline constexpr int kCtrlC = 3;
// Escape alone, or held down.
inline constexpr int kEscape = 27;

}  // namespace console::keys
