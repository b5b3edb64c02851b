// What the window measurements share: a virtual X display when there is no display, a child
// process started with its output piped, a fresh save folder, and the monotonic clock.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace vornak::bench {

inline double MonotonicSeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

inline double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
}

// A child with its standard output readable line by line.
class Child {
 public:
  Child(const std::vector<std::string>& argv, const std::vector<std::string>& environment) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) throw std::runtime_error("pipe failed");
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_ = fork();
    if (pid_ < 0) throw std::runtime_error("fork failed");
    if (pid_ == 0) {
      dup2(pipeEnds[1], STDOUT_FILENO);
      close(pipeEnds[0]);
      close(pipeEnds[1]);
      // The programs' own chatter (no sound card, say) would drown the results.
      if (const int null = open("/dev/null", O_WRONLY); null >= 0 && !std::getenv("VORNAK_BENCH_VERBOSE")) {
        dup2(null, STDERR_FILENO);
      }
      for (const auto& entry : environment) putenv(const_cast<char*>(entry.c_str()));
      execv(args[0], args.data());
      _exit(127);
    }
    close(pipeEnds[1]);
    out_ = fdopen(pipeEnds[0], "r");
  }
  ~Child() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      Wait();
    }
    if (out_) fclose(out_);
  }
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

  pid_t Pid() const { return pid_; }
  // The next line of output, or "" at its end.
  std::string ReadLine() {
    char buffer[512];
    if (!out_ || !std::fgets(buffer, sizeof buffer, out_)) return {};
    return buffer;
  }
  // Waits for the child; returns its exit status (128 + signal when killed).
  int Wait() {
    int status = 0;
    while (wait4(pid_, &status, 0, &usage_) < 0) {
      if (errno != EINTR) return -1;
    }
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
  // After Wait: the child's peak resident memory in kB and its CPU seconds.
  long PeakKilobytes() const { return usage_.ru_maxrss; }
  double CpuSeconds() const {
    return static_cast<double>(usage_.ru_utime.tv_sec + usage_.ru_stime.tv_sec) +
           static_cast<double>(usage_.ru_utime.tv_usec + usage_.ru_stime.tv_usec) / 1e6;
  }

 private:
  pid_t pid_ = -1;
  FILE* out_ = nullptr;
  struct rusage usage_ {};
};

// Xvfb on a free display number when DISPLAY is not set; nothing when it is.
class VirtualDisplay {
 public:
  VirtualDisplay() {
    if (const char* display = std::getenv("DISPLAY"); display && *display) return;
    for (int number = 90; number < 120; ++number) {
      if (std::filesystem::exists("/tmp/.X" + std::to_string(number) + "-lock")) continue;
      const std::string name = ":" + std::to_string(number);
      pid_ = fork();
      if (pid_ == 0) {
        const int null = open("/dev/null", O_RDWR);
        dup2(null, STDOUT_FILENO);
        dup2(null, STDERR_FILENO);
        execlp("Xvfb", "Xvfb", name.c_str(), "-screen", "0", "1280x2400x24", "-nolisten", "tcp",
               static_cast<char*>(nullptr));
        _exit(127);
      }
      const std::string socket = "/tmp/.X11-unix/X" + std::to_string(number);
      for (int i = 0; i < 100 && !std::filesystem::exists(socket); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
      }
      if (!std::filesystem::exists(socket)) throw std::runtime_error("Xvfb did not start (apt-get install xvfb)");
      setenv("DISPLAY", name.c_str(), 1);
      return;
    }
    throw std::runtime_error("no free X display number for Xvfb");
  }
  ~VirtualDisplay() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
  }
  VirtualDisplay(const VirtualDisplay&) = delete;
  VirtualDisplay& operator=(const VirtualDisplay&) = delete;

 private:
  pid_t pid_ = -1;
};

// A save folder of its own for one run, removed afterwards.
class TemporaryFolder {
 public:
  TemporaryFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "vornak-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
  }
  ~TemporaryFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TemporaryFolder(const TemporaryFolder&) = delete;
  TemporaryFolder& operator=(const TemporaryFolder&) = delete;
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace vornak::bench
