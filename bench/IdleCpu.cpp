// CPU time of the idle game: starts the window on a fresh save, lets it settle on the start page,
// then reads the process's CPU time over an idle stretch and its peak memory. With --ticking the
// save is first made, through the headless console, one whose terms are accepted and whose energy
// is 0, so the start page's status block counts energy up all the while. Runs under the
// current X display, or starts Xvfb when there is none. See bench/README.md.
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <stdexcept>
#include <string>
#include <thread>

#include "WindowBenchSupport.h"

namespace {

// CPU seconds of all the process's threads so far. schedstat counts nanoseconds; stat's clock
// ticks (10 ms) are too coarse for a process that is meant to do almost nothing.
double CpuSeconds(pid_t pid) {
  double seconds = 0.0;
  for (const auto& task : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task")) {
    std::ifstream schedstat(task.path() / "schedstat");
    unsigned long long nanoseconds = 0;
    if (schedstat >> nanoseconds) seconds += static_cast<double>(nanoseconds) / 1e9;
  }
  return seconds;
}

// A line of /proc/PID/status such as VmHWM (peak resident memory), in kB.
long StatusKilobytes(pid_t pid, const std::string& key) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind(key + ":", 0) == 0) return std::stol(line.substr(key.size() + 1));
  }
  return -1;
}

}  // namespace

int main(int argc, char** argv) {
  double settle = 8.0;
  double seconds = 10.0;
  std::string game = VORNAK_GAME_PROGRAM;
  bool ticking = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--settle" && i + 1 < argc) {
      settle = std::atof(argv[++i]);
    } else if (arg == "--seconds" && i + 1 < argc) {
      seconds = std::atof(argv[++i]);
    } else if (arg == "--game" && i + 1 < argc) {
      game = argv[++i];
    } else if (arg == "--ticking") {
      ticking = true;
    } else {
      std::cerr << "usage: IdleCpu [--settle SECONDS] [--seconds SECONDS] [--game PROGRAM] [--ticking]\n";
      return 2;
    }
  }
  try {
    vornak::bench::VirtualDisplay display;
    vornak::bench::TemporaryFolder save;
    if (ticking) {
      const auto script = save.Path() / "prepare.vks";
      std::ofstream(script) << "set tos 1\nset energy 0\nquit\n";
      vornak::bench::Child prepare(
          {game, "--headless", "--save-dir", save.Path().string(), "--script", script.string()}, {});
      if (prepare.Wait() != 0) throw std::runtime_error("the console could not prepare the save");
    }
    vornak::bench::Child child(
        {game, "--save-dir", save.Path().string(), "--cloud-dir", (save.Path() / "cloud").string()}, {});
    const pid_t pid = child.Pid();
    std::this_thread::sleep_for(std::chrono::duration<double>(settle));
    const double startCpu = CpuSeconds(pid);
    const double startWall = vornak::bench::MonotonicSeconds();
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    const double cpu = CpuSeconds(pid) - startCpu;
    const double wall = vornak::bench::MonotonicSeconds() - startWall;
    const long peak = StatusKilobytes(pid, "VmHWM");
    const long resident = StatusKilobytes(pid, "VmRSS");
    // Closing the window the way a desktop does; the game records its quit time and leaves.
    kill(pid, SIGTERM);
    const int status = child.Wait();
    std::printf("idle on the start page after %.1f s of settling%s\n", settle,
                ticking ? ", energy counting up in the status block" : "");
    std::printf("CPU time over %.1f s idle: %.3f s (%.2f %% of one core)\n", wall, cpu, 100.0 * cpu / wall);
    std::printf("peak resident memory: %.1f MB (resident at the end: %.1f MB)\n", static_cast<double>(peak) / 1024.0,
                static_cast<double>(resident) / 1024.0);
    std::printf("exit status after SIGTERM: %d\n", status);
  } catch (const std::exception& error) {
    std::cerr << "IdleCpu: " << error.what() << "\n";
    return 1;
  }
  return 0;
}
