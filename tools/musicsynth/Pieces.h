// The game's background pieces, composed as data: chords, phrases and drum grids.
#pragma once

#include <vector>

#include "Score.h"

namespace musicsynth {

// A warm minor jig in 6/8 for the tavern: paired-string lute over a harp, bass and hand drum.
Piece Tavern();
// Slow and sparse for the ruins: breathing pads over a drone, wind, far bells and a low choir.
Piece Ruins();
// Battle-ready: war drums and a Phrygian string ostinato under a horn call.
Piece Muster();

// Every piece, in the order the game plays them.
std::vector<Piece> AllPieces();

}  // namespace musicsynth
