// What the C library of the program under test says, for the end-to-end
// tests, built with the program's compiler and run as it is run (under the
// same emulator):
//   c_library_facts signals        every signal it names, as "NAME NUMBER"
//   c_library_facts codeset LOCALE the character set of LOCALE's LC_CTYPE
//   c_library_facts raise NAME     ends by that signal's default action
// Signal numbers differ between C libraries (musl's SIGRTMIN is 35, glibc's
// 34) and between systems (MIPS numbers its signals its own way).
#include <langinfo.h>
#include <locale.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

#define NAMED(signal) \
  { #signal, signal }

std::vector<std::pair<std::string, int>> named_signals() {
  std::vector<std::pair<std::string, int>> signals = {
      NAMED(SIGHUP),  NAMED(SIGINT),  NAMED(SIGQUIT),  NAMED(SIGILL),  NAMED(SIGTRAP),
      NAMED(SIGABRT), NAMED(SIGBUS),  NAMED(SIGFPE),   NAMED(SIGKILL), NAMED(SIGUSR1),
      NAMED(SIGSEGV), NAMED(SIGUSR2), NAMED(SIGPIPE),  NAMED(SIGALRM), NAMED(SIGTERM),
      NAMED(SIGCHLD), NAMED(SIGCONT), NAMED(SIGSTOP),  NAMED(SIGTSTP), NAMED(SIGTTIN),
      NAMED(SIGTTOU), NAMED(SIGURG),  NAMED(SIGXCPU),  NAMED(SIGXFSZ), NAMED(SIGVTALRM),
      NAMED(SIGPROF), NAMED(SIGSYS),  NAMED(SIGWINCH),
  };
#ifdef SIGPOLL
  signals.push_back(NAMED(SIGPOLL));
#endif
#ifdef SIGIO
  signals.push_back(NAMED(SIGIO));
#endif
#ifdef SIGPWR
  signals.push_back(NAMED(SIGPWR));
#endif
#ifdef SIGSTKFLT
  signals.push_back(NAMED(SIGSTKFLT));
#endif
#ifdef SIGEMT
  signals.push_back(NAMED(SIGEMT));
#endif
#ifdef SIGLOST
  signals.push_back(NAMED(SIGLOST));
#endif
#ifdef SIGRTMIN
  signals.emplace_back("SIGRTMIN", SIGRTMIN);
  signals.emplace_back("SIGRTMAX", SIGRTMAX);
#endif
  return signals;
}

// NAME, or SIGRTMIN+N; 0 for a signal that this C library does not name.
int number_of(std::string_view name) {
  const auto plus = name.find('+');
  const int offset = plus == std::string_view::npos ? 0 : std::atoi(name.data() + plus + 1);
  for (const auto& [known, number] : named_signals()) {
    if (known == name.substr(0, plus)) return number + offset;
  }
  return 0;
}

int raise_by_default(int signal) {
  if (signal == 0) return 2;
  std::signal(signal, SIG_DFL);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, signal);
  sigprocmask(SIG_UNBLOCK, &only, nullptr);
  std::raise(signal);
  // Still here: the signal does not end a process.
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string_view what = argc > 1 ? argv[1] : "";
  if (what == "signals" && argc == 2) {
    for (const auto& [name, number] : named_signals()) std::printf("%s %d\n", name.c_str(), number);
    return 0;
  }
  if (what == "codeset" && argc == 3) {
    if (setlocale(LC_CTYPE, argv[2]) == nullptr) return 1;
    std::printf("%s\n", nl_langinfo(CODESET));
    return 0;
  }
  if (what == "raise" && argc == 3) return raise_by_default(number_of(argv[2]));
  std::fprintf(stderr, "usage: c_library_facts signals | codeset LOCALE | raise NAME\n");
  return 2;
}
