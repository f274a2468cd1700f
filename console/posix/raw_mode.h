#pragma once

#include <csignal>
#include <vector>

namespace console::posix {

// The key wait's hold on the terminal `fd`: raw mode for as long as it lives,
// on every way out. A signal that ends the process puts the mode back first;
// one that stops it puts the mode back for the shell and takes raw mode up
// again when the process is continued. One lives at a time.
class RawMode {
 public:
  explicit RawMode(int fd);
  ~RawMode();
  RawMode(const RawMode&) = delete;
  RawMode& operator=(const RawMode&) = delete;

  // Whether the terminal is held: raw now, or raw once a process started in
  // the background is continued in the foreground.
  bool active() const { return active_; }

 private:
  void catch_signals();
  void release_signals();

  bool active_ = false;
  // Indexed by signal number, up to the highest one that the key wait
  // handles: NSIG is not that everywhere (32 on FreeBSD, whose SIGRTMAX is 126).
  std::vector<struct sigaction> previous_;
  std::vector<bool> caught_;
};

}  // namespace console::posix
