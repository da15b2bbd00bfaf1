#pragma once
// Marker: an object that can be saved with the data manager's buffered save.
namespace Orv::DataCollection {

class Writable {};

}  // namespace Orv::DataCollection
