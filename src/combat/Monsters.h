// The monster catalogue: every monster the player can fight, in list order (the index is the
// monster's id everywhere), loaded from data/monsters.json and checked before the game starts.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace vornak {

namespace engine {
class Random;
}  // namespace engine

class Monsters {
 public:
  struct Monster {
    std::string name;
    int32_t level = 0;
    int64_t hp = 0;
    int32_t attack = 0;
    int32_t deff = 0;
    int32_t exp = 0;
    int32_t gold = 0;
    // The family whose emblem the row shows ("bat"); empty: found from the name.
    std::string emblem;
  };
  using MonstersList = std::vector<Monster>;

  // The name every fresh save's task asks for, so the catalogue must hold it.
  static constexpr const char* TaskDefaultMonster = "Rat";

  // Loads and checks the catalogue file; throws engine::DataError naming the file and the entry.
  Monsters(engine::Random& random, const std::filesystem::path& file);
  // Takes a list as it is, unchecked (tests build small or broken catalogues this way).
  Monsters(engine::Random& random, MonstersList list);

  static MonstersList LoadCatalogue(const std::filesystem::path& file);
  // The checks that need the whole list: unique names, the task monster, level order, and a
  // monster inside GetRandomMonster's window for every level a player can reach.
  static void Validate(const MonstersList& list, const std::string& file);

  // Throws std::out_of_range for an id outside the catalogue.
  const Monster& GetMonster(int32_t id) const;
  // First exact (case-sensitive) match in list order; nullptr when none.
  const Monster* GetMonsterByName(std::string_view name) const;
  // First exact match's index; 0 when none, which silently picks the first monster.
  int32_t GetMonsterIdByName(std::string_view name) const;
  const MonstersList& GetMonsterList() const { return monsterList_; }
  // A copy of a uniformly drawn monster whose level lies in the window around currentLvl.
  Monster GetRandomMonster(int32_t currentLvl) const;

  // The level window GetRandomMonster draws from, both ends included.
  struct Window {
    int32_t lowest;
    int32_t highest;
  };
  static Window RandomWindow(int32_t currentLvl);

 private:
  engine::Random& random_;
  MonstersList monsterList_;
};

}  // namespace vornak
