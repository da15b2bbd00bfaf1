#pragma once
// The state record the collector keeps for one tracked kitchen object: exactly one of the four
// state tables. A record changes kind only when a food item becomes a distraction (a bread slice
// that fell).
#include <variant>

#include "telemetry/DistrationState.h"
#include "telemetry/FoodState.h"
#include "telemetry/LocationState.h"
#include "telemetry/ObjectState.h"

namespace Game::Scripts::V2 {

using TrelisRecord = std::variant<Orv::Trelis::Tov::VelmoraGameDatabase_tov::FoodState,
                                  Orv::Trelis::Tov::VelmoraGameDatabase_tov::ObjectState,
                                  Orv::Trelis::Tov::VelmoraGameDatabase_tov::LocationState,
                                  Orv::Trelis::Tov::VelmoraGameDatabase_tov::DistrationState>;

// The six columns every kind of record starts with.
inline Orv::Trelis::Tov::VelmoraGameDatabase_tov::TrelisState& CommonColumns(TrelisRecord& record) {
    return std::visit(
        [](auto& row) -> Orv::Trelis::Tov::VelmoraGameDatabase_tov::TrelisState& { return row; }, record);
}

}  // namespace Game::Scripts::V2
