#include "platform/posix/posix_host.h"

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <thread>

#include "platform/stop_signal.h"

namespace kivo {

PosixHost::PosixHost(const Clock& clock) : clock_(clock), rng_(std::random_device{}()) {}

void PosixHost::Yield() {
  std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

void PosixHost::YieldBusy() {
  std::this_thread::yield();
}

double PosixHost::Random() {
  return std::uniform_real_distribution<double>(0.0, 1.0)(rng_);
}

bool PosixHost::ShouldStop() const {
  if (stop_ || StopSignalled()) return true;
  // A limit of 0 stops at the first check; a negative one never does.
  return runSeconds_ >= 0 && clock_.Elapsed() >= runSeconds_;
}

bool PosixShell::Run(std::string& whyNot) {
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
    whyNot = "No shell: the station was not started from a terminal";
    return false;
  }
  const char* sh = std::getenv("SHELL");
  const std::string shell = sh && *sh ? sh : "/bin/sh";
  const pid_t pid = fork();
  if (pid < 0) {
    whyNot = "No shell: cannot start " + shell;
    return false;
  }
  if (pid == 0) {
    // Ignored signals stay ignored through exec, so the shell gets the defaults back first.
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
    std::signal(SIGPIPE, SIG_DFL);
    execl(shell.c_str(), shell.c_str(), static_cast<char*>(nullptr));
    // _exit skips the exit handlers and buffered output copied from the parent; 127 tells the
    // parent that exec failed.
    _exit(127);
  }
  // The station's own SIGINT handler would stop it when Ctrl-C is meant for the shell.
  auto oldInt = std::signal(SIGINT, SIG_IGN);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  std::signal(SIGINT, oldInt);
  if (WIFEXITED(status) && WEXITSTATUS(status) == 127) {
    whyNot = "No shell: cannot run " + shell;
    return false;
  }
  return true;
}

}  // namespace kivo
