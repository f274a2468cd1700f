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

enum class Readiness { kToRead, kToWrite };
constexpr int kNoTimeLimit = -1;

// Whether `fd` can be read or written within `wait_ms` milliseconds (or
// however long it takes). select(), not poll(): macOS's poll() does not work
// on terminals. A descriptor beyond what an fd_set holds (with over a
// thousand left open by the parent) never is.
bool becomes_ready(int fd, Readiness readiness, int wait_ms) {
  if (fd >= FD_SETSIZE) return false;
  int count;
  do {
    fd_set ready;
    FD_ZERO(&ready);
    FD_SET(fd, &ready);
    timeval wait{wait_ms / 1000, (wait_ms % 1000) * 1000};
    count = select(fd + 1, readiness == Readiness::kToRead ? &ready : nullptr,
                   readiness == Readiness::kToWrite ? &ready : nullptr, nullptr,
                   wait_ms == kNoTimeLimit ? nullptr : &wait);
  } while (count < 0 && errno == EINTR);
  return count > 0;
}

// Standard output may be non-blocking, as a parent that shares it can leave
// it: a full pipe then takes nothing for now (EAGAIN), and the rest is
// written once there is room. Only standard output, descriptor 1, can be so:
// the terminal's descriptor is the key wait's own, opened blocking. Any other
// failure ends the write, which has nowhere to report it.
void write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(written));
      continue;
    }
    if (written < 0 && errno == EINTR) continue;
    const bool full = written < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
    if (!full || !becomes_ready(fd, Readiness::kToWrite, kNoTimeLimit)) return;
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

  // Beyond what an fd_set holds, the key's first byte alone counts.
  std::optional<unsigned char> next_soon() override {
    if (!becomes_ready(fd_, Readiness::kToRead, kKeyBytesWaitMs)) return std::nullopt;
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
