/*
 * Turns a pointer press into a RadioClickedEvent on the shared event manager; the pointer data
 * goes unused.
 */
#include "kitchen/audio/Radio.h"

#include "telemetry/MenuEvents.h"
#include "telemetry/QEventManager.h"

namespace Game::Scripts::V2 {

void Radio::OnPointerDown(engine::PointerEventData&) {
    QEventManager::instance().Raise(RadioClickedEvent{});
}

}  // namespace Game::Scripts::V2
