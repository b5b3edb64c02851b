#!/usr/bin/env python3
"""Writes data/monsters.json, the bestiary of Vornak.

Every monster is built for a player of its own level ("par") who wears the best shop set his level
allows (data/items.json, no blacksmith upgrades); the balance simulation (balance.cpp) plays such a
player forward, buying that gear with the gold he wins, and tells whether the numbers hold. The data
file is the source of truth once written: rerun this only to rebuild it.

    python3 tools/balance/gen_monsters.py [output]   (default: data/monsters.json)

The model, in short:
  threat(M)      health a monster of level M is built to wear down: the player's maximum health,
                 except that the hundredfold jump of maximum health at level 250 is followed by the
                 monsters only gradually, from RAMP_START to RAMP_END, so reaching 250 is a reward.
  gear(L)        for each of the nine slots the item of the highest minimum level up to 0.85 L.
  hp             the par player needs about STRIKES blows (his damage is 0.95 x attack against a
                 monster whose armour is 30 % of his attack).
  attack         each blow that lands takes threat/HITS after the par player's armour.
  exp            a par player needs FightsPerLevel(M) victories for a level.
  gold           pays the shaman for the wounds of a fight (healing after every fight, the dearest
                 way) and the shop's next set, with room to spare for the blacksmith.
Upgraded gear makes every fight easier: that is what the spare gold buys.
"""

import json
import math
import os
import random
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
DATA = os.path.join(HERE, "..", "..", "data")

MAX_LEVEL = 4000
TOP_MONSTER_LEVEL = 4025  # the window of level 4000 reaches 4025
INT32_MAX = 2**31 - 1

RAMP_START = 260
RAMP_END = 380
STRIKES = 4.5
HITS = 30.0
ARMOUR_SHARE = 0.30
HEAL_MARGIN = 1.1
GEAR_MARGIN = 1.5


def max_hp(level):
    f = 1.0 if level >= 250 else 0.1
    return (f * level * 45) ** 2


def threat(level):
    low = 20.25 * level * level
    if level < RAMP_START:
        return low
    if level >= RAMP_END:
        return 2025.0 * level * level
    t = (level - RAMP_START) / (RAMP_END - RAMP_START)
    return low * 100.0 ** t


def load_gear():
    """Attack, defence and shop price of the best base set for every level."""
    with open(os.path.join(DATA, "items.json"), encoding="utf-8") as f:
        items = json.load(f)["items"]
    gear = {}
    for level in range(1, TOP_MONSTER_LEVEL + 2):
        attack = defence = price = 0
        for slot in range(9):
            fitting = [i for i in items if i["type"] == slot and i["min_lvl"] <= level]
            if not fitting:
                continue
            best = max(fitting, key=lambda i: (i["attack"] + i["deff"], -i["price"]))
            attack += best["attack"]
            defence += best["deff"]
            price += best["price"]
        gear[level] = (attack, defence, price)
    return gear


GEAR = load_gear()


GEAR_LAG = 0.85


def gear_level(level):
    """The shop level a par player's set is from: a new tier costs more than a few fights pay, so
    he is a little behind the shop (and a new player has nothing at all)."""
    return int(GEAR_LAG * level)


def gear_attack(level):
    g = gear_level(level)
    return GEAR[g][0] if g >= 1 else 0


def gear_defence(level):
    g = gear_level(level)
    return GEAR[g][1] if g >= 1 else 0


def set_price_slope(level):
    """Gold a level the par player's set costs more, smoothed over the shop's tiers."""
    span = 40
    low = max(1, gear_level(level) - span // 2)
    high = min(TOP_MONSTER_LEVEL + 1, low + span)
    return GEAR_LAG * (GEAR[high][2] - GEAR[low][2]) / (high - low)


def exp_table(level):
    m = max(1, level // 80)
    return 200.0 * m * level ** 1.7


def fights_per_level(level):
    # A handful of rats for level 2, a couple of thousand fights a level near the top.
    return 3.0 + 20.0 * ((1.0 + level / 6.0) ** 0.7 - 1.0)


# Archetypes: multipliers of hp, attack and armour against the standard monster of a level.
ARCHETYPES = {
    "standard": (1.00, 1.00, 1.00),
    "brute": (1.50, 0.85, 0.70),
    "stalker": (0.75, 1.30, 0.90),
    "warden": (1.00, 0.90, 1.70),
    "swarm": (0.60, 1.10, 0.50),
}
BOSS = (2.20, 1.20, 1.30)


def build(level, shape, reward_bonus=1.0):
    hp_mult, attack_mult, armour_mult = shape
    attack = 5 * level + gear_attack(level)
    defence = gear_defence(level)
    armour = ARMOUR_SHARE * armour_mult * attack
    armour = min(armour, 0.70 * attack)
    blow = (attack - armour) + 0.25 * attack
    hp = STRIKES * hp_mult * 0.95 * attack
    net_hit = threat(level) / HITS
    monster_attack = attack_mult * (net_hit + defence) / 1.05
    monster_attack = min(monster_attack, INT32_MAX)

    # What the fight costs a par player: the blows he needs times what each answer takes off him.
    def cost(hp_, blow_, attack_):
        strikes = max(1.0, hp_ / blow_)
        hit = max(1.05 * attack_ - defence, 0.05 * attack_)
        return (strikes - 0.5) * hit

    standard = cost(STRIKES * 0.95 * attack, 0.95 * attack, (net_hit + defence) / 1.05)
    difficulty = cost(hp, blow, monster_attack) / standard
    reward = difficulty ** 0.8 * reward_bonus

    need = exp_table(level)
    exp = need / (1.875 * fights_per_level(level)) * reward
    # Gold: the shaman's price for the wounds of a fight and the gear of the next level spread over
    # the fights it takes.
    wounds = (STRIKES - 0.5) * net_hit * difficulty
    # Priced for a player who heals after every fight, the dearest way (the shaman's cap of 50000
    # gold a heal is what saves those who wait longer).
    heal = min(wounds, 100000.0) / 2.0
    gold = (HEAL_MARGIN * heal + GEAR_MARGIN * set_price_slope(level) / fights_per_level(level)) / 1.5
    gold *= reward_bonus
    return {
        "level": level,
        "hp": max(1, round(hp)),
        "attack": max(1, round(monster_attack)),
        "deff": round(armour),
        "exp": min(INT32_MAX, max(1, round(exp))),
        "gold": max(1, round(gold)),
    }


# Families by the level they start at; each band draws its names from its own words.
BANDS = [
    (1, ["Rat", "Cave Bat", "Bog Toad", "Carrion Crow", "Grave Beetle", "Mud Crawler", "Gutter Snake",
         "Marsh Leech", "Giant Spider", "Tunnel Worm", "Feral Cat", "Stray Dog"],
     ["Mangy", "Sewer", "Scabby", "Mire", "Cellar", "Plague", "Blind", "Rabid", "Bloated", "Hungry"]),
    (16, ["Wolf", "Boar", "Black Bear", "Warg", "Lynx", "Hill Jackal", "Tusked Swine", "Razorback",
          "Night Hound", "Marsh Adder", "Great Owl", "Cave Lion"],
     ["Grey", "Dire", "Bloodied", "Scarred", "Moonlit", "Howling", "Starving", "Old", "Pale", "Frost"]),
    (45, ["Bandit", "Cutthroat", "Brigand", "Deserter", "Poacher", "Highwayman", "Marauder", "Raider",
          "Hedge Witch", "Cultist", "Sellsword", "Footpad", "Grave Robber", "Bandit Archer"],
     ["Ragged", "Masked", "One-Eyed", "Cruel", "Drunken", "Hooded", "Branded", "Scarfaced", "Outlaw",
      "Vicious"]),
    (110, ["Ghoul", "Zombie", "Skeleton", "Barrow Wight", "Corpse Eater", "Bone Knight", "Crypt Hound",
           "Rotting Giant", "Mummy", "Grave Warden", "Plague Bearer", "Ossuary Guard"],
     ["Rotting", "Hollow", "Barrow", "Crypt", "Gaunt", "Festering", "Shambling", "Charnel", "Sunken",
      "Mouldering"]),
    (240, ["Wraith", "Banshee", "Spectre", "Shade", "Phantom", "Revenant", "Poltergeist", "Wisp",
           "Mourner", "Weeping Widow", "Lantern Ghost", "Hollow Sentinel"],
     ["Wailing", "Ashen", "Veiled", "Grieving", "Cold", "Fading", "Bitter", "Restless", "Moonless",
      "Forsaken"]),
    (520, ["Troll", "Ogre", "Hill Giant", "Stone Troll", "Bog Hag", "Ettin", "Gorger", "Cave Ogre",
           "Bridge Troll", "Mountain Brute", "Ogre Chieftain", "Troll Shaman"],
     ["Mossy", "Iron", "Hulking", "Brutish", "Gnarled", "Granite", "Twin-Headed", "Warty", "Craggy",
      "Savage"]),
    (900, ["Drake", "Wyvern", "Wyrmling", "Basilisk", "Salamander", "Fire Serpent", "Cinder Drake",
           "Storm Wyvern", "Cockatrice", "Ember Lizard", "Scaled Horror", "Dragon Spawn"],
     ["Crimson", "Smouldering", "Ember", "Venomous", "Scaled", "Molten", "Thunder", "Obsidian",
      "Burning", "Horned"]),
    (1400, ["Lich", "Necromancer", "Bone Sorcerer", "Death Priest", "Plague Lord", "Soul Binder",
            "Grave Caller", "Dread Magus", "Corpse King", "Hex Mistress", "Bone Oracle", "Doom Chanter"],
     ["Withered", "Eternal", "Deathless", "Black", "Cursed", "Pallid", "Exalted", "Whispering",
      "Blighted", "Profane"]),
    (2000, ["Demon", "Fiend", "Hellhound", "Tormentor", "Brimstone Brute", "Flesh Weaver", "Ash Fiend",
            "Horned Tyrant", "Chain Devil", "Pain Eater", "Abyssal Knight", "Hell Warden"],
     ["Infernal", "Abyssal", "Searing", "Vile", "Damned", "Sulphur", "Wrathful", "Baleful", "Scorched",
      "Hateful"]),
    (3000, ["Horror", "Abomination", "Void Maw", "Star Eater", "Dreaming Titan", "Formless One",
            "Thousand-Eyed", "Deep One", "Hunger Below", "Unbeheld", "World Worm", "Silent Choir"],
     ["Elder", "Primordial", "Nameless", "Unending", "Starless", "Boundless", "Forgotten", "Abyssal",
      "Cyclopean", "Ancient"]),
]

PLACES = ["of the Mire", "of the Barrows", "of Hollowmere", "of the Ashen Vale", "of Greywater",
          "of the Drowned Keep", "of Blackthorn", "of the Sunken Crypt", "of the Bone Fields",
          "of Duskhollow", "of the Weeping Wood", "of Cinderfall", "of the Pale Marches", "of Vornak",
          "of the Iron Pass", "of Ravenmoor", "of the Gallows Hill", "of the Red Fen", "of Thornwick",
          "of the Shattered Spire", "of the Last Gate", "of Saltgrave", "of the Howling Deep",
          "of Emberreach"]

BOSSES = [
    "Vask the Red Hand", "Captain Hollow", "Grimwald the Unburied", "The Gallows Widow", "Mother Mire",
    "Gnawbone the Rat King", "Old Ironhide", "Skarra the Ravener", "Sister Ash", "Morrow the Pale",
    "The Drowned Bride", "Ulgrath Stonegut", "Kragmaw the Glutton", "Vyrmax the Cinder Tongue",
    "Seraphine of the Black Fen", "The Bone Abbot", "Malthus the Deathless", "The Hollow Crown",
    "Orveth Soulbinder", "Queen of Rot", "Azhrak the Flayer", "The Brass Tyrant", "Lady Cinder",
    "Gharon the Chainbound", "The Weeping Colossus", "Nhal, Mouth of the Void", "The Pale Shepherd",
    "Ysolde the Starless", "The Thousandfold", "Vornak's Shadow", "The Sleeper in Salt",
    "Ebonmaw the Unending", "Ithrak the Worldworm", "The Last Choir", "Oru, Who Was Before",
    "The Crown of Teeth", "Saltmother", "The Unmade King", "Hesk the Hollow Star", "The End of Names",
]

# The family emblem of each boss, whose name says nothing of it (rows find the others' by name).
BOSS_EMBLEMS = [
    "bandit", "undead", "ghost", "giant", "toad", "rat", "beast", "bird", "sorcerer", "ghost",
    "ghost", "giant", "giant", "dragon", "sorcerer", "undead", "sorcerer", "undead", "sorcerer", "undead",
    "demon", "demon", "demon", "demon", "giant", "eldritch", "ghost", "eldritch", "eldritch", "ghost",
    "eldritch", "dragon", "serpent", "eldritch", "eldritch", "eldritch", "eldritch", "eldritch", "eldritch",
    "eldritch",
]
assert len(BOSS_EMBLEMS) == len(BOSSES)


def band_for(level):
    chosen = BANDS[0]
    for band in BANDS:
        if level >= band[0]:
            chosen = band
    return chosen


def monster_levels():
    levels = []
    level = 1
    while level <= TOP_MONSTER_LEVEL:
        levels.append(level)
        if level < 30:
            level += 1
        elif level < 200:
            level += 2
        elif level < 1000:
            level += 3
        else:
            level += 4
    if levels[-1] < TOP_MONSTER_LEVEL:
        levels.append(TOP_MONSTER_LEVEL)
    return levels


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(DATA, "monsters.json")
    rng = random.Random(20260310)
    used = set()
    pools = {}

    def name_for(band):
        start, nouns, adjectives = band
        pool = pools.get(start)
        if not pool:
            # Plain nouns first (the band's own creatures), then the two-word forms, and the long
            # ones only if a band ever needs more names than those.
            pool = [n for n in nouns if n not in used]
            short = [f"{a} {n}" for a in adjectives for n in nouns]
            short += [f"{n} {p}" for n in nouns for p in PLACES]
            long = [f"{a} {n} {p}" for a in adjectives for n in nouns for p in PLACES]
            rng.shuffle(short)
            rng.shuffle(long)
            pool = pool + short + long
            pools[start] = pool
        while pool:
            candidate = pool.pop(0)
            if candidate not in used:
                used.add(candidate)
                return candidate
        raise RuntimeError(f"band {start} ran out of names")

    shapes = list(ARCHETYPES)
    monsters = []
    boss_index = 0
    for level in monster_levels():
        band = band_for(level)
        shape = "standard" if level == 1 else shapes[rng.randrange(len(shapes))]
        entry = {"name": name_for(band)}
        entry.update(build(level, ARCHETYPES[shape]))
        monsters.append(entry)
        if level % 100 == 0 and level >= 100 and boss_index < len(BOSSES):
            # A boss every hundred levels: harder, and paid for it.
            boss = {"name": BOSSES[boss_index]}
            boss.update(build(level, BOSS, reward_bonus=1.3))
            boss["emblem"] = BOSS_EMBLEMS[boss_index]
            monsters.append(boss)
            boss_index += 1

    assert monsters[0]["name"] == "Rat"
    with open(out, "w", encoding="utf-8") as f:
        f.write('{\n  "monsters": [\n')
        lines = []
        for m in monsters:
            lines.append("    " + json.dumps(
                {k: m[k] for k in ("name", "level", "hp", "attack", "deff", "exp", "gold", "emblem") if k in m},
                ensure_ascii=False))
        f.write(",\n".join(lines))
        f.write("\n  ]\n}\n")
    print(f"{len(monsters)} monsters written to {out}")


if __name__ == "__main__":
    main()
