#include "app/Console.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <istream>
#include <limits>
#include <nlohmann/json.hpp>
#include <ostream>
#include <stdexcept>

#include "app/MainScene.h"
#include "services/EventLogFile.h"

namespace vornak {

namespace {

// A usage mistake: reported as the command's error line.
struct CommandError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

template <typename T>
T ParseInteger(const std::string& text) {
  T value{};
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
    throw CommandError("'" + text + "' is not a whole number in range");
  }
  return value;
}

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

void ExpectArgs(const std::vector<std::string>& args, size_t count, const char* usage) {
  if (args.size() != count) throw CommandError(std::string("usage: ") + usage);
}

}  // namespace

Console::Console(MainScene& scene, std::ostream& out) : scene_(scene), out_(out) { Register(); }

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
  if (first == std::string::npos || line[first] == '#') return true;
  try {
    auto words = Split(line);
    auto command = commands_.find(words.front());
    if (command == commands_.end()) throw CommandError("unknown command '" + words.front() + "'");
    if (scene_.frameLoop.HasQuit()) throw CommandError("the game has quit");
    std::vector<std::string> args(words.begin() + 1, words.end());
    command->second(args);
    return true;
  } catch (const std::exception& error) {
    out_ << "error: " << error.what() << '\n';
    anyFailed_ = true;
    return false;
  }
}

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

void Console::Register() {
  commands_["wait"] = [this](const auto& args) {
    ExpectArgs(args, 1, "wait SECONDS");
    Wait(ParseSeconds(args[0]));
  };
  commands_["clock"] = [this](const auto& args) {
    if (args.empty()) {
      out_ << scene_.clock->Now().Format() << '\n';
      return;
    }
    if (args.size() != 2 || args[0] != "set") throw CommandError("usage: clock | clock set \"YYYY-MM-DD HH:MM:SS\"");
    auto time = engine::DateTime::Parse(args[1]);
    if (!time) throw CommandError("'" + args[1] + "' is not a time like \"2026-01-31 18:30:00\"");
    if (!scene_.virtualClock()) throw CommandError("the clock is the real one and cannot be set");
    scene_.virtualClock()->Set(*time);
  };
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
  commands_["phrase"] = [this](const auto& args) {
    ExpectArgs(args, 1, "phrase NAME");
    out_ << scene_.localisation.Get(args[0]) << '\n';
  };
  commands_["lang"] = [this](const auto& args) {
    if (args.empty()) {
      out_ << scene_.localisation.GetCurrentLanguage() << '\n';
      return;
    }
    if (args.size() != 2 || args[0] != "set") throw CommandError("usage: lang | lang set NAME");
    const auto& names = Localisation::LanguageNames();
    if (std::find(names.begin(), names.end(), args[1]) == names.end()) {
      std::string known;
      for (const auto& name : names) known += (known.empty() ? "" : ", ") + name;
      throw CommandError("unknown language '" + args[1] + "' (one of " + known + ")");
    }
    scene_.localisation.SetCurrentLanguage(args[1]);
  };
}

std::string Console::StatsJson() {
  StatsController& s = scene_.statsController;
  nlohmann::ordered_json j;
  j["level"] = s.GetLevel();
  j["hp"] = s.GetHp();
  j["maxHp"] = s.GetMaxHp();
  j["energy"] = s.GetEnergy();
  j["gold"] = s.GetGold();
  j["exp"] = s.GetExp();
  j["fights"] = s.GetFights();
  j["ruins"] = s.GetRuinsDiscovered();
  j["tasks"] = s.GetTasksCompleted();
  j["atk"] = s.GetAttack();
  j["def"] = s.GetDefence();
  j["taskInit"] = s.TasksInitiaded();
  j["taskKills"] = s.GetCurrentTaskKills();
  j["taskKillsCount"] = s.GetCurrentTaskMonstersCount();
  j["taskMonster"] = s.GetCurrentTaskMonster();
  j["taskItem"] = s.GetCurrentTaskItem();
  j["taskItemLevel"] = s.GetCurrentTaskItemLevel();
  j["tos"] = s.CheckTOS() ? 1 : 0;
  j["autoHeal"] = s.GetAutoHealValue();
  j["healType"] = s.GetHealType() ? 1 : 0;
  return j.dump();
}

void Console::SetStat(const std::string& key, const std::string& value) {
  StatsController& s = scene_.statsController;
  auto asInt = [&] { return ParseInteger<int32_t>(value); };
  auto asLong = [&] { return ParseInteger<int64_t>(value); };
  auto asFlag = [&] {
    int32_t flag = asInt();
    if (flag != 0 && flag != 1) throw CommandError(key + " takes 0 or 1");
    return flag == 1;
  };
  if (key == "level") {
    s.SetLevel(asInt());
  } else if (key == "hp") {
    s.SetHp(asLong());
  } else if (key == "energy") {
    s.SetEnergy(asInt());
  } else if (key == "gold") {
    s.SetGold(asLong());
  } else if (key == "exp") {
    s.SetExp(asLong());
  } else if (key == "fights") {
    s.SetFights(asInt());
  } else if (key == "ruins") {
    s.SetRuinsDiscovered(asInt());
  } else if (key == "tasks") {
    s.SetTasksCompleted(asInt());
  } else if (key == "atk") {
    s.SetAttack(asInt());
  } else if (key == "def") {
    s.SetDefence(asInt());
  } else if (key == "taskInit") {
    if (asInt() != 1) throw CommandError("taskInit can only be set to 1");
    s.SetTasksInitiaded();
  } else if (key == "taskKills") {
    s.SetCurrentTaskKills(asInt());
  } else if (key == "taskKillsCount") {
    s.SetCurrentTaskMonstersCount(asInt());
  } else if (key == "taskMonster") {
    s.SetCurrentTaskMonster(value);
  } else if (key == "taskItem") {
    s.SetCurrentTaskItem(value);
  } else if (key == "taskItemLevel") {
    s.SetCurrentTaskItemLevel(asInt());
  } else if (key == "tos") {
    s.AcceptTOS(asFlag());
  } else if (key == "autoHeal") {
    asInt();  // the setter ignores text that is not a number; the console says so instead
    s.ChangeAutoHealValue(value);
  } else if (key == "healType") {
    s.ToggleHealType(asFlag());
  } else if (key == "maxHp") {
    throw CommandError("maxHp follows from the level and has no setter");
  } else {
    throw CommandError("unknown key '" + key + "'");
  }
}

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
