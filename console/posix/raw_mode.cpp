#include "console/posix/raw_mode.h"

#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <vector>

namespace console::posix {
namespace {

// The key wait's hold on the terminal, shared with the signal handlers: the
// mode to put back, and whether the terminal is in the raw mode taken from it
// now. Everything they call is async-signal-safe.
int wait_fd = -1;
termios saved_mode;
volatile std::sig_atomic_t raw_mode_on = 0;

// Keys as the terminal sends them: no echo, no line editing, no signal keys,
// no CR/NL translation, no flow control, all eight bits.
termios raw_from(const termios& mode) {
  termios raw = mode;
  raw.c_iflag &= ~(BRKINT | ICRNL | INLCR | IGNCR | INPCK | ISTRIP | IXON | IXOFF | PARMRK);
  raw.c_cflag |= CS8;
  raw.c_lflag &= ~(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  return raw;
}

// Raw already when making it raw would change nothing.
bool is_raw(const termios& mode) {
  const termios raw = raw_from(mode);
  return mode.c_iflag == raw.c_iflag && mode.c_cflag == raw.c_cflag &&
         mode.c_lflag == raw.c_lflag && mode.c_cc[VMIN] == raw.c_cc[VMIN] &&
         mode.c_cc[VTIME] == raw.c_cc[VTIME];
}

bool in_foreground() { return tcgetpgrp(wait_fd) == getpgrp(); }

void put_mode_back() {
  if (!raw_mode_on) return;
  // TCSANOW, not TCSAFLUSH: a key typed ahead stays for whoever reads next.
  tcsetattr(wait_fd, TCSANOW, &saved_mode);
  raw_mode_on = 0;
}

// Makes the terminal raw unless it is raw already, keeping the mode it had to
// put back at the end. A process in the background leaves the terminal to
// the shell: its read stops it, and it takes the terminal up when continued
// in the foreground.
void take_up_raw_mode() {
  termios current;
  if (tcgetattr(wait_fd, &current) != 0) return;
  if (raw_mode_on && is_raw(current)) return;
  // Someone else's mode now, as the shell's after a stop: not ours to put back.
  raw_mode_on = 0;
  if (!in_foreground()) return;
  saved_mode = current;
  const termios raw = raw_from(current);
  // Set before the change, so that a signal in between puts the mode back.
  std::atomic_signal_fence(std::memory_order_seq_cst);
  raw_mode_on = 1;
  std::atomic_signal_fence(std::memory_order_seq_cst);
  if (tcsetattr(wait_fd, TCSANOW, &raw) != 0) raw_mode_on = 0;
}

void set_action(int signal, void (*handler)(int), struct sigaction* previous = nullptr) {
  struct sigaction action {};
  action.sa_handler = handler;
  // No handler interrupts another; without SA_RESTART a read they interrupt
  // returns EINTR and is tried again.
  sigfillset(&action.sa_mask);
  sigaction(signal, &action, previous);
}

// Ends the process by `signal`, as it would have ended, with the mode put back.
void end_as_by_default(int signal) {
  put_mode_back();
  set_action(signal, SIG_DFL);
  // Blocked until the handler returns, then ends the process.
  raise(signal);
}

// Does what `signal` does by default, with the mode put back meanwhile: ends
// the process, stops it until it is continued, or nothing at all; and takes
// the terminal up again if the process goes on.
void act_as_by_default(int signal) {
  const int saved_errno = errno;
  put_mode_back();
  struct sigaction ours;
  set_action(signal, SIG_DFL, &ours);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, signal);
  raise(signal);
  // A stop stops here until SIGCONT; in an orphaned process group the system
  // discards the stop instead, and the wait goes on at once.
  sigprocmask(SIG_UNBLOCK, &only, nullptr);
  sigaction(signal, &ours, nullptr);
  take_up_raw_mode();
  errno = saved_errno;
}

// Also after a SIGSTOP, which no handler sees, and after which the shell may
// have put back its own mode.
void continue_waiting(int) {
  const int saved_errno = errno;
  take_up_raw_mode();
  errno = saved_errno;
}

using Handler = void (*)(int);
struct HandledSignal {
  int number;
  Handler handler;
};

// The signals that the key wait handles, by what they do by default. Those
// that POSIX names have the same default action everywhere: the ones that end
// the process (with a core or without) put the mode back and end it, the ones
// that stop it give the terminal back while stopped. SIGCHLD, SIGURG and
// SIGWINCH are ignored by default and left alone. The system's own signals,
// where it has them, do what that system decides (SIGPWR ends the process on
// Linux and is ignored on illumos and NetBSD), so no table could hold their
// default: their handler lets the default act with the terminal given back,
// and takes it up again if the process goes on.
constexpr HandledSignal kHandledSignals[] = {
    {SIGHUP, end_as_by_default},    {SIGINT, end_as_by_default},  {SIGQUIT, end_as_by_default},
    {SIGILL, end_as_by_default},    {SIGTRAP, end_as_by_default}, {SIGABRT, end_as_by_default},
    {SIGBUS, end_as_by_default},    {SIGFPE, end_as_by_default},  {SIGUSR1, end_as_by_default},
    {SIGSEGV, end_as_by_default},   {SIGUSR2, end_as_by_default}, {SIGPIPE, end_as_by_default},
    {SIGALRM, end_as_by_default},   {SIGTERM, end_as_by_default}, {SIGXCPU, end_as_by_default},
    {SIGXFSZ, end_as_by_default},   {SIGSYS, end_as_by_default},  {SIGPROF, end_as_by_default},
    {SIGVTALRM, end_as_by_default},
#ifdef SIGPOLL
    {SIGPOLL, end_as_by_default},
#endif
    {SIGTSTP, act_as_by_default},   {SIGTTIN, act_as_by_default}, {SIGTTOU, act_as_by_default},
    {SIGCONT, continue_waiting},
#ifdef SIGEMT
    {SIGEMT, act_as_by_default},
#endif
#ifdef SIGSTKFLT
    {SIGSTKFLT, act_as_by_default},
#endif
#ifdef SIGPWR
    {SIGPWR, act_as_by_default},
#endif
#ifdef SIGLOST
    {SIGLOST, act_as_by_default},
#endif
// SIGIO is SIGPOLL on Linux and illumos, and ignored by default on the BSDs.
#if defined(SIGIO) && (!defined(SIGPOLL) || SIGIO != SIGPOLL)
    {SIGIO, act_as_by_default},
#endif
};

constexpr int kHighestNamedSignal = [] {
  int highest = 0;
  for (const HandledSignal& signal : kHandledSignals) highest = std::max(highest, signal.number);
  return highest;
}();

// The highest signal number that the key wait handles: one of the named
// signals, or the last real-time one, which POSIX lets end the process by
// default. Systems without real-time signals (macOS, OpenBSD) have only the
// named ones.
int highest_handled_signal() {
#ifdef SIGRTMAX
  return std::max(kHighestNamedSignal, static_cast<int>(SIGRTMAX));
#else
  return kHighestNamedSignal;
#endif
}

// Calls visit(signal, handler) for every signal the key wait handles, each
// once: some systems give one signal two names (SIGLOST is SIGPWR on some).
template <typename Visit>
void for_each_handled_signal(Visit visit) {
  std::vector<bool> visited(static_cast<std::size_t>(highest_handled_signal()) + 1);
  const auto once = [&](int signal, Handler handler) {
    if (visited[signal]) return;
    visited[signal] = true;
    visit(signal, handler);
  };
  for (const HandledSignal& signal : kHandledSignals) once(signal.number, signal.handler);
#ifdef SIGRTMIN
  for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) once(signal, end_as_by_default);
#endif
}

// No signal reaches a handler while the key wait takes the terminal or gives
// it back; one that comes meanwhile is delivered after, as the process then
// handles it.
class SignalsHeld {
 public:
  SignalsHeld() {
    sigset_t all;
    sigfillset(&all);
    sigprocmask(SIG_BLOCK, &all, &previous_);
  }
  ~SignalsHeld() { sigprocmask(SIG_SETMASK, &previous_, nullptr); }
  SignalsHeld(const SignalsHeld&) = delete;
  SignalsHeld& operator=(const SignalsHeld&) = delete;

 private:
  sigset_t previous_;
};

}  // namespace

RawMode::RawMode(int fd) {
  const SignalsHeld held;
  termios mode;
  if (tcgetattr(fd, &mode) != 0) return;
  wait_fd = fd;
  catch_signals();
  take_up_raw_mode();
  // A process started in the background is stopped by its read and takes
  // raw mode up when continued in the foreground.
  active_ = raw_mode_on || !in_foreground();
  if (!active_) release_signals();
}

RawMode::~RawMode() {
  if (!active_) return;
  const SignalsHeld held;
  put_mode_back();
  release_signals();
}

// A signal that the process ignores, or that someone else handles, is left
// as it is. Signals are held meanwhile, so none meets a handler it should
// not have had.
void RawMode::catch_signals() {
  const auto slots = static_cast<std::size_t>(highest_handled_signal()) + 1;
  previous_.assign(slots, {});
  caught_.assign(slots, false);
  for_each_handled_signal([this](int signal, void (*handler)(int)) {
    set_action(signal, handler, &previous_[signal]);
    caught_[signal] = previous_[signal].sa_handler == SIG_DFL;
    if (!caught_[signal]) sigaction(signal, &previous_[signal], nullptr);
  });
}

void RawMode::release_signals() {
  for (std::size_t signal = 1; signal < caught_.size(); ++signal) {
    if (caught_[signal]) sigaction(static_cast<int>(signal), &previous_[signal], nullptr);
  }
}

}  // namespace console::posix
