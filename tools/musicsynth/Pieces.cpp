/*
 * Builds the list of pieces that main checks names against and renders.
 */
#include "Pieces.h"

namespace musicsynth {

std::vector<Piece> AllPieces() { return {Tavern(), Ruins(), Muster()}; }

}  // namespace musicsynth
