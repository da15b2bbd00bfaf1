#pragma once
// The point of a station the camera looks at; the navigation bar says which station is in focus.
#include "engine/scene/Component.h"

namespace Game::Scripts::V2 {

class FocusPoint : public engine::Component {
public:
    bool stationFocusedOn = false;

    bool IsStationInFocus() const { return stationFocusedOn; }
    void FocusOnStation(bool focused) { stationFocusedOn = focused; }

    void Fields(engine::FieldVisitor& visitor) override;
};

}  // namespace Game::Scripts::V2
