// vornak: the game. Until the window exists, it runs the headless game under the console.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>

#include "app/Console.h"
#include "app/DataDirectory.h"
#include "app/MainScene.h"
#include "app/SaveFolderTransfer.h"
#include "engine/DataError.h"
#include "engine/FolderLock.h"
#include "engine/Random.h"
#include "engine/StorageError.h"
#include "app/SaveTransfer.h"

#ifdef VORNAK_HAVE_SDL
#include "platform/sdl/GameWindow.h"
#include "platform/sdl/SdlFrameRenderer.h"
#endif

namespace {

// Kept in step with Parse by hand. Parse also takes -h for --help, which is not listed.
constexpr const char* kUsage =
    "Usage: vornak [OPTIONS]\n"
    "A role-playing game played through menu pages.\n"
    "\n"
    "  --headless         run without a window, driven by console commands\n"
    "  --save-dir DIR     the save folder (default: $XDG_DATA_HOME/vornak or ~/.local/share/vornak)\n"
    "  --data-dir DIR     the game's data folder (default: $VORNAK_DATA_DIR, else the source tree of a\n"
    "                     game in its build folder, else ../share/vornak beside the program)\n"
    "  --cloud-dir DIR    the game-services profiles and their cloud copies (default: $XDG_DATA_HOME/\n"
    "                     vornak-cloud, or DIR/cloud of --save-dir in --headless runs)\n"
    "  --seed N           seed of the random source (default: a fresh one)\n"
    "  --clock TIME       headless start time \"YYYY-MM-DD HH:MM:SS\" (default: now)\n"
    "  --script FILE      console commands from FILE instead of standard input\n"
    "  --export FILE      write the whole save to FILE and exit\n"
    "  --import FILE      check FILE, keep a backup of the save, replace the save with FILE's and exit\n"
    "  --help             show this help and exit\n"
    "  --version          show the version and exit\n";

// An option that was not given stays empty, so main can tell it from any real value: a seed of 0
// is a seed like others. After Parse at most one of exportFile and importFile is set.
struct Arguments {
  bool headless = false;
  std::optional<std::filesystem::path> saveDir;
  std::optional<std::filesystem::path> dataDir;
  std::optional<std::filesystem::path> cloudDir;
  std::optional<uint64_t> seed;
  std::optional<std::string> clock;
  std::optional<std::filesystem::path> script;
  std::optional<std::filesystem::path> exportFile;
  std::optional<std::filesystem::path> importFile;
};

// std::exit does not unwind the stack: no destructor of a local object runs, and no catch block in
// main sees the failure.
[[noreturn]] void Fail(const std::string& message) {
  std::cerr << "vornak: " << message << "\nTry 'vornak --help' for more information.\n";
  std::exit(2);
}

// A variable set to an empty string counts as missing; otherwise an empty XDG_DATA_HOME would give
// the relative path "vornak" in the current folder.
std::filesystem::path DefaultSaveDir() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "vornak";
  if (const char* home = std::getenv("HOME"); home && *home) {
    return std::filesystem::path(home) / ".local" / "share" / "vornak";
  }
  Fail("no save folder: set HOME or XDG_DATA_HOME, or pass --save-dir");
}

std::filesystem::path DataDir(std::optional<std::filesystem::path> option) {
  // An empty result means that none of the candidates would do, and Fail ends the program, so the
  // caller can rely on the returned path.
  if (auto found = vornak::FindDataDirectory(vornak::CurrentDataDirectoryCandidates(std::move(option)))) return *found;
  Fail(
      "cannot find the game data (share/vornak beside the program, or the source tree it was built from); "
      "pass --data-dir DIR or set VORNAK_DATA_DIR");
}

// Options are handled from left to right. A repeated one replaces its earlier value, while --help
// and --version exit on the spot, before anything after them is looked at.
Arguments Parse(int argc, char** argv) {
  Arguments args;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    // Advances the loop's own index, so the value is not read again as an option. Whatever comes
    // next is taken, even if it starts with dashes: "--script --headless" names a script called
    // "--headless".
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) Fail("option '" + arg + "' needs a value");
      return argv[++i];
    };
    if (arg == "--help" || arg == "-h") {
      std::cout << kUsage;
      std::exit(0);
    } else if (arg == "--version") {
      std::cout << "vornak " << VORNAK_VERSION << "\n";
      std::exit(0);
    } else if (arg == "--headless") {
      args.headless = true;
    } else if (arg == "--save-dir") {
      args.saveDir = value();
    } else if (arg == "--data-dir") {
      args.dataDir = value();
    } else if (arg == "--cloud-dir") {
      args.cloudDir = value();
    } else if (arg == "--seed") {
      std::string text = value();
      try {
        size_t used = 0;
        args.seed = std::stoull(text, &used);
        // stoull stops at the first character it cannot use, so for "12abc" `used` is 2 and the
        // text is refused. It would also turn "-1" into a huge number, hence the look at the sign.
        // An empty text has already thrown in stoull, so front() has a character to read.
        if (used != text.size() || text.front() == '-') throw std::invalid_argument(text);
      } catch (const std::exception&) {
        Fail("--seed takes a whole number, not '" + text + "'");
      }
    } else if (arg == "--clock") {
      args.clock = value();
      // Only checked here and kept as text; main parses it again and relies on this check when it
      // uses the result without testing it.
      if (!vornak::engine::DateTime::Parse(*args.clock))
        Fail("--clock takes \"YYYY-MM-DD HH:MM:SS\", not '" + *args.clock + "'");
    } else if (arg == "--script") {
      args.script = value();
    } else if (arg == "--export") {
      args.exportFile = value();
    } else if (arg == "--import") {
      args.importFile = value();
    } else {
      Fail("unknown option '" + arg + "'");
    }
  }
  if (args.exportFile || args.importFile) {
    if (args.exportFile && args.importFile) Fail("--export and --import go one at a time");
    if (args.headless || args.script || args.clock || args.seed)
      Fail("--export and --import run on their own, with --save-dir at most");
  }
  return args;
}

// --export and --import: the save folder is held as a game holds it, so neither runs beside one.
int TransferSave(const Arguments& args, const std::filesystem::path& saveDir) {
  namespace engine = vornak::engine;
  const bool exporting = args.exportFile.has_value();
  // Dereferencing without a test relies on main calling this only when one of the two is set, and
  // on Parse refusing both together.
  const std::filesystem::path& file = exporting ? *args.exportFile : *args.importFile;
  const std::string what = exporting ? "cannot export the save: " : "cannot import " + file.string() + ": ";
  try {
    const engine::DateTime now = engine::RealClock().Now();
    // Both branches get the same reading of the real clock, since Parse does not let --clock
    // through together with a transfer.
    if (exporting) {
      vornak::ExportSaveFolder(saveDir, now, file);
      std::cout << "vornak: exported the save of " << saveDir.string() << " to " << file.string() << "\n";
    } else {
      std::filesystem::path backup = vornak::ImportIntoSaveFolder(saveDir, now, file);
      std::cout << "vornak: imported " << file.string() << " into " << saveDir.string()
                << "; the save it replaced is kept as " << backup.string() << "\n";
    }
    return 0;
  } catch (const engine::FolderBusy& busy) {
    std::cerr << "vornak: " << what << busy.what() << "; close the game first (or use the settings page)\n";
  } catch (const vornak::SaveTransfer::Refused& refused) {
    std::cerr << "vornak: " << what << refused.what() << ". The save was not changed.\n";
  } catch (const engine::StorageError& error) {
    std::cerr << "vornak: " << what << error.what() << "\n";
  }
  // Reached from the three handlers above. A transfer that fails thus ends with 1, whereas a wrong
  // command line ends with 2.
  return 1;
}

}  // namespace

// The order matters: options, script and transfers are settled first, then the folder is
// inspected, then locked, and only then is a scene built. The exit status is the console's or the
// window's own, 2 for a busy folder, a storage error or broken data, and 70 for any other
// exception.
int main(int argc, char** argv) {
  Arguments args = Parse(argc, argv);
#ifndef VORNAK_HAVE_SDL
  if (!args.headless) {
    std::cerr << "vornak: this build has no window; starting the headless console.\n";
    args.headless = true;
  }
#endif

  // Opened before the save folder is touched, so an unreadable script leaves nothing behind. It is
  // declared at this level because the console reads from it much later.
  std::ifstream scriptFile;
  if (args.script) {
    scriptFile.open(*args.script);
    if (!scriptFile) Fail("cannot read the script '" + args.script->string() + "'");
  }

  // Leaves before the data folder is looked for, so a save can be moved even where the game's data
  // cannot be found.
  if (args.exportFile || args.importFile) return TransferSave(args, args.saveDir ? *args.saveDir : DefaultSaveDir());

  vornak::MainSceneOptions options;
  options.saveDir = args.saveDir ? *args.saveDir : DefaultSaveDir();
  options.dataDir = DataDir(args.dataDir);
  // A headless run with its own save folder keeps its profiles beside it, away from the player's.
  if (args.cloudDir) {
    // An explicit folder wins over the one beside --save-dir. When neither case applies,
    // options.cloudDir keeps its default.
    options.cloudDir = *args.cloudDir;
  } else if (args.headless && args.saveDir) {
    options.cloudDir = *args.saveDir / "cloud";
  }
  // A start that fails (a full disk) takes back what it made: the lock file, an empty log and a
  // new empty folder.
  std::error_code unknown;
  // These three answers must be taken before the lock is, since taking it may create the folder
  // and the lock file. When the file system gives no answer, the item counts as already there, so
  // that nothing doubtful is deleted.
  const bool saveDirExisted = std::filesystem::exists(options.saveDir, unknown) || unknown;
  const std::filesystem::path lockFile = options.saveDir / vornak::engine::FolderLock::FileName;
  const bool lockExisted = std::filesystem::exists(lockFile, unknown) || unknown;
  const std::filesystem::path logFile = options.saveDir / vornak::MainScene::DebugLogFile;
  const bool logExisted = std::filesystem::exists(logFile, unknown) || unknown;
  // One game per save folder, taken before anything in it is read or tidied.
  std::optional<vornak::engine::FolderLock> folderLock;
  // Order matters here too: the folder can only go once the lock file and the log are out of it.
  // Errors are ignored, because the failure that led here is the one to report.
  auto removeWhatTheStartMade = [&] {
    std::error_code ignored;
    // Unlinked while still held, so no other game can take the lock of a file about to go.
    if (!lockExisted) std::filesystem::remove(lockFile, ignored);
    folderLock.reset();
    // For a missing log file_size sets the error code, so only an existing log of 0 bytes is
    // removed. One with content stays, and so does the folder around it.
    if (!logExisted && std::filesystem::file_size(logFile, ignored) == 0 && !ignored)
      std::filesystem::remove(logFile, ignored);
    if (!saveDirExisted) std::filesystem::remove(options.saveDir, ignored);  // only when empty
  };
  try {
    folderLock.emplace(options.saveDir);
  } catch (const vornak::engine::FolderBusy& busy) {
    // Nothing is taken back on this path: the folder and its lock file are in use by the game that
    // holds them, and unlinking the file would let another start lock a new one.
    std::cerr << busy.what() << "\n";
#ifdef VORNAK_HAVE_SDL
    if (!args.headless) vornak::sdl::ShowStartupError(busy.what());
#endif
    return 2;
  } catch (const vornak::engine::StorageError& error) {
    // The constructor threw, so folderLock is still empty and the reset inside does nothing; what
    // remains is to remove whatever was created before the failure.
    removeWhatTheStartMade();
    std::cerr << "vornak: save folder problem: " << error.what() << "\n";
    return 2;
  }
  options.seed = args.seed ? *args.seed : vornak::engine::Random::EntropySeed();
  vornak::engine::RealClock realClock;
  // Without --clock the virtual clock begins at the present real time.
  options.virtualClockStart = args.clock ? *vornak::engine::DateTime::Parse(*args.clock) : realClock.Now();

  // Tells the storage handler below whether the failure came while the scene was being built and
  // loaded or later, during play.
  bool started = false;

  try {
#ifdef VORNAK_HAVE_SDL
    if (!args.headless) {
      // Needs the final value of args.headless, which a build without a window turns on only after
      // Parse has returned.
      if (args.script || args.clock) Fail("--script and --clock belong to --headless runs");
      return vornak::sdl::RunGameWindow(options);
    }
    // Headless screenshots draw with the window's renderer, offscreen.
    vornak::sdl::SdlFrameRenderer screenshots(options.dataDir);
    // A plain pointer to a local object. The renderer is declared before the scene, so it is
    // destroyed after it and outlives each use the scene makes of it.
    options.frameRenderer = &screenshots;
#endif
    vornak::MainScene scene(options);
    scene.Load();
    started = true;
    vornak::Console console(scene, std::cout);
    // The cast gives both branches the type std::istream&, as an ifstream and std::cin have no
    // other type in common here.
    int status = console.Run(args.script ? static_cast<std::istream&>(scriptFile) : std::cin);
    // The end of the commands is the player leaving: the time is recorded as on quitting.
    if (!scene.frameLoop.HasQuit()) scene.frameLoop.Quit();
    return status;
  } catch (const vornak::engine::DataError& error) {
    std::cerr << "vornak: broken game data: " << error.what() << "\n";
    return 2;
  } catch (const vornak::engine::StorageError& error) {
    // The scene was local to the try block and is destroyed by now, so it no longer works with the
    // files being removed. After a completed load the folder belongs to a game that was played and
    // is left as it is.
    if (!started) removeWhatTheStartMade();
    std::cerr << "vornak: save folder problem: " << error.what() << "\n";
    return 2;
  } catch (const std::exception& error) {
    // The readers turn what a library throws into the errors above; anything else still ends
    // with a word rather than an abort.
    std::cerr << "vornak: unexpected error: " << error.what() << "\n";
    return 70;
  }
}
