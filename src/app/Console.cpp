/*
 * Plays the game from lines of text and prints the answers, so that a script can drive it. Run
 * feeds lines to Execute, which splits each into words, finds the handler that Register stored
 * under the first word and calls it with the rest. Handlers signal failure by throwing; Execute
 * prints the error and remembers it for Run's exit code. Apart from `wait`, each command runs
 * inside one store transaction. Taps and swipes go through the scene's pointer router with made-up
 * times instead of calling widgets directly.
 */
#include "app/Console.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <istream>
#include <limits>
#include <nlohmann/json.hpp>
#include <ostream>
#include <stdexcept>
#include <variant>

#include "app/MainScene.h"
#include "engine/PreferenceStore.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Dropdown.h"
#include "engine/widgets/InputField.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/Toggle.h"
#include "engine/widgets/TreeDump.h"
#include "items/InventoryText.h"
#include "services/EventLogFile.h"
#include "state/PlayerFields.h"

namespace vornak {

namespace {

// A usage mistake: reported as the command's error line.
struct CommandError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The number must fill the text: "12x" stops at the x and is refused, as are a leading space or
// plus sign and a value too large for T. A caller therefore sets the accepted range by its choice
// of T.
template <typename T>
T ParseInteger(const std::string& text) {
  T value{};
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
    throw CommandError("'" + text + "' is not a whole number in range");
  }
  return value;
}

// `used` is how many characters std::stod read, and 0 stands for a failed parse. "1.5s" reads 3 of
// 4 characters and is refused. The finite check is needed because std::stod also accepts "inf" and
// "nan".
double ParseSeconds(const std::string& text) {
  size_t used = 0;
  double value = 0;
  try {
    value = std::stod(text, &used);
  } catch (const std::exception&) {
    used = 0;
  }
  if (used == 0 || used != text.size() || !std::isfinite(value) || value < 0) {
    throw CommandError("'" + text + "' is not a number of seconds");
  }
  return value;
}

// Enough for any offline stretch a player could have; beyond it a foreground wait would run for
// years of real time.
constexpr double kMaxWaitSeconds = 10 * 365.25 * 24 * 60 * 60;

void ExpectArgs(const std::vector<std::string>& args, size_t count, const char* usage) {
  if (args.size() != count) throw CommandError(std::string("usage: ") + usage);
}

// The last drawn element under the point: what a player sees on top there.
engine::Element* TopmostDrawnAt(engine::Element& element, engine::Vec2 point, const engine::Rect& canvas) {
  // An inactive element hides its whole subtree, so its children are not searched.
  if (!element.ActiveSelf()) return nullptr;
  engine::Element* top = nullptr;
  // An element without a background draws nothing that could cover the point, but its children are
  // still searched. A later match replaces an earlier one, so children win over their parent and
  // later siblings over earlier ones.
  if (element.background && element.CanvasRect(canvas).Contains(point)) top = &element;
  for (auto& child : element.Children()) {
    if (engine::Element* found = TopmostDrawnAt(*child, point, canvas)) top = found;
  }
  return top;
}

}  // namespace

// Scene and stream are kept by reference and the handlers capture `this`, so both must outlive the
// console and the console must stay where it was built.
Console::Console(MainScene& scene, std::ostream& out) : scene_(scene), out_(out) {
  scene_.onlineServices.remote.SetSettleAnswers(true);
  Register();
}

// Splits at spaces, tabs and carriage returns, the last so that lines with Windows endings work.
// Quotes keep blanks inside a word and may start in the middle of one: a"b c"d becomes the single
// word `ab cd`. There is no escape, so a word cannot contain a quote.
std::vector<std::string> Console::Split(const std::string& line) {
  std::vector<std::string> words;
  std::string word;
  bool inWord = false;
  bool quoted = false;
  for (char c : line) {
    if (quoted) {
      if (c == '"') {
        quoted = false;
      } else {
        word += c;
      }
    } else if (c == '"') {
      quoted = true;
      // Marks a word as begun even if nothing follows, so "" yields an empty argument instead of
      // vanishing. That is how `type PATH ""` clears a field.
      inWord = true;
    } else if (c == ' ' || c == '\t' || c == '\r') {
      if (inWord) words.push_back(word);
      word.clear();
      inWord = false;
    } else {
      word += c;
      inWord = true;
    }
  }
  if (quoted) throw CommandError("unclosed quote");
  if (inWord) words.push_back(word);
  return words;
}

bool Console::Execute(const std::string& line) {
  size_t first = line.find_first_not_of(" \t\r");
  // Blank lines and # comments count as successes. Past this point the line has a visible
  // character, so Split either throws or returns at least one word, and `words.front()` is valid.
  if (first == std::string::npos || line[first] == '#') return true;
  try {
    auto words = Split(line);
    auto command = commands_.find(words.front());
    if (command == commands_.end()) throw CommandError("unknown command '" + words.front() + "'");
    if (scene_.frameLoop.HasQuit()) throw CommandError("the game has quit");
    std::vector<std::string> args(words.begin() + 1, words.end());
    // A failed commit shows up in this counter, not as an exception, so the value before the
    // command is kept for comparison.
    const uint64_t failedBefore = scene_.store->GetCounters().failedCommits;
    if (words.front() == "wait") {
      // Each frame's events and calls are transactions of their own.
      command->second(args);
    } else {
      // Everything one command changes is one commit, or nothing when it fails.
      {
        // The inner block ends the transaction before the counter is compared; without it the
        // comparison would run while the command's changes were still uncommitted.
        engine::StoreTransaction scope(*scene_.store);
        command->second(args);
      }
      // The game has undone it and told the player; the script is told here.
      if (scene_.store->GetCounters().failedCommits != failedBefore)
        throw CommandError("not saved, so undone: " + scene_.saveRecovery.LastFailure());
    }
    // The outside services answer on a worker thread; a script sees their answer settle before
    // its next command, so the same script always prints the same.
    scene_.onlineServices.appServices.WaitForChecks();
    return true;
  } catch (const std::exception& error) {
    // Usage mistakes and standard exceptions from the game take the same path, so one bad command
    // costs an error line and not the session.
    out_ << "error: " << error.what() << '\n';
    anyFailed_ = true;
    return false;
  }
}

// A failed line does not stop the script; it only turns the final result into 1. Reading ends with
// the input or after `quit`. Flushing after each line lets a program at the other end of a pipe
// read one answer before sending the next command.
int Console::Run(std::istream& in) {
  std::string line;
  while (!ended_ && std::getline(in, line)) {
    Execute(line);
    out_.flush();
  }
  return anyFailed_ ? 1 : 0;
}

void Console::Wait(double seconds) {
  if (scene_.frameLoop.Paused()) {
    // As on a phone: in the background time passes, but no frame runs.
    scene_.clock->Advance(seconds);
    return;
  }
  scene_.Run(seconds);
}

// Handlers get the arguments without the command name. They check these and the game's state first
// and throw CommandError to refuse, which leaves the reporting to Execute.
void Console::Register() {
  commands_["wait"] = [this](const auto& args) {
    ExpectArgs(args, 1, "wait SECONDS");
    const double seconds = ParseSeconds(args[0]);
    if (seconds > kMaxWaitSeconds) throw CommandError("'" + args[0] + "' is more than ten years");
    Wait(seconds);
  };
  commands_["clock"] = [this](const auto& args) {
    if (args.empty()) {
      out_ << scene_.clock->Now().Format() << '\n';
      return;
    }
    // The time holds a space, so it has to be quoted to arrive as one argument, making two with
    // `set`.
    if (args.size() != 2 || args[0] != "set") throw CommandError("usage: clock | clock set \"YYYY-MM-DD HH:MM:SS\"");
    auto time = engine::DateTime::Parse(args[1]);
    if (!time) throw CommandError("'" + args[1] + "' is not a time like \"2026-01-31 18:30:00\"");
    if (!scene_.virtualClock()) throw CommandError("the clock is the real one and cannot be set");
    scene_.virtualClock()->Set(*time);
  };
  // Refuses when already paused, as `foreground` does when running, so a script that has lost
  // track of the state hears about it.
  commands_["background"] = [this](const auto& args) {
    ExpectArgs(args, 0, "background");
    if (scene_.frameLoop.Paused()) throw CommandError("the game is already in the background");
    scene_.frameLoop.SetPaused(true);
  };
  commands_["foreground"] = [this](const auto& args) {
    ExpectArgs(args, 0, "foreground");
    if (!scene_.frameLoop.Paused()) throw CommandError("the game is already in the foreground");
    scene_.frameLoop.SetPaused(false);
  };
  // Two things end here: `ended_` stops Run's loop, and the frame loop's quit state makes Execute
  // refuse later commands if it is called directly.
  commands_["quit"] = [this](const auto& args) {
    ExpectArgs(args, 0, "quit");
    scene_.frameLoop.Quit();
    ended_ = true;
  };
  commands_["stats"] = [this](const auto& args) {
    ExpectArgs(args, 0, "stats");
    out_ << StatsJson() << '\n';
  };
  commands_["set"] = [this](const auto& args) {
    ExpectArgs(args, 2, "set KEY VALUE");
    SetStat(args[0], args[1]);
  };
  commands_["give-exp"] = [this](const auto& args) {
    ExpectArgs(args, 1, "give-exp N");
    scene_.experienceController.GiveExperiencePoints(ParseInteger<int64_t>(args[0]));
  };
  commands_["events"] = [this](const auto& args) {
    ExpectArgs(args, 0, "events");
    for (const auto& event : scene_.recordedEvents.TakeEvents()) out_ << EventLogFile::ToJsonLine(event) << '\n';
  };
  commands_["popup"] = [this](const auto& args) {
    ExpectArgs(args, 0, "popup");
    out_ << PopupJson() << '\n';
  };
  commands_["restore-backup"] = [this](const auto& args) {
    ExpectArgs(args, 0, "restore-backup");
    // Asked separately so that having no backup to restore and failing to restore one give
    // different errors.
    if (!scene_.saveRecovery.Offered()) throw CommandError("no backup is offered: the save was read");
    if (!scene_.saveRecovery.AcceptRestore()) throw CommandError("the backup could not be restored");
  };
  commands_["phrase"] = [this](const auto& args) {
    ExpectArgs(args, 1, "phrase NAME");
    out_ << scene_.localisation.Get(args[0]) << '\n';
  };
  commands_["tap"] = [this](const auto& args) {
    ExpectArgs(args, 1, "tap PATH");
    Tap(args[0]);
  };
  commands_["back"] = [this](const auto& args) {
    ExpectArgs(args, 0, "back");
    // In the background no frame runs to read the key, so the press is refused rather than left
    // waiting.
    if (scene_.frameLoop.Paused()) throw CommandError("the game is in the background");
    scene_.input.PressBack();
    scene_.Frame();  // the back key is read by the next frame
  };
  commands_["key"] = [this](const auto& args) {
    ExpectArgs(args, 1, "key NAME");
    auto key = engine::NavKeyFromName(args[0]);
    if (!key) {
      throw CommandError("unknown key '" + args[0] +
                         "' (one of tab, shift+tab, up, down, left, right, enter, space, escape)");
    }
    if (scene_.frameLoop.Paused()) throw CommandError("the game is in the background");
    // As with `tap`, a key needs a frame to have run first. The name is checked before either
    // state, so a misspelt key is reported as such even in the background.
    if (scene_.frameLoop.FrameCount() == 0) throw CommandError("the game has not started yet: wait first");
    scene_.focus.Press(*key);
    scene_.Frame();  // as from a keyboard: the key comes between two frames
  };
  commands_["focus"] = [this](const auto& args) {
    ExpectArgs(args, 0, "focus");
    engine::Element* focused = scene_.focus.Focused();
    // Printed in the short form that `tap` accepts, so a script can pass the answer straight back.
    out_ << (focused ? ConsolePath(*focused) : std::string("none")) << '\n';
  };
  commands_["swipe"] = [this](const auto& args) {
    ExpectArgs(args, 0, "swipe");
    if (scene_.frameLoop.Paused()) throw CommandError("the game is in the background");
    double now = scene_.scheduler.Time();
    // A level drag to the right in two equal steps of 250 units, 500 in 0.2 seconds. The times are
    // invented offsets from the scheduler's present, since no frame passes between the three
    // calls.
    scene_.pointer.PointerDown({-350.0f, -200.0f}, now);
    scene_.pointer.PointerMove({-100.0f, -200.0f}, now + 0.1);
    scene_.pointer.PointerUp({150.0f, -200.0f}, now + 0.2);
    scene_.Frame();  // the swipe is read by the next frame
  };
  commands_["type"] = [this](const auto& args) {
    ExpectArgs(args, 2, "type PATH TEXT");
    auto* input = dynamic_cast<engine::InputField*>(&Need(args[0]));
    // The text is set on the field directly, without a tap, so the hidden check has to be made
    // here. Nothing tests whether another element covers the field.
    if (!input) throw CommandError("'" + args[0] + "' is not an input field");
    if (!input->ActiveInHierarchy()) throw CommandError("'" + args[0] + "' is hidden");
    input->SetText(args[1]);
  };
  commands_["text"] = [this](const auto& args) {
    ExpectArgs(args, 1, "text PATH");
    out_ << TextOf(Need(args[0]), args[0]) << '\n';
  };
  commands_["page"] = [this](const auto& args) {
    ExpectArgs(args, 0, "page");
    out_ << scene_.menuController.CurrentPageName() << '\n';
  };
  commands_["tree"] = [this](const auto& args) {
    if (args.size() > 1) throw CommandError("usage: tree [PATH]");
    out_ << engine::DumpTree(args.empty() ? scene_.root : Need(args[0]));
  };
  commands_["screenshot"] = [this](const auto& args) {
    // Width and height come as a pair or not at all; without them the picture is 720 by 1440. Each
    // side may be 16 to 4096, both included.
    if (args.size() != 1 && args.size() != 3) throw CommandError("usage: screenshot FILE.png [WIDTH HEIGHT]");
    engine::FrameRenderer* renderer = scene_.frameRenderer();
    if (!renderer) throw CommandError("screenshots need the game built with its window");
    int width = args.size() == 3 ? ParseInteger<int>(args[1]) : 720;
    int height = args.size() == 3 ? ParseInteger<int>(args[2]) : 1440;
    if (width < 16 || height < 16 || width > 4096 || height > 4096) throw CommandError("size out of range");
    renderer->RenderToPng(scene_.root, args[0], width, height);
  };
  commands_["inventory"] = [this](const auto& args) {
    ExpectArgs(args, 0, "inventory");
    // InventoryText returns finished JSON text with the items under "inventory". Parsing it and
    // taking that part out lets both lists sit in one object; inserting the text itself would
    // print it as an escaped string.
    auto list = [](const Items::InventoryList& items) {
      return nlohmann::ordered_json::parse(InventoryText::ToJson(items))["inventory"];
    };
    nlohmann::ordered_json j;
    j["backpack"] = list(scene_.items.GetInventory());
    j["equipped"] = list(scene_.items.GetEquipped());
    out_ << j.dump() << '\n';
  };
  commands_["achievements"] = [this](const auto& args) {
    ExpectArgs(args, 0, "achievements");
    // Starts as an explicit empty object, because a default-made JSON value would print as null
    // when there is no progress to list. `leaderboards` does the same.
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    for (const auto& [id, progress] : scene_.onlineServices.platform.AchievementProgress()) j[id] = progress;
    out_ << j.dump() << '\n';
  };
  commands_["leaderboards"] = [this](const auto& args) {
    ExpectArgs(args, 0, "leaderboards");
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    for (const auto& [id, score] : scene_.onlineServices.platform.LeaderboardScores()) j[id] = score;
    out_ << j.dump() << '\n';
  };
  // Takes one of two routes. With the server chosen, the argument names the player the message
  // goes to; otherwise it is written as the sender into a file in the signed-in profile's own
  // inbox.
  commands_["push"] = [this](const auto& args) {
    ExpectArgs(args, 1, "push SENDER");
    auto& online = scene_.onlineServices;
    if (online.platform.Chosen() == SelectedGameServices::Choice::Server) {
      // A server knows who sends: the message goes from the signed-in player to the one named.
      if (!online.remote.IsAuthenticated()) throw CommandError("nobody is signed in to the server to send from");
      online.remote.SendMessage(args[0], "console", {});
      return;
    }
    auto profile = scene_.onlineServices.client.CurrentProfileFolder();
    if (!profile) throw CommandError("no profile is signed in to receive push messages");
    // Dropped into the profile's inbox as the service would, then looked at at once.
    engine::DataFolder inbox(*profile / PushMessaging::kInboxFolder);
    // The running number gives each push of this console its own file, console-1.json and then
    // console-2.json, so a second push does not overwrite one still unread.
    std::string name = "console-" + std::to_string(++pushed_) + ".json";
    inbox.Write(name, nlohmann::ordered_json{{"from", args[0]}, {"body", "console"}}.dump());
    scene_.onlineServices.messaging.Poll();
  };
  commands_["services"] = [this](const auto& args) {
    ExpectArgs(args, 0, "services");
    auto& online = scene_.onlineServices;
    nlohmann::ordered_json line{{"signedIn", online.platform.IsAuthenticated()},
                                {"profile", online.platform.PlayerName()},
                                {"busy", online.cloudSave.isProcessing},
                                {"page", online.pages.IsOpen()},
                                {"platform", online.platform.ChosenName()}};
    out_ << line.dump() << '\n';
  };
  commands_["lang"] = [this](const auto& args) {
    if (args.empty()) {
      out_ << scene_.localisation.GetCurrentLanguage() << '\n';
      return;
    }
    if (args.size() != 2 || args[0] != "set") throw CommandError("usage: lang | lang set NAME");
    const auto& names = Localisation::LanguageNames();
    // The name must match a known language exactly, including case. The list in the error is built
    // from the same names, so it shows what would be accepted.
    if (std::find(names.begin(), names.end(), args[1]) == names.end()) {
      std::string known;
      for (const auto& name : names) known += (known.empty() ? "" : ", ") + name;
      throw CommandError("unknown language '" + args[1] + "' (one of " + known + ")");
    }
    scene_.localisation.SetCurrentLanguage(args[1]);
  };
}

// Lets scripts leave out the group an element sits in. "Shop/Buy" is tried as written, then under
// Pages, Overlays and Popups, and the first match wins, so an element sharing its short path with
// a page needs its group spelled out. An empty path or the root's name gives the root. Null means
// not found, which Tap needs in order to try dropdown options.
engine::Element* Console::Resolve(const std::string& path) {
  if (path.empty() || path == scene_.root.Name()) return &scene_.root;
  for (const char* prefix : {"", "Pages/", "Overlays/", "Popups/"}) {
    if (engine::Element* found = scene_.root.TryFind(prefix + path)) return found;
  }
  return nullptr;
}

std::string Console::ConsolePath(const engine::Element& element) const {
  // As `tap` takes it: without the root, and without the group of pages, overlays or popups.
  std::string path = element.Path();
  // The bare slash comes last because it also matches paths inside the three groups and would
  // leave the group name in. With a root named Root, "Root/Pages/Shop/Buy" becomes "Shop/Buy". A
  // path that matches none of the prefixes is returned whole.
  for (const char* prefix : {"/Pages/", "/Overlays/", "/Popups/", "/"}) {
    const std::string full = scene_.root.Name() + prefix;
    if (path.rfind(full, 0) == 0) return path.substr(full.size());
  }
  return path;
}

// Resolve for commands that cannot go on without the element: it throws instead of returning null,
// so the result can be used unchecked.
engine::Element& Console::Need(const std::string& path) {
  engine::Element* element = Resolve(path);
  if (!element) throw CommandError("no element '" + path + "'");
  return *element;
}

// Presses at a point only if the target itself would receive the press. Otherwise a script could
// tap a button that a popup hides from the player, or hit a different element without noticing.
void Console::TapAt(engine::Element& target, engine::Vec2 point, const std::string& path) {
  const engine::Rect& canvas = scene_.pointer.Canvas();
  if (!canvas.Contains(point)) throw CommandError("'" + path + "' is off screen");
  engine::Element* hit = scene_.pointer.HitTest(point);
  if (hit != &target) {
    // When no element takes the press, `hit` is null, yet something such as a plain panel may
    // still lie on top. The drawn elements are searched then, so that the error can name it.
    engine::Element* cover = hit ? hit : TopmostDrawnAt(scene_.root, point, canvas);
    throw CommandError("'" + path + "' is covered by '" + (cover ? cover->Path() : std::string("?")) + "'");
  }
  double now = scene_.scheduler.Time();
  // Press and release are 0.05 seconds apart by their stamps alone. Unlike `back`, `key` and
  // `swipe`, a tap runs no frame afterwards; a script uses `wait` to let time pass.
  scene_.pointer.PointerDown(point, now);
  scene_.pointer.PointerUp(point, now + 0.05);
}

void Console::Tap(const std::string& path) {
  // Before the first frame nothing is on screen yet (the start page has not dropped in).
  if (scene_.frameLoop.FrameCount() == 0) throw CommandError("the game has not started yet: wait first");
  engine::Element* element = Resolve(path);
  const engine::Rect& canvas = scene_.pointer.Canvas();
  // Options are not elements of the tree, so a path that does not resolve gets a second reading:
  // "Settings/Language/English" is split at its last slash into the dropdown "Settings/Language"
  // and its option "English".
  if (!element) {
    // An open dropdown's option: "PATH/OPTION".
    size_t slash = path.rfind('/');
    // Without a slash there is no dropdown part, and `substr(0, npos)` would be the whole path
    // again, so that case goes straight to null. The cast also gives null when the parent is
    // missing or is not a dropdown, and one error covers these cases.
    auto* dropdown =
        slash == std::string::npos ? nullptr : dynamic_cast<engine::Dropdown*>(Resolve(path.substr(0, slash)));
    if (!dropdown) throw CommandError("no element '" + path + "'");
    if (!dropdown->Expanded()) throw CommandError("the dropdown '" + path.substr(0, slash) + "' is not open");
    const auto& options = dropdown->Options();
    auto option = std::find(options.begin(), options.end(), path.substr(slash + 1));
    if (option == options.end()) throw CommandError("the dropdown has no option '" + path.substr(slash + 1) + "'");
    // The middle of the row where the router takes taps on that option.
    engine::Rect row = scene_.pointer.OptionRect(*dropdown, static_cast<int>(option - options.begin()));
    engine::Vec2 point{row.x + row.width / 2, row.y + row.height / 2};
    // The option list is drawn over everything, so the hit test of the tree does not apply.
    double now = scene_.scheduler.Time();
    scene_.pointer.PointerDown(point, now);
    scene_.pointer.PointerUp(point, now + 0.05);
    return;
  }
  // The refusals go from general to specific: hidden, not a kind that takes taps, then a button
  // that is switched off. TapAt follows with the tests that depend on position, off screen and
  // covered.
  if (!element->ActiveInHierarchy()) throw CommandError("'" + path + "' is hidden");
  if (!element->Interactive()) throw CommandError("'" + path + "' cannot be tapped (" + element->Kind() + ")");
  if (auto* button = dynamic_cast<engine::Button*>(element); button && !button->Interactable()) {
    throw CommandError("'" + path + "' is not interactable");
  }
  engine::Rect rect = element->CanvasRect(canvas);
  // Aims at the centre: a rectangle at x 100 with width 60 is pressed at x 130. An element is
  // reported as covered if its centre is, even when an edge is still free.
  TapAt(*element, {rect.x + rect.width / 2, rect.y + rect.height / 2}, path);
}

// The element's own type is tried first, and each kind answers with what it shows: a label its
// text, a dropdown its caption, a toggle "on" or "off". The path is needed only for the error.
std::string Console::TextOf(engine::Element& element, const std::string& path) {
  if (auto* label = dynamic_cast<engine::Label*>(&element)) return label->Text();
  if (auto* input = dynamic_cast<engine::InputField*>(&element)) return input->DisplayText();
  if (auto* dropdown = dynamic_cast<engine::Dropdown*>(&element)) return dropdown->CaptionText();
  if (auto* toggle = dynamic_cast<engine::Toggle*>(&element)) return toggle->IsOn() ? "on" : "off";
  // Fallback for elements such as buttons, whose wording sits in a child label named "Text".
  if (auto* label = dynamic_cast<engine::Label*>(element.TryFind("Text"))) return label->Text();
  throw CommandError("'" + path + "' has no text (" + element.Kind() + ")");
}

std::string Console::StatsJson() {
  nlohmann::ordered_json j;
  for (const PlayerFieldInfo& info : kPlayerFields) {
    // The visitor stores each value under its own type, so numbers print as numbers and text as
    // quoted strings. The ordered JSON keeps the sequence of kPlayerFields, which keeps the output
    // steady between runs.
    std::visit([&](const auto& value) { j[info.consoleName] = value; }, scene_.statsController.Get(info.field));
  }
  return j.dump();
}

// Takes the same names that StatsJson prints. The value is parsed according to the field's type
// and stored by the single Set at the end, so a refused value changes nothing.
void Console::SetStat(const std::string& key, const std::string& value) {
  const auto row = std::find_if(std::begin(kPlayerFields), std::end(kPlayerFields),
                                [&](const PlayerFieldInfo& info) { return key == info.consoleName; });
  if (row == std::end(kPlayerFields)) throw CommandError("unknown key '" + key + "'");
  // The one derived number is the maximum health.
  if (row->storage == FieldStorage::Derived) throw CommandError(key + " follows from the level and has no setter");
  PlayerValue parsed;
  switch (row->type) {
    case FieldType::Int: {
      // Parsed as 32 bits although it is stored in 64, so a number too large for the field is
      // refused here and not cut down later.
      const int32_t number = ParseInteger<int32_t>(value);
      // The level indexes the experience table, so the console keeps it inside.
      if (row->field == PlayerField::Level &&
          (number < StatsController::MinLevel || number > StatsController::MaxLevel))
        throw CommandError("level takes " + std::to_string(StatsController::MinLevel) + " to " +
                           std::to_string(StatsController::MaxLevel));
      parsed = int64_t{number};
      break;
    }
    case FieldType::Long:
      parsed = ParseInteger<int64_t>(value);
      break;
    case FieldType::Text:
      parsed = value;
      break;
    case FieldType::Flag: {
      const int32_t flag = ParseInteger<int32_t>(value);
      if (flag != 0 && flag != 1) throw CommandError(key + " takes 0 or 1");
      parsed = int64_t{flag};
      break;
    }
    case FieldType::Mark:
      // A mark can be set but not taken back: 0 is refused here, whereas a flag accepts it.
      if (ParseInteger<int32_t>(value) != 1) throw CommandError(key + " can only be set to 1");
      parsed = int64_t{1};
      break;
  }
  scene_.statsController.Set(row->field, parsed);
}

// Visibility takes the parents into account, so a popup inside a hidden group reads as false. The
// texts are printed whether or not the popup shows, so a script should check "visible" before
// relying on one.
std::string Console::PopupJson() {
  const auto& p = scene_.menuController.GetPopups();
  nlohmann::ordered_json j;
  j["info"] = {{"visible", p.InfoPopup->ActiveInHierarchy()}, {"text", p.InfoPopupText->Text()}};
  j["dialog"] = {{"visible", p.DialogPopup->ActiveInHierarchy()},
                 {"text", p.DialogPopupText->Text()},
                 {"button", p.DialogPopupBtnText->Text()}};
  j["blacksmith"] = {{"visible", p.blacksmithStatus->ActiveInHierarchy()}, {"text", p.blacksmithStatusText->Text()}};
  j["tos"] = {{"visible", p.TOSPopup->ActiveInHierarchy()}};
  return j.dump();
}

}  // namespace vornak
