/*
 * Turns a click into an event without data, so EndSceneCanvas alone decides which page follows.
 */
#include "kitchen/results/EndScreenbackgound.h"

#include "telemetry/GameEvents.h"
#include "telemetry/QEventManager.h"

namespace Game::Scripts::V2 {

void EndScreenbackgound::OnPointerClick(engine::PointerEventData&) {
    QEventManager::instance().Raise(EndScreenBackgroundClick{});
}

}  // namespace Game::Scripts::V2
