/*
 * Runs the built program as a child process, so that a test can read its standard error, learn its
 * console address and see how it ended. The constructor spawns it, and ConsoleAddress polls the
 * error file, which Errors rereads from the start at each call. Exited collects the exit status
 * without blocking; WaitForEnd repeats it up to a time limit, and StopWith sends a signal first.
 * The destructor kills and reaps a child that has not been seen to end.
 */
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace kivo::test {

// The real program in a process of its own, its standard error in a file.
class StationProcess {
 public:
  StationProcess(const std::vector<std::string>& args, const std::string& errFile)
      : errFile_(errFile) {
    std::vector<std::string> all = {KIVO_HEADLESS_PROGRAM};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // The pointers lead into the strings of all, which must not change until posix_spawn has
    // returned.
    for (std::string& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // O_TRUNC empties the file, so ConsoleAddress cannot find the address of an earlier run.
    posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
  }
  ~StationProcess() {
    if (pid_ > 0 && !exited_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }

  std::string Errors() const {
    std::ifstream in(errFile_);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  // The console's address ("127.0.0.1:PORT" and any "/?token=...") once the
  // program has printed it; empty when it ended or took too long.
  std::string ConsoleAddress(std::chrono::seconds wait = std::chrono::seconds(30)) {
    const auto until = std::chrono::steady_clock::now() + wait;
    while (std::chrono::steady_clock::now() < until && !Exited()) {
      const std::string err = Errors();
      const std::size_t at = err.find("web console on http://");
      // The text is read while the child writes it, so the address counts only once its line is
      // complete.
      if (at != std::string::npos && err.find('\n', at) != std::string::npos) {
        const std::size_t from = at + 22;
        return err.substr(from, err.find('\n', at) - from);
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return {};
  }

  bool Exited() {
    // A child can be reaped only once, so the first result is kept.
    if (exited_) return true;
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      exited_ = true;
      // Death by a signal is told as a shell tells it: SIGKILL, 9, gives 137.
      status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    return exited_;
  }

  // Sends the signal and waits for the end; the exit status, or -1 when it
  // outlived the wait.
  int StopWith(int signal, std::chrono::seconds wait = std::chrono::seconds(30)) {
    if (!exited_) kill(pid_, signal);
    return WaitForEnd(wait);
  }
  int WaitForEnd(std::chrono::seconds wait) {
    const auto until = std::chrono::steady_clock::now() + wait;
    while (!Exited() && std::chrono::steady_clock::now() < until)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    return exited_ ? status_ : -1;
  }
  bool started() const { return pid_ > 0; }

 private:
  std::string errFile_;
  pid_t pid_ = -1;
  bool exited_ = false;
  int status_ = 0;
};

}  // namespace kivo::test
