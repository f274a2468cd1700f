#include "console/platform.h"

#include <fcntl.h>
#include <sys/select.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "console/keys.h"
#include "console/posix/charset.h"
#include "console/posix/key_decoder.h"
#include "console/posix/raw_mode.h"

namespace console::platform {
namespace {

// How long the further bytes of one key may take to follow its first one, as
// in terminal editors: long enough for a sequence split in transit, short
// enough that Escape alone does not feel slow.
constexpr int kKeyBytesWaitMs = 100;

posix::Charset& terminal_charset() {
  static posix::Charset charset(posix::user_codeset());
  return charset;
}

void write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return;
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
}

class TerminalBytes : public posix::KeyBytes {
 public:
  explicit TerminalBytes(int fd) : fd_(fd) {}

  std::optional<unsigned char> next() override {
    for (;;) {
      unsigned char byte;
      const ssize_t count = ::read(fd_, &byte, 1);
      if (count == 1) return byte;
      // The stop and continue handlers return and interrupt the read, which
      // goes on. A window resize does not: SIGWINCH is ignored by default.
      if (count < 0 && errno == EINTR) continue;
      return std::nullopt;
    }
  }

  // select(), not poll(): macOS's poll() does not work on terminals.
  std::optional<unsigned char> next_soon() override {
    // Beyond what an fd_set holds (with over a thousand descriptors left
    // open by the parent), the key's first byte alone counts.
    if (fd_ >= FD_SETSIZE) return std::nullopt;
    int count;
    do {
      fd_set ready;
      FD_ZERO(&ready);
      FD_SET(fd_, &ready);
      timeval wait{0, kKeyBytesWaitMs * 1000};
      count = select(fd_ + 1, &ready, nullptr, nullptr, &wait);
    } while (count < 0 && errno == EINTR);
    if (count <= 0) return std::nullopt;
    return next();
  }

 private:
  int fd_;
};

class ControllingTerminal {
 public:
  ControllingTerminal() : fd_(open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC)) {}
  ~ControllingTerminal() {
    if (fd_ >= 0) close(fd_);
  }
  ControllingTerminal(const ControllingTerminal&) = delete;
  ControllingTerminal& operator=(const ControllingTerminal&) = delete;

  int fd() const { return fd_; }

 private:
  int fd_;
};

}  // namespace

void write_output(std::string_view cp866) {
  static std::string converted;
  converted.clear();
  terminal_charset().encode(cp866, converted);
  write_all(STDOUT_FILENO, converted);
}

// Nothing here translates the bytes of standard input.
void take_input_as_bytes() {}

int read_key() {
  const ControllingTerminal terminal;
  if (terminal.fd() < 0 || !isatty(terminal.fd())) return keys::kNoTerminal;
  int key;
  {
    const posix::RawMode raw(terminal.fd());
    if (!raw.active()) return keys::kNoTerminal;
    TerminalBytes bytes(terminal.fd());
    key = posix::decode_key(bytes, terminal_charset());
    // The rest of the key's burst (a paste, a held key's repeats) is not for the shell.
    tcflush(terminal.fd(), TCIFLUSH);
  }
  // On the terminal itself, so that standard output carries only the dialogue.
  write_all(terminal.fd(), "\n");
  return key;
}

}  // namespace console::platform
