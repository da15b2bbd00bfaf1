#pragma once
// The knife: recognised by its type when a food is held down. Cutting raw food marks its contact
// flags; cutting contaminated chicken contaminates it; washing with detergent cleans it.
#include "kitchen/hand/IContaminable.h"
#include "kitchen/hand/IifsaContaminable.h"
#include "kitchen/hand/MoveAbleObject.h"

namespace Game::Scripts::V2 {

class Knife : public MoveAbleObject, public IContaminable, public IifsaContaminable {};

}  // namespace Game::Scripts::V2
