#pragma once
// Food that is cut on the board with the knife.
#include "kitchen/food/CutState.h"

namespace Game::Scripts::V2 {

class ICutable {
public:
    virtual ~ICutable() = default;

    ::Game::Scripts::V2::CutState CutState = ::Game::Scripts::V2::CutState::Whole;

    // Finishes the cut: the cut picture, CutState::Cut, CompletedCutting.
    virtual void Cut() = 0;
};

}  // namespace Game::Scripts::V2
