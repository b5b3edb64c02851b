/*
 * Picks the picture file for a monster from its emblem field or from words in its name. PathFor
 * takes a given emblem as it is and otherwise asks FromName, which searches a fixed word table
 * through HasWords and may find nothing, leaving the default family. Known checks a family against
 * a separate list, so a new family has to be added to both tables.
 */
#include "combat/MonsterEmblem.h"

#include <algorithm>
#include <array>
#include <utility>

namespace vornak {

namespace {

// The size is written out, so it must change with the list: a larger size than the names given
// would leave empty entries that Known also matches.
constexpr std::array<std::string_view, 16> kFamilies = {"default", "rat",      "bat",    "toad",    "bird",  "insect",
                                                        "serpent", "beast",    "bandit", "undead",  "ghost", "giant",
                                                        "dragon",  "sorcerer", "demon",  "eldritch"};

// The words (or word pairs) of monster names that name each family, separated by "|". Pairs are
// looked for first, so that "Crypt Hound" is undead before "Hound" makes it a beast.
constexpr std::pair<std::string_view, std::string_view> kFamilyWords[] = {
    {"dragon",
     "Scaled Horror|Fire Serpent|Drake|Wyvern|Wyrmling|Basilisk|Salamander|Cockatrice|"
     "Lizard|Dragon"},
    {"eldritch",
     "World Worm|Star Eater|Deep One|Void Maw|Horror|Abomination|Titan|Formless|"
     "Thousand-Eyed|Hunger|Unbeheld|Choir"},
    {"demon",
     "Pain Eater|Abyssal Knight|Hell Warden|Chain Devil|Flesh Weaver|Horned Tyrant|"
     "Brimstone Brute|Demon|Fiend|Hellhound|Tormentor"},
    {"undead",
     "Crypt Hound|Bone Knight|Grave Warden|Plague Bearer|Corpse Eater|Ghoul|Zombie|"
     "Skeleton|Wight|Mummy|Ossuary"},
    {"sorcerer",
     "Plague Lord|Corpse King|Grave Caller|Soul Binder|Hex Mistress|Bone Sorcerer|"
     "Bone Oracle|Death Priest|Doom Chanter|Dread Magus|Lich|Necromancer"},
    {"bandit",
     "Hedge Witch|Grave Robber|Bandit|Cutthroat|Brigand|Deserter|Poacher|Highwayman|"
     "Marauder|Raider|Cultist|Sellsword|Footpad|Archer"},
    {"ghost",
     "Lantern Ghost|Weeping Widow|Hollow Sentinel|Wraith|Banshee|Spectre|Shade|Phantom|"
     "Revenant|Poltergeist|Wisp|Mourner|Ghost"},
    {"rat", "Rat"},
    {"bat", "Bat"},
    {"toad", "Toad"},
    {"serpent", "Leech|Snake|Adder|Worm"},
    {"bird", "Crow|Owl"},
    {"insect", "Beetle|Spider|Crawler"},
    {"beast", "Wolf|Cat|Dog|Boar|Bear|Warg|Lynx|Jackal|Swine|Razorback|Hound|Lion"},
    {"giant", "Troll|Ogre|Giant|Hag|Ettin|Gorger|Brute"},
};

// Whether `words` occurs in `name` as whole words.
bool HasWords(std::string_view name, std::string_view words) {
  // A hit inside a longer word does not end the search. For "Rat" in "Ratcatcher Rat", the hit at
  // 0 is followed by 'c' and fails, then the search from 1 finds the hit at 11, which starts after
  // a space and ends the name.
  for (size_t at = name.find(words); at != std::string_view::npos; at = name.find(words, at + 1)) {
    const size_t end = at + words.size();
    const bool startsWord = at == 0 || name[at - 1] == ' ';
    const bool endsWord = end == name.size() || name[end] == ' ';
    if (startsWord && endsWord) return true;
  }
  return false;
}

}  // namespace

bool MonsterEmblem::Known(std::string_view family) {
  return std::find(kFamilies.begin(), kFamilies.end(), family) != kFamilies.end();
}

std::optional<std::string> MonsterEmblem::FromName(std::string_view name) {
  // Two passes over the whole table: entries containing a space first, then single words. Within a
  // pass the first match in table order wins, so "Ghoul Archer" is undead, because that row stands
  // above bandit.
  for (const bool pairs : {true, false}) {
    for (const auto& [family, list] : kFamilyWords) {
      std::string_view rest = list;
      while (!rest.empty()) {
        const size_t bar = rest.find('|');
        // With no bar left, the count is npos and the last entry is taken whole; the next line
        // then empties the rest and ends the loop.
        const std::string_view words = rest.substr(0, bar);
        rest = bar == std::string_view::npos ? std::string_view{} : rest.substr(bar + 1);
        if ((words.find(' ') != std::string_view::npos) == pairs && HasWords(name, words)) return std::string(family);
      }
    }
  }
  return std::nullopt;
}

std::string MonsterEmblem::PathFor(const std::string& emblem, std::string_view name) {
  // The emblem is not checked here. With none set, "Cave Bat" gives "Sprites/emblems/bat.svg".
  std::string family = !emblem.empty() ? emblem : FromName(name).value_or(kDefault);
  return std::string(kFolder) + "/" + family + ".svg";
}

}  // namespace vornak
