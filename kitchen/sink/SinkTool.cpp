/*
 * Sorts a movable object into a tool kind by trying runtime casts one after another.
 */
#include "kitchen/sink/SinkTool.h"

#include "kitchen/hand/CuttingBoard.h"
#include "kitchen/hand/Knife.h"
#include "kitchen/stations/Pan.h"
#include "kitchen/stations/Plate.h"

namespace Game::Scripts::V2 {

// Null and objects of other types both give None. A class derived from one of these four counts as
// its base kind.
SinkTool SinkToolOf(const MoveAbleObject* mo) {
    if (!mo) return SinkTool::None;
    if (dynamic_cast<const Pan*>(mo)) return SinkTool::Pan;
    if (dynamic_cast<const Plate*>(mo)) return SinkTool::Plate;
    if (dynamic_cast<const Knife*>(mo)) return SinkTool::Knife;
    if (dynamic_cast<const CuttingBoard*>(mo)) return SinkTool::CuttingBoard;
    return SinkTool::None;
}

}  // namespace Game::Scripts::V2
