// The console's command line: any line splits into words or is refused as a usage error, and runs
// as a command on a headless game with an "error: ..." line at worst. Commands that let game time
// pass, quit, draw or deliver messages are split only: their cost is the time they are given.
#include <unistd.h>

#include <filesystem>
#include <set>
#include <sstream>

#include "FuzzSupport.h"
#include "app/Console.h"
#include "app/MainScene.h"

namespace {

struct Game {
  std::filesystem::path save =
      std::filesystem::temp_directory_path() / ("vornak-fuzz-console-" + std::to_string(::getpid()));
  std::unique_ptr<vornak::MainScene> scene;
  std::ostringstream out;
  std::unique_ptr<vornak::Console> console;

  Game() {
    std::filesystem::remove_all(save);
    vornak::MainSceneOptions options;
    options.saveDir = save;
    options.dataDir = VORNAK_SOURCE_DATA_DIR;
    options.cloudDir = save / "cloud";
    options.seed = 1;
    options.virtualClockStart = vornak::engine::DateTime::FromCivil(2026, 1, 1, 12);
    options.memoryStore = true;
    options.echoLogToStderr = false;
    options.checkServiceDependencies = false;
    scene = std::make_unique<vornak::MainScene>(options);
    scene->Load();
    scene->Run(5.0);  // past the start-up routines, so taps reach pages
    console = std::make_unique<vornak::Console>(*scene, out);
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string line(vornak::fuzz::AsText(data, size));
  if (line.find('\n') != std::string::npos) return 0;  // the console reads one line at a time
  std::vector<std::string> words;
  try {
    words = vornak::Console::Split(line);
  } catch (const std::runtime_error&) {
    return 0;  // an unclosed quote
  }
  static const std::set<std::string> kSplitOnly = {"wait", "quit", "screenshot", "push", "background"};
  if (words.empty() || kSplitOnly.count(words.front())) return 0;
  // Kept until the process ends and never destroyed by the exit handlers, which run after parts
  // of the runtime the scene's destructor uses have gone. The exit button ends the game like quit
  // does; the next line then gets a fresh one.
  static Game* game = nullptr;
  if (!game || game->scene->frameLoop.HasQuit()) {
    delete game;
    game = new Game;
  }
  game->out.str("");
  const bool ok = game->console->Execute(line);
  vornak::fuzz::Require(ok || game->out.str().rfind("error: ", 0) == 0, "a failed command prints an error line");
  return 0;
}
