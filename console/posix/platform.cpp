#include "console/platform.h"

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <string>

#include "console/key_decoder.h"
#include "console/posix/charset.h"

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

// The terminal's mode before the key wait, for the signal handler to put back.
int saved_fd = -1;
termios saved_mode;

constexpr std::array kEndingSignals = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

extern "C" void restore_mode_and_end(int signal) {
  tcsetattr(saved_fd, TCSANOW, &saved_mode);
  struct sigaction default_action {};
  default_action.sa_handler = SIG_DFL;
  sigaction(signal, &default_action, nullptr);
  // Blocked until the handler returns, then ends the process as it would have.
  raise(signal);
}

// Keys as the terminal sends them, for as long as it lives: no echo, no
// line editing, no signal keys, no CR/NL translation, no flow control, all
// eight bits. A signal that would end the process puts the old mode back first.
class RawMode {
 public:
  explicit RawMode(int fd) : fd_(fd) {
    if (tcgetattr(fd_, &saved_mode) != 0) return;
    saved_fd = fd_;
    catch_ending_signals();
    termios raw = saved_mode;
    raw.c_iflag &= ~(BRKINT | ICRNL | INLCR | IGNCR | INPCK | ISTRIP | IXON | IXOFF | PARMRK);
    raw.c_cflag |= CS8;
    raw.c_lflag &= ~(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    // TCSANOW, not TCSAFLUSH: keys typed ahead stay to be read.
    active_ = tcsetattr(fd_, TCSANOW, &raw) == 0;
    if (!active_) release_signals();
  }

  ~RawMode() {
    if (!active_) return;
    tcsetattr(fd_, TCSANOW, &saved_mode);
    release_signals();
  }

  RawMode(const RawMode&) = delete;
  RawMode& operator=(const RawMode&) = delete;

  bool active() const { return active_; }

 private:
  // A signal that the process ignores stays ignored.
  void catch_ending_signals() {
    for (std::size_t i = 0; i < kEndingSignals.size(); ++i) {
      struct sigaction handler {};
      handler.sa_handler = restore_mode_and_end;
      sigemptyset(&handler.sa_mask);
      sigaction(kEndingSignals[i], nullptr, &previous_[i]);
      if (previous_[i].sa_handler == SIG_DFL) sigaction(kEndingSignals[i], &handler, nullptr);
    }
  }

  void release_signals() {
    for (std::size_t i = 0; i < kEndingSignals.size(); ++i) {
      sigaction(kEndingSignals[i], &previous_[i], nullptr);
    }
  }

  int fd_;
  bool active_ = false;
  std::array<struct sigaction, kEndingSignals.size()> previous_{};
};

class TerminalBytes : public KeyBytes {
 public:
  explicit TerminalBytes(int fd) : fd_(fd) {}

  std::optional<unsigned char> next() override {
    for (;;) {
      unsigned char byte;
      const ssize_t count = ::read(fd_, &byte, 1);
      if (count == 1) return byte;
      // A window resize or another interrupted read goes on waiting.
      if (count < 0 && errno == EINTR) continue;
      return std::nullopt;
    }
  }

  std::optional<unsigned char> next_soon() override {
    pollfd ready{fd_, POLLIN, 0};
    int count;
    do {
      count = poll(&ready, 1, kKeyBytesWaitMs);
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

int read_key() {
  const ControllingTerminal terminal;
  if (terminal.fd() < 0 || !isatty(terminal.fd())) return -1;
  int key;
  {
    const RawMode raw(terminal.fd());
    if (!raw.active()) return -1;
    TerminalBytes bytes(terminal.fd());
    key = decode_key(bytes, terminal_charset());
  }
  // On the terminal itself, so that standard output carries only the dialogue.
  write_all(terminal.fd(), "\n");
  return key;
}

}  // namespace console::platform
