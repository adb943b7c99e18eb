// signals.cpp: handlers that only write and re-raise: nothing in them may take a lock another thread holds.
#include "base/signals.h"

#include <signal.h>
#include <unistd.h>

#include <cstring>

namespace drennik {

namespace {

struct Named {
  int signal;
  const char* name;
  const char* what;
};
const Named fatal_signals[] = {
    {SIGSEGV, "SIGSEGV", "segmentation fault"},
    {SIGBUS, "SIGBUS", "bus error"},
    {SIGILL, "SIGILL", "illegal instruction"},
    {SIGFPE, "SIGFPE", "arithmetic fault"},
    {SIGABRT, "SIGABRT", "aborted"},
    {SIGQUIT, "SIGQUIT", "quit"},
};
const int stop_signals[] = {SIGTERM, SIGINT, SIGHUP};

volatile sig_atomic_t stop_signal = 0;

// The note is written into a fixed buffer and published by its length, so the handler never reads a
// line half made.
char note[512];
volatile sig_atomic_t note_size = 0;

void say(const char* text) {
  std::size_t left = std::strlen(text);
  while (left > 0) {
    const ssize_t n = ::write(STDERR_FILENO, text, left);
    if (n <= 0) return;
    text += n;
    left -= static_cast<std::size_t>(n);
  }
}

void on_fatal(int signal) {
  for (const Named& named : fatal_signals) {
    if (named.signal != signal) continue;
    say("Error : fatal signal ");
    say(named.name);
    say(" (");
    say(named.what);
    say(")\n");
  }
  Signals::write_fatal_note();
  // The handler was reset to the default action as it began and the signal is not blocked in it: this
  // ends the process as if no handler had been there.
  ::raise(signal);
  ::_exit(128 + signal);
}

void on_stop(int signal) {
  if (stop_signal == 0) stop_signal = signal;
}

}  // namespace

void Signals::install() {
  struct sigaction action {};
  sigemptyset(&action.sa_mask);
  action.sa_handler = on_fatal;
  action.sa_flags = SA_RESETHAND | SA_NODEFER;
  for (const Named& named : fatal_signals) ::sigaction(named.signal, &action, nullptr);
  action.sa_handler = on_stop;
  action.sa_flags = SA_RESTART;
  for (int signal : stop_signals) ::sigaction(signal, &action, nullptr);
  ::signal(SIGXFSZ, SIG_IGN);
  // A write to the display's socket after the X server went away would otherwise end the game by
  // SIGPIPE before Xlib could report the lost connection; ignored, the write fails and the game ends
  // with its own line for the lost display.
  ::signal(SIGPIPE, SIG_IGN);
}

int Signals::stop_asked() { return stop_signal; }

void Signals::write_fatal_note() {
  const sig_atomic_t size = note_size;
  if (size > 0) {
    const ssize_t ignored = ::write(STDERR_FILENO, note, static_cast<std::size_t>(size));
    (void)ignored;
  }
}

void Signals::set_fatal_note(const std::string& line) {
  note_size = 0;
  const std::size_t size = line.size() < sizeof note ? line.size() : sizeof note - 1;
  std::memcpy(note, line.data(), size);
  note_size = static_cast<sig_atomic_t>(size);
}

}  // namespace drennik
