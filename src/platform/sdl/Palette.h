// The game's one palette: deep purple-black grounds, parchment text, gold accents, blood red for
// health and teal for energy. Layouts pick their own colours from it; the renderer's defaults use it.
#pragma once

#include "engine/widgets/Geometry.h"

namespace vornak::sdl::palette {

using engine::Color;

// Grounds, darkest first: the bars around the canvas, the scene, a page, a panel, a control.
inline constexpr Color kLetterbox{5, 3, 7, 255};          // #050307
inline constexpr Color kNight{11, 7, 13, 255};            // #0B070D
inline constexpr Color kPage{20, 14, 24, 255};            // #140E18
inline constexpr Color kPanel{34, 24, 40, 255};           // #221828
inline constexpr Color kControl{58, 42, 68, 255};         // #3A2A44
inline constexpr Color kControlPressed{85, 61, 99, 255};  // #553D63
inline constexpr Color kTrack{18, 12, 20, 255};           // #120C14

// Text.
inline constexpr Color kParchment{235, 225, 205, 255};  // #EBE1CD
inline constexpr Color kAsh{168, 155, 168, 255};        // #A89BA8, secondary text and placeholders

// Accents.
inline constexpr Color kGold{196, 150, 60, 255};     // #C4963C
inline constexpr Color kGoldDeep{107, 78, 30, 255};  // #6B4E1E
inline constexpr Color kBlood{180, 40, 40, 255};     // #B42828, health
inline constexpr Color kBloodDeep{90, 30, 34, 255};  // #5A1E22, destructive buttons
inline constexpr Color kEnergy{42, 157, 143, 255};   // #2A9D8F, energy
inline constexpr Color kToggleOff{70, 60, 66, 255};  // #463C42

// A picture that could not be loaded: impossible to miss on purpose.
inline constexpr Color kMissing{255, 0, 255, 255};  // #FF00FF

}  // namespace vornak::sdl::palette
