#pragma once
// Marker: an object that can be read back as a game-data document.
namespace Orv::DataCollection {

class Readable {};

}  // namespace Orv::DataCollection
