// Renders the game's background music to WAV files:
//   musicsynth OUTPUT_DIR [NAME...]
// With no names every piece is rendered. Each clip is matched to the same loudness and printed
// with its length, peak and RMS so a re-render can be checked at a glance.
#include <algorithm>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>
#include <vector>

#include "Filters.h"
#include "Mastering.h"
#include "Pieces.h"
#include "Score.h"
#include "WavFile.h"

int main(int argc, char** argv) {
  using namespace musicsynth;
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s OUTPUT_DIR [NAME...]\n", argv[0]);
    return 2;
  }
  try {
    const std::filesystem::path outDir = argv[1];
    std::filesystem::create_directories(outDir);
    const std::vector<std::string> wanted(argv + 2, argv + argc);
    std::vector<Piece> pieces = AllPieces();
    for (const std::string& name : wanted) {
      bool known = false;
      for (const Piece& piece : pieces) known = known || piece.name == name;
      if (!known) {
        std::fprintf(stderr, "no piece named '%s'\n", name.c_str());
        return 2;
      }
    }
    for (const Piece& piece : pieces) {
      if (!wanted.empty() && std::find(wanted.begin(), wanted.end(), piece.name) == wanted.end()) {
        continue;
      }
      Stereo audio = RenderPiece(piece);
      Master(audio, MasterSettings{});
      const std::filesystem::path file = outDir / (piece.name + ".wav");
      WriteWav(file, audio, kSampleRate);
      std::printf("%-8s %6.1f s  peak %6.2f dBFS  RMS %6.2f dBFS  -> %s\n", piece.name.c_str(),
                  static_cast<double>(audio.Frames()) / kSampleRate,
                  static_cast<double>(ToDb(PeakOf(audio))), static_cast<double>(ToDb(RmsOf(audio))),
                  file.string().c_str());
    }
  } catch (const std::exception& error) {
    std::fprintf(stderr, "musicsynth: %s\n", error.what());
    return 1;
  }
  return 0;
}
