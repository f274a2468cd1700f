// Keeps Wine's desktop up until its standard input ends, and writes a line
// once the desktop is there. Wine starts the desktop for the first program
// that needs one (a console turning typed characters into keys does) and ends
// it soon after the last one has gone; programs that start it at the same
// time, under load, each wait up to 10 seconds for it.
#include <windows.h>

int main() {
  if (GetDesktopWindow() == nullptr) return 1;
  DWORD count = 0;
  if (!WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), "up\n", 3, &count, nullptr)) return 1;
  char byte;
  while (ReadFile(GetStdHandle(STD_INPUT_HANDLE), &byte, 1, &count, nullptr) && count != 0) {
  }
  return 0;
}
