// One row of the monster list: a button with the monster's emblem, name, level, health, attack and
// defence.
#pragma once

#include <cstdint>
#include <string>

namespace vornak {

namespace engine {
class Button;
class Element;
class Image;
class Label;
}  // namespace engine

class MonsterButtonController {
 public:
  // Finds the row's parts by name: Emblem, Name, Level, Hp, Attack, Defence.
  explicit MonsterButtonController(engine::Element& row);

  void SetEmblem(const std::string& sprite);
  void SetName(const std::string& name);
  void SetLevel(int32_t level);
  void SetHp(int64_t hp);
  void SetAttack(int32_t attack);
  void SetDefence(int32_t defence);

  engine::Button& Button() const { return button_; }

 private:
  engine::Button& button_;
  engine::Image& monsterEmblem_;
  engine::Label& monsterName_;
  engine::Label& monsterLevel_;
  engine::Label& monsterHp_;
  engine::Label& monsterAttack_;
  engine::Label& monsterDefence_;
};

}  // namespace vornak
