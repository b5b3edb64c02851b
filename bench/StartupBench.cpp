// Cold start to the first presented frame: the game against an empty SDL2 program that opens the
// same window, each started afresh several times; prints the medians and their ratio. Runs under
// the current X display, or starts Xvfb when there is none. See bench/README.md.
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "WindowBenchSupport.h"

namespace {

using vornak::bench::Child;
using vornak::bench::Median;
using vornak::bench::MonotonicSeconds;

struct Run {
  double seconds;  // from just before the start of the program to the frame it reports as presented
  double peakMegabytes;
};

Run TimeToFirstFrame(const std::vector<std::string>& argv, const std::vector<std::string>& environment) {
  const double started = MonotonicSeconds();
  Child child(argv, environment);
  double presented = -1.0;
  for (std::string line = child.ReadLine(); !line.empty(); line = child.ReadLine()) {
    if (std::sscanf(line.c_str(), "first frame presented at %lf", &presented) == 1) break;
  }
  const int status = child.Wait();
  if (presented < 0.0 || status != 0) {
    throw std::runtime_error("'" + argv[0] + "' did not report a presented frame (status " + std::to_string(status) +
                             ")");
  }
  return {presented - started, static_cast<double>(child.PeakKilobytes()) / 1024.0};
}

struct Series {
  std::vector<double> seconds;
  std::vector<double> megabytes;
  void Add(const Run& run) {
    seconds.push_back(run.seconds);
    megabytes.push_back(run.peakMegabytes);
  }
};

}  // namespace

int main(int argc, char** argv) {
  int runs = 10;
  std::string game = VORNAK_GAME_PROGRAM;
  std::string emptyProgram = VORNAK_EMPTY_WINDOW_PROGRAM;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--runs" && i + 1 < argc) {
      runs = std::max(1, std::atoi(argv[++i]));
    } else if (arg == "--game" && i + 1 < argc) {
      game = argv[++i];
    } else if (arg == "--empty" && i + 1 < argc) {
      emptyProgram = argv[++i];
    } else {
      std::cerr << "usage: StartupBench [--runs N] [--game PROGRAM] [--empty PROGRAM]\n";
      return 2;
    }
  }
  try {
    vornak::bench::VirtualDisplay display;
    Series empty, loading, main;
    for (int run = 0; run < runs; ++run) {
      // Interleaved, so that a slow moment of the machine falls on all three alike.
      empty.Add(TimeToFirstFrame({emptyProgram}, {}));
      {
        vornak::bench::TemporaryFolder save;
        loading.Add(TimeToFirstFrame(
            {game, "--save-dir", save.Path().string(), "--cloud-dir", (save.Path() / "cloud").string()},
            {"VORNAK_EXIT_AFTER_FIRST_FRAME=1"}));
      }
      {
        vornak::bench::TemporaryFolder save;
        main.Add(TimeToFirstFrame(
            {game, "--save-dir", save.Path().string(), "--cloud-dir", (save.Path() / "cloud").string()},
            {"VORNAK_EXIT_AFTER_FIRST_FRAME=main"}));
      }
    }
    const double e = Median(empty.seconds);
    const double g = Median(loading.seconds);
    const double m = Median(main.seconds);
    std::printf("runs: %d each; medians of the time to the first presented frame and of the peak memory\n", runs);
    std::printf("empty SDL2 window:                %8.1f ms             %6.1f MB\n", e * 1000.0,
                Median(empty.megabytes));
    std::printf("vornak, first frame (loading):    %8.1f ms  ratio %.2f  %6.1f MB\n", g * 1000.0, g / e,
                Median(loading.megabytes));
    std::printf("vornak, first main-scene frame:   %8.1f ms  ratio %.2f  %6.1f MB (after the 1.2 s splash)\n",
                m * 1000.0, m / e, Median(main.megabytes));
  } catch (const std::exception& error) {
    std::cerr << "StartupBench: " << error.what() << "\n";
    return 1;
  }
  return 0;
}
