#!/usr/bin/env python3
"""Writes the item catalogue (data/items.json) and one picture per item plus the nine empty-slot
pictures (data/Sprites/eq/*.svg). The committed files are the source of truth; run this again only
to regenerate them after changing the tables below.

Balance: an item of minimum level m has the "tier power" P(m) = 4 + 2.5 m, and each slot takes a
fixed share of it as attack and as defence (SLOTS below). A full set that fits level L therefore
adds about 2.0 P(L) attack (the level itself gives 5 L) and 4.9 P(L) defence. Prices follow
100 + 60 m^1.7, kept to three significant figures. The Ghastly set sits at level 666 with 30 % more
of both and three times the price.
"""

import json
import math
import os
import sys

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
DATA = os.path.join(ROOT, "data")
PICTURES = os.path.join(DATA, "Sprites", "eq")

# Slot order is the ItemType order: Sword, Shield, Helmet, Armor, Gloves, Legs, Boots, Necklace, Ring.
SLOTS = [
    # (slot, attack share, defence share)
    ("sword", 1.00, 0.00),
    ("shield", 0.00, 0.90),
    ("helmet", 0.00, 0.60),
    ("armor", 0.00, 1.20),
    ("gloves", 0.25, 0.40),
    ("legs", 0.00, 0.80),
    ("boots", 0.00, 0.50),
    ("necklace", 0.35, 0.30),
    ("ring", 0.40, 0.20),
]

# Minimum level of each tier's first item; the other slots of a tier follow a little later.
TIER_LEVELS = [1, 6, 15, 30, 50, 80, 125, 190, 280, 400, 600, 900, 1337, 2000, 2900, 3800]
TOP_LEVEL = 4000

STARTERS = ["Short sword", "Wooden buckler", "Leather cap", "Padded vest", "Rag wraps", "Cloth trousers",
            "Worn sandals", "Bone charm", "Copper band"]

PREFIXES = ["Rusted", "Grave-iron", "Ashen", "Barrow", "Bloodsteel", "Wraithbone", "Nightforged", "Cinderborn",
            "Hollow king's", "Plaguebound", "Obsidian", "Dreadlord's", "Abyssal", "Eclipse", "Oblivion"]

# One noun per tier (after the starters) for each slot; the weapon's noun also picks its shape.
NOUNS = {
    "sword": ["blade", "longsword", "falchion", "war axe", "broadsword", "scimitar", "claymore", "cleaver",
              "greatsword", "reaver", "flamberge", "headsman's axe", "sabre", "fang", "greataxe"],
    "shield": ["round shield", "heater", "targe", "kite shield", "tower shield", "pavise", "bulwark", "aegis",
               "ward", "rampart", "bastion", "barrier", "carapace", "warden shield", "wall"],
    "helmet": ["coif", "sallet", "barbute", "great helm", "visored helm", "skullcap", "horned helm", "armet",
               "crown", "mask", "bascinet", "crowned helm", "visage", "halo helm", "diadem"],
    "armor": ["mail shirt", "hauberk", "brigandine", "cuirass", "scale coat", "ribcage", "plate", "harness",
              "regalia", "shroud", "carapace plate", "warplate", "mantle", "aegis plate", "raiment"],
    "gloves": ["mitts", "gauntlets", "grips", "bracers", "fists", "talons", "handguards", "claws", "hands",
               "wraps", "vambraces", "grasp", "clutches", "gauntlets", "clasps"],
    "legs": ["leggings", "chausses", "greaves", "tassets", "legplates", "shinbones", "cuisses", "legguards",
             "stride", "breeches", "poleyns", "war greaves", "leg-scales", "legwraps", "greaves"],
    "boots": ["boots", "sabatons", "treads", "marchers", "stompers", "striders", "walkers", "soles", "steps",
              "wanderers", "hooves", "ironshod", "deepwalkers", "shadowsteps", "endwalkers"],
    "necklace": ["locket", "pendant", "torc", "amulet", "talisman", "bone chain", "sigil", "emberstone",
                 "medallion", "phylactery", "heartstone", "seal", "eye", "moonstone", "reliquary"],
    "ring": ["ring", "signet", "band", "bone ring", "seal ring", "knuckle ring", "circlet", "ember ring",
             "crown ring", "rot ring", "void ring", "oath ring", "coil", "sun ring", "last ring"],
}

GHASTLY = ["Ghastly Axe", "Ghastly shield", "Ghastly helmet", "Ghastly armor", "Ghastly gloves", "Ghastly legs",
           "Ghastly boots", "Ghastly relic", "Ghastly ring"]
GHASTLY_LEVEL = 666

# Colours of each tier's metal or material: (light, mid, dark), an accent (gems, runes) and a trim.
PARCHMENT, GOLD, BLOOD, TEAL, PURPLE = "#EBE1CD", "#C4963C", "#B42828", "#2A9D8F", "#2E2236"
TIER_COLOURS = [
    ("#B58A5A", "#8A6238", "#5A3E22", "#D9C7A0", "#6B4A2B"),  # starter: wood, leather, bone
    ("#A9714A", "#7E4E2F", "#4F2F1C", "#C88A4A", "#6A4A35"),  # rusted
    ("#8C9096", "#62666C", "#3C3F44", TEAL, "#50545A"),       # grave-iron
    ("#C9C4BA", "#9A958C", "#66625B", "#7A7570", "#8E887E"),  # ashen
    ("#9C9A6A", "#6E6D46", "#45442A", TEAL, "#8A7A3E"),       # barrow bronze
    ("#C0484A", BLOOD, "#5E1414", "#F0A0A0", "#7A7E86"),      # bloodsteel
    ("#E6DCC4", "#C2B494", "#8A7C60", BLOOD, PARCHMENT),      # wraithbone
    ("#5C6478", "#3A4052", "#1E2230", "#8FB8E8", "#9AA0AE"),  # nightforged
    ("#E08A3A", "#B4561E", "#6A2A0E", "#FFD27A", "#3A2A22"),  # cinderborn
    ("#E0C070", GOLD, "#7E5A1C", BLOOD, "#F2DFA6"),           # hollow king's
    ("#9AAA5A", "#6E7C34", "#3C4618", "#D6E06A", "#5A4A2E"),  # plaguebound
    ("#7A6E8A", "#4A4058", "#1E1826", "#B07CE8", "#8A7E9A"),  # obsidian
    ("#8E2A2E", "#641A1E", "#3A0C10", GOLD, GOLD),            # dreadlord's
    ("#3AB8A8", TEAL, "#14504A", "#BFF5EC", "#2A3E5A"),       # abyssal
    ("#7A5AA6", "#54387E", PURPLE, "#F2C86A", GOLD),          # eclipse
    ("#5E4C74", "#3E3050", "#1A1222", "#6CF0E0", "#C8C0D8"),  # oblivion
]
GHASTLY_COLOURS = ("#B8E6D8", "#7FB8A8", "#3E6A66", "#D8F8EE", "#7A5A9A")
OUTLINE = "#17111C"


def power(level):
    return 4.0 + 2.5 * level


def whole(value):
    return int(math.floor(value + 0.5))


def sig3(value):
    if value < 1000:
        return whole(value)
    digits = int(math.floor(math.log10(value))) - 2
    return whole(value / 10 ** digits) * 10 ** digits


def price(level):
    return sig3(100 + 60 * level ** 1.7)


def slug(name):
    out = []
    for c in name.lower():
        if c.isalnum():
            out.append(c)
        elif c in " -" and out and out[-1] != "_":
            out.append("_")
    return "".join(out).strip("_")


def tier_levels(tier):
    start = TIER_LEVELS[tier]
    end = TIER_LEVELS[tier + 1] if tier + 1 < len(TIER_LEVELS) else TOP_LEVEL
    return [start + int((end - start) * 0.75 * slot / len(SLOTS)) for slot in range(len(SLOTS))]


def catalogue():
    items = []
    for tier in range(len(TIER_LEVELS)):
        levels = tier_levels(tier)
        for slot, (kind, attack_share, defence_share) in enumerate(SLOTS):
            if tier == 0:
                name = STARTERS[slot]
            else:
                name = PREFIXES[tier - 1] + " " + NOUNS[kind][tier - 1]
            level = levels[slot]
            items.append(entry(name, slot, level, attack_share, defence_share, 1.0, 1.0, tier))
        if TIER_LEVELS[tier] < GHASTLY_LEVEL <= (TIER_LEVELS + [TOP_LEVEL])[tier + 1]:
            for slot, (kind, attack_share, defence_share) in enumerate(SLOTS):
                items.append(entry(GHASTLY[slot], slot, GHASTLY_LEVEL, attack_share, defence_share, 1.3, 3.0, "ghastly"))
    return items


def entry(name, slot, level, attack_share, defence_share, strength, cost, tier):
    identifier = slug(name)
    return {
        "id": identifier,
        "name": name,
        "type": slot,
        "sprite": identifier,
        "attack": whole(power(level) * attack_share * strength),
        "deff": whole(power(level) * defence_share * strength),
        "level": 0,
        "price": whole(price(level) * cost),
        "min_lvl": level,
        "_tier": tier,
    }


# ---- Pictures ----

def weapon_family(name):
    lower = name.lower()
    if "axe" in lower or "cleaver" in lower:
        return "axe"
    if any(word in lower for word in ("scimitar", "falchion", "sabre", "fang")):
        return "curved"
    if any(word in lower for word in ("claymore", "greatsword", "flamberge", "reaver")):
        return "great"
    return "straight"


def gradient(light, mid, dark):
    return (f'<defs><linearGradient id="m" x1="0" y1="0" x2="1" y2="1">'
            f'<stop offset="0" stop-color="{light}"/><stop offset=".55" stop-color="{mid}"/>'
            f'<stop offset="1" stop-color="{dark}"/></linearGradient>'
            f'<radialGradient id="g"><stop offset="0" stop-color="{{glow}}" stop-opacity=".55"/>'
            f'<stop offset="1" stop-color="{{glow}}" stop-opacity="0"/></radialGradient></defs>')


def gem(x, y, r, colour):
    return (f'<path d="M{x} {y - r}L{x + r} {y}L{x} {y + r}L{x - r} {y}Z" fill="{colour}" stroke="{OUTLINE}" '
            f'stroke-width="2"/><path d="M{x} {y - r}L{x + r * 0.5} {y}L{x} {y}Z" fill="#fff" opacity=".45"/>')


def rivets(points, colour):
    return "".join(f'<circle cx="{x}" cy="{y}" r="2.6" fill="{colour}" stroke="{OUTLINE}" stroke-width="1"/>'
                   for x, y in points)


def rune(x, y, colour):
    return (f'<path d="M{x - 4} {y - 6}L{x + 4} {y + 6}M{x + 4} {y - 6}L{x - 4} {y + 6}M{x - 5} {y}H{x + 5}" '
            f'stroke="{colour}" stroke-width="2" stroke-linecap="round" fill="none"/>')


SOLID = f'fill="url(#m)" stroke="{OUTLINE}" stroke-width="3" stroke-linejoin="round"'


def sword(name, rank, accent, trim):
    family = weapon_family(name)
    grip = (f'<rect x="59" y="92" width="10" height="20" rx="3" fill="#4A2E1E" stroke="{OUTLINE}" stroke-width="3"/>'
            f'<path d="M59 98H69M59 104H69" stroke="#2A1A10" stroke-width="2"/>'
            f'<circle cx="64" cy="117" r="6" fill="{trim}" stroke="{OUTLINE}" stroke-width="3"/>')
    if family == "axe":
        head = (f'<rect x="60" y="10" width="8" height="100" rx="3" fill="#5A3A24" stroke="{OUTLINE}" stroke-width="3"/>'
                f'<path d="M68 18C92 14 108 30 108 52C96 46 82 48 68 56Z" {SOLID}/>'
                f'<path d="M60 22C46 22 38 30 36 40C44 38 52 40 60 44Z" {SOLID}/>'
                f'<path d="M74 24C90 22 100 32 102 44" stroke="#fff" stroke-opacity=".35" stroke-width="3" fill="none"/>')
        body = head + (f'<circle cx="64" cy="117" r="5" fill="{trim}" stroke="{OUTLINE}" stroke-width="3"/>')
        extra = gem(64, 36, 6, accent) if rank >= 6 else ""
        return f'<g transform="translate(64 64) scale(1.12) rotate(30) translate(-64 -64)">{body}{extra}</g>'
    if family == "curved":
        blade = (f'<path d="M60 86C52 62 54 34 70 8C76 30 78 56 70 86Z" {SOLID}/>'
                 f'<path d="M66 80C62 60 63 40 70 20" stroke="#fff" stroke-opacity=".4" stroke-width="2.5" fill="none"/>')
    elif family == "great":
        blade = (f'<path d="M64 4L76 18V86H52V18Z" {SOLID}/>'
                 f'<path d="M64 10V84" stroke="{OUTLINE}" stroke-opacity=".45" stroke-width="2"/>')
        if "flamberge" in name.lower():
            blade = (f'<path d="M64 4L76 16L72 28L77 40L72 52L77 64L72 76L76 86H52L56 76L51 64L56 52L51 40L56 28'
                     f'L52 16Z" {SOLID}/>')
    else:
        blade = (f'<path d="M64 8L72 20V86H56V20Z" {SOLID}/>'
                 f'<path d="M64 14V82" stroke="#fff" stroke-opacity=".4" stroke-width="2"/>')
    guard_width = 52 if rank >= 4 else 40
    guard = (f'<rect x="{64 - guard_width / 2}" y="84" width="{guard_width}" height="9" rx="4" fill="{trim}" '
             f'stroke="{OUTLINE}" stroke-width="3"/>')
    extra = ""
    if rank >= 3:
        extra += rune(64, 50, accent)
    if rank >= 6:
        extra += gem(64, 88, 5, accent)
    return f'<g transform="translate(64 64) scale(1.15) rotate(40) translate(-64 -64)">{blade}{guard}{grip}{extra}</g>'


def shield(name, rank, accent, trim):
    lower = name.lower()
    if "round" in lower or "targe" in lower or "buckler" in lower or "aegis" in lower:
        body = f'<circle cx="64" cy="64" r="48" {SOLID}/><circle cx="64" cy="64" r="40" fill="none" stroke="{trim}" stroke-width="4"/>'
        boss = f'<circle cx="64" cy="64" r="10" fill="{trim}" stroke="{OUTLINE}" stroke-width="3"/>'
        studs = rivets([(64, 28), (100, 64), (64, 100), (28, 64)], trim) if rank >= 2 else ""
    elif "tower" in lower or "pavise" in lower or "wall" in lower or "rampart" in lower or "bastion" in lower:
        body = (f'<path d="M30 14H98V96C98 106 82 116 64 120C46 116 30 106 30 96Z" {SOLID}/>'
                f'<path d="M38 22H90V94C90 102 78 110 64 112C50 110 38 102 38 94Z" fill="none" stroke="{trim}" stroke-width="3"/>')
        boss = f'<path d="M64 30V100M46 56H82" stroke="{trim}" stroke-width="6" stroke-linecap="round"/>'
        studs = rivets([(36, 20), (92, 20), (36, 92), (92, 92)], trim) if rank >= 2 else ""
    else:
        body = (f'<path d="M22 18H106V58C106 88 88 108 64 120C40 108 22 88 22 58Z" {SOLID}/>'
                f'<path d="M30 26H98V58C98 84 84 100 64 111C44 100 30 84 30 58Z" fill="none" stroke="{trim}" stroke-width="3"/>')
        boss = f'<path d="M64 26V108M30 52H98" stroke="{trim}" stroke-width="5"/>'
        studs = rivets([(30, 24), (98, 24)], trim) if rank >= 2 else ""
    extra = ""
    if rank >= 4:
        extra += rune(64, 84, accent)
    if rank >= 6:
        extra += gem(64, 60, 8, accent)
    return body + boss + studs + extra


def helmet(name, rank, accent, trim):
    lower = name.lower()
    horns = ""
    if rank >= 7 or "horned" in lower:
        horns = (f'<path d="M30 56C14 46 10 28 16 12C22 28 30 36 40 42Z" fill="{PARCHMENT}" stroke="{OUTLINE}" stroke-width="3"/>'
                 f'<path d="M98 56C114 46 118 28 112 12C106 28 98 36 88 42Z" fill="{PARCHMENT}" stroke="{OUTLINE}" stroke-width="3"/>')
    crown = ""
    if "crown" in lower or "diadem" in lower or "halo" in lower or rank >= 12:
        crown = (f'<path d="M40 30L46 12L56 26L64 8L72 26L82 12L88 30Z" fill="{GOLD}" stroke="{OUTLINE}" stroke-width="3"/>')
    if rank == 0:
        dome = f'<path d="M26 78C26 44 42 26 64 26C86 26 102 44 102 78Z" {SOLID}/><path d="M24 78H104" stroke="{OUTLINE}" stroke-width="6" stroke-linecap="round"/>'
        return dome + f'<path d="M40 60C44 44 54 36 64 34" stroke="#fff" stroke-opacity=".35" stroke-width="3" fill="none"/>'
    dome = (f'<path d="M28 72C28 40 44 22 64 22C84 22 100 40 100 72V108H78V80H50V108H28Z" {SOLID}/>'
            f'<path d="M40 62H88" stroke="{OUTLINE}" stroke-width="6" stroke-linecap="round"/>'
            f'<path d="M64 24V60" stroke="{trim}" stroke-width="4"/>'
            f'<path d="M40 46C44 34 52 28 60 26" stroke="#fff" stroke-opacity=".35" stroke-width="3" fill="none"/>')
    extra = rivets([(34, 90), (94, 90)], trim) if rank >= 2 else ""
    if rank >= 5:
        extra += gem(64, 40, 6, accent)
    return horns + dome + crown + extra


def armor(name, rank, accent, trim):
    body = (f'<path d="M30 24L50 16C54 28 74 28 78 16L98 24L110 54L94 60V112H34V60L18 54Z" {SOLID}/>'
            f'<path d="M50 16C54 30 74 30 78 16" fill="none" stroke="{trim}" stroke-width="4"/>'
            f'<path d="M64 34V110" stroke="{OUTLINE}" stroke-opacity=".5" stroke-width="2.5"/>'
            f'<path d="M42 40C46 34 52 32 58 32" stroke="#fff" stroke-opacity=".35" stroke-width="3" fill="none"/>')
    if rank == 0:
        body += f'<path d="M44 50H84M44 66H84M44 82H84M44 98H84" stroke="{OUTLINE}" stroke-opacity=".35" stroke-width="2"/>'
    belt = f'<rect x="34" y="88" width="60" height="9" fill="#3A2418" stroke="{OUTLINE}" stroke-width="2.5"/>'
    buckle = f'<rect x="58" y="86" width="12" height="13" rx="2" fill="{trim}" stroke="{OUTLINE}" stroke-width="2"/>'
    extra = ""
    if rank >= 2:
        extra += rivets([(40, 32), (88, 32), (40, 80), (88, 80)], trim)
    if "ribcage" in name.lower() or rank in (6,):
        extra += "".join(f'<path d="M46 {y}C54 {y + 4} 74 {y + 4} 82 {y}" stroke="{PARCHMENT}" stroke-width="3.5" fill="none"/>'
                         for y in (46, 58, 70))
    if rank >= 4:
        extra += rune(64, 62, accent)
    if rank >= 8:
        extra += gem(64, 44, 7, accent)
    return body + belt + buckle + extra


def gloves(name, rank, accent, trim):
    fingers = "".join(f'<rect x="{x}" y="{y}" width="11" height="34" rx="5.5" {SOLID}/>'
                      for x, y in ((36, 22), (49, 14), (62, 16), (75, 24)))
    palm = (f'<path d="M34 48H88V86C88 96 80 102 70 102H48C40 102 34 96 34 88Z" {SOLID}/>'
            f'<path d="M88 60C98 56 106 62 104 72L92 86" {SOLID}/>')
    cuff = (f'<path d="M38 100H86L90 122H34Z" fill="{trim}" stroke="{OUTLINE}" stroke-width="3" stroke-linejoin="round"/>')
    extra = ""
    if rank >= 2:
        extra += rivets([(42, 60), (56, 60), (70, 60), (82, 60)], trim)
    if "talon" in name.lower() or "claw" in name.lower() or rank >= 9:
        extra += "".join(f'<path d="M{x + 2} {y}L{x + 5.5} {y - 10}L{x + 9} {y}Z" fill="{PARCHMENT}" stroke="{OUTLINE}" stroke-width="2"/>'
                         for x, y in ((36, 24), (49, 16), (62, 18), (75, 26)))
    if rank >= 5:
        extra += gem(61, 80, 7, accent)
    return fingers + palm + cuff + extra


def legs(name, rank, accent, trim):
    body = (f'<path d="M34 14H94V36L88 116H70L64 54L58 116H40L34 36Z" {SOLID}/>'
            f'<rect x="32" y="12" width="64" height="12" rx="3" fill="{trim}" stroke="{OUTLINE}" stroke-width="3"/>'
            f'<path d="M44 40C46 60 48 86 48 110" stroke="#fff" stroke-opacity=".3" stroke-width="3" fill="none"/>')
    extra = ""
    if rank >= 2:
        extra += (f'<ellipse cx="49" cy="72" rx="9" ry="7" fill="{trim}" stroke="{OUTLINE}" stroke-width="2.5"/>'
                  f'<ellipse cx="79" cy="72" rx="9" ry="7" fill="{trim}" stroke="{OUTLINE}" stroke-width="2.5"/>')
    if rank >= 4:
        extra += rune(49, 96, accent) + rune(79, 96, accent)
    if rank >= 7:
        extra += gem(64, 18, 5, accent)
    return body + extra


def boots(name, rank, accent, trim):
    body = (f'<path d="M38 14H74V74L104 86C112 90 114 98 112 110H34Z" {SOLID}/>'
            f'<rect x="34" y="104" width="80" height="12" rx="3" fill="#3A2418" stroke="{OUTLINE}" stroke-width="3"/>'
            f'<rect x="36" y="12" width="40" height="12" rx="3" fill="{trim}" stroke="{OUTLINE}" stroke-width="3"/>'
            f'<path d="M46 30V90" stroke="#fff" stroke-opacity=".3" stroke-width="3"/>')
    extra = ""
    if rank >= 2:
        extra += f'<path d="M38 64H74" stroke="{trim}" stroke-width="5"/>' + rivets([(44, 64), (68, 64)], OUTLINE)
    if rank >= 5:
        extra += f'<path d="M74 80L92 74L86 90Z" fill="{trim}" stroke="{OUTLINE}" stroke-width="2.5"/>'
    if rank >= 7:
        extra += gem(56, 42, 6, accent)
    return body + extra


def necklace(name, rank, accent, trim):
    beads = "".join(f'<circle cx="{64 + 40 * math.cos(a):.1f}" cy="{30 + 42 * math.sin(a):.1f}" r="3.6" fill="{trim}" '
                    f'stroke="{OUTLINE}" stroke-width="1.5"/>'
                    for a in [math.pi * (0.08 + 0.84 * i / 13) for i in range(14)])
    if rank == 0:
        pendant = (f'<path d="M64 70C72 70 76 82 74 96C72 106 66 112 64 114C62 112 56 106 54 96C52 82 56 70 64 70Z" '
                   f'fill="{PARCHMENT}" stroke="{OUTLINE}" stroke-width="3"/>')
        return beads + pendant
    pendant = (f'<circle cx="64" cy="92" r="22" {SOLID}/>'
               f'<circle cx="64" cy="92" r="15" fill="none" stroke="{trim}" stroke-width="3"/>')
    extra = gem(64, 92, 9 if rank >= 4 else 6, accent)
    if rank >= 8:
        extra += "".join(f'<path d="M{64 + 26 * math.cos(a):.1f} {92 + 26 * math.sin(a):.1f}L{64 + 33 * math.cos(a):.1f} '
                         f'{92 + 33 * math.sin(a):.1f}" stroke="{trim}" stroke-width="3" stroke-linecap="round"/>'
                         for a in [math.pi * i / 4 for i in range(8)])
    return beads + pendant + extra


def ring(name, rank, accent, trim):
    band = (f'<circle cx="64" cy="76" r="34" fill="none" stroke="{OUTLINE}" stroke-width="16"/>'
            f'<circle cx="64" cy="76" r="34" fill="none" stroke="url(#m)" stroke-width="10"/>'
            f'<path d="M36 66C40 54 50 46 60 44" stroke="#fff" stroke-opacity=".4" stroke-width="3" fill="none"/>')
    if rank == 0:
        return band
    setting = (f'<path d="M46 40L54 26H74L82 40L64 50Z" fill="{trim}" stroke="{OUTLINE}" stroke-width="3" stroke-linejoin="round"/>')
    extra = gem(64, 32, 11 if rank >= 5 else 8, accent)
    if rank >= 9:
        extra += rune(64, 100, accent)
    return band + setting + extra


DRAW = [sword, shield, helmet, armor, gloves, legs, boots, necklace, ring]


def svg(body, glow=None):
    halo = f'<circle cx="64" cy="64" r="62" fill="url(#g)"/>' if glow else ""
    return (f'<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 128 128" width="128" height="128">'
            f'{{defs}}{halo}{body}</svg>\n')


def item_picture(item):
    tier = item["_tier"]
    if tier == "ghastly":
        light, mid, dark, accent, trim = GHASTLY_COLOURS
        rank = 10
        glow = TEAL
    else:
        light, mid, dark, accent, trim = TIER_COLOURS[tier]
        rank = tier
        glow = accent if tier >= 12 else None
    body = DRAW[item["type"]](item["name"], rank, accent, trim)
    if tier == "ghastly":
        body = f'<g opacity=".92">{body}</g>' + "".join(
            f'<circle cx="{x}" cy="{y}" r="{r}" fill="{GHASTLY_COLOURS[3]}" opacity=".6"/>'
            for x, y, r in ((18, 22, 3), (110, 30, 2.5), (104, 108, 3), (22, 100, 2)))
    defs = gradient(light, mid, dark).replace("{glow}", glow or accent)
    return svg(body, glow).replace("{defs}", defs)


def empty_picture(slot):
    body = DRAW[slot]("", 0, "#3A3344", "#3A3344")
    defs = gradient("#4A4256", "#3A3344", "#2E2236").replace("{glow}", "#000")
    return svg(f'<g opacity=".45">{body}</g>').replace("{defs}", defs).replace(OUTLINE, "#221A2A")


def main():
    items = catalogue()
    names = [item["name"] for item in items]
    if len(set(names)) != len(names):
        sys.exit("duplicate item names")
    os.makedirs(PICTURES, exist_ok=True)
    for old in os.listdir(PICTURES):
        if old.endswith(".svg"):
            os.remove(os.path.join(PICTURES, old))
    for item in items:
        with open(os.path.join(PICTURES, item["sprite"] + ".svg"), "w", encoding="utf-8") as out:
            out.write(item_picture(item))
    for slot, (kind, _, _) in enumerate(SLOTS):
        with open(os.path.join(PICTURES, "empty_" + kind + ".svg"), "w", encoding="utf-8") as out:
            out.write(empty_picture(slot))
    records = [{key: value for key, value in item.items() if not key.startswith("_")} for item in items]
    with open(os.path.join(DATA, "items.json"), "w", encoding="utf-8") as out:
        out.write('{\n  "items": [\n')
        out.write(",\n".join("    " + json.dumps(record, ensure_ascii=False) for record in records))
        out.write("\n  ]\n}\n")
    print(f"{len(records)} items, {len(records) + len(SLOTS)} pictures")


if __name__ == "__main__":
    main()
