// The automation console: one command per line drives the headless game on its virtual clock and
// prints what it finds. Tests and scripts use it; a bad command prints "error: <why>" and goes on.
#pragma once

#include <functional>
#include <iosfwd>
#include <map>
#include <string>
#include <vector>

namespace vornak {

class MainScene;
namespace engine {
class Element;
struct Vec2;
}  // namespace engine

class Console {
 public:
  Console(MainScene& scene, std::ostream& out);

  // Runs one line; false when the command failed (its error line is printed).
  bool Execute(const std::string& line);
  // Runs every line until the end of input or `quit`; the exit status: 1 if any command failed.
  int Run(std::istream& in);
  bool Ended() const { return ended_; }
  bool AnyFailed() const { return anyFailed_; }

  // Words of a command line: blanks separate, double quotes group ("2026-01-01 12:00:00").
  static std::vector<std::string> Split(const std::string& line);

 private:
  using Command = std::function<void(const std::vector<std::string>& args)>;
  void Register();
  void Wait(double seconds);
  std::string StatsJson();
  std::string PopupJson();
  void SetStat(const std::string& key, const std::string& value);
  // An element by its path from the scene root, or from a page, overlay or popup name.
  engine::Element* Resolve(const std::string& path);
  engine::Element& Need(const std::string& path);
  std::string ConsolePath(const engine::Element& element) const;
  void Tap(const std::string& path);
  void TapAt(engine::Element& target, engine::Vec2 point, const std::string& path);
  std::string TextOf(engine::Element& element, const std::string& path);

  MainScene& scene_;
  std::ostream& out_;
  std::map<std::string, Command> commands_;
  int pushed_ = 0;
  bool ended_ = false;
  bool anyFailed_ = false;
};

}  // namespace vornak
