#pragma once
// How far a cuttable food has been cut. The finished state has the smaller number: the values are
// stored with research rows, so they keep their numbers.
#include "engine/json/EnumNames.h"

namespace Game::Scripts::V2 {

enum class CutState { Whole = 0, Cut = 1, SemiCut = 2 };

ENGINE_ENUM_NAMES(CutState, {CutState::Whole, "Whole"}, {CutState::Cut, "Cut"},
                  {CutState::SemiCut, "SemiCut"})

}  // namespace Game::Scripts::V2
