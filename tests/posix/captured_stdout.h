#pragma once

// The bytes that reach standard output while a test writes, on POSIX: what
// the terminal tests compare with the text they wrote.

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

// Standard output's file descriptor taken over by a file, to see the bytes
// that reach it.
class CapturedStdout {
 public:
  CapturedStdout() : file_(std::tmpfile()), saved_(dup(STDOUT_FILENO)) {
    std::fflush(stdout);
    dup2(fileno(file_), STDOUT_FILENO);
  }
  ~CapturedStdout() {
    dup2(saved_, STDOUT_FILENO);
    close(saved_);
    std::fclose(file_);
  }
  CapturedStdout(const CapturedStdout&) = delete;
  CapturedStdout& operator=(const CapturedStdout&) = delete;

  // Everything written to the descriptor so far.
  std::string bytes() const {
    std::string data;
    char chunk[4096];
    for (off_t at = 0;;) {
      const ssize_t count = pread(fileno(file_), chunk, sizeof chunk, at);
      if (count <= 0) return data;
      data.append(chunk, static_cast<std::size_t>(count));
      at += count;
    }
  }

 private:
  std::FILE* file_;
  int saved_;
};

// A UTF-8 locale for as long as it lives, the output's set being the locale's.
class OutputLocale {
 public:
  OutputLocale() { setenv("LC_ALL", "C.UTF-8", 1); }
  ~OutputLocale() { unsetenv("LC_ALL"); }
  OutputLocale(const OutputLocale&) = delete;
  OutputLocale& operator=(const OutputLocale&) = delete;
};

// Text as it reaches a file in a UTF-8 locale.
inline std::string as_written(const std::string& utf8) { return utf8; }
