#pragma once
// Marker: an object that can be saved with the buffered save and read back as a game-data document.
#include "research_client/Readable.h"
#include "research_client/Writable.h"

namespace Orv::DataCollection {

class ReadWritable : public Writable, public Readable {};

}  // namespace Orv::DataCollection
