/*
 * Hides the overlay by deactivating the scene object it sits on.
 */
#include "kitchen/level/InGameGUI.h"

namespace Game::Scripts::V2 {

void InGameGUI::HideGUI() {
    gameObject()->SetActive(false);
}

}  // namespace Game::Scripts::V2
