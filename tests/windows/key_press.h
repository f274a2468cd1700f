#pragma once

// A key press put into the console's input, as its keyboard would put it.
#include <windows.h>

inline INPUT_RECORD key_event(WORD virtual_key, wchar_t character, DWORD state, BOOL down) {
  INPUT_RECORD record{};
  record.EventType = KEY_EVENT;
  record.Event.KeyEvent.bKeyDown = down;
  record.Event.KeyEvent.wRepeatCount = 1;
  record.Event.KeyEvent.wVirtualKeyCode = virtual_key;
  record.Event.KeyEvent.uChar.UnicodeChar = character;
  record.Event.KeyEvent.dwControlKeyState = state;
  return record;
}

// The key pressed and let go.
inline bool press(HANDLE input, WORD virtual_key, wchar_t character, DWORD state) {
  const INPUT_RECORD records[] = {key_event(virtual_key, character, state, TRUE),
                                  key_event(virtual_key, character, state, FALSE)};
  DWORD written = 0;
  return WriteConsoleInputW(input, records, 2, &written) && written == 2;
}
