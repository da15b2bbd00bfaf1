#pragma once
// Options of a buffered save; they travel with each item as "overwrite_existing".
namespace Orv::DataCollection {

struct SaveOptions {
    bool overwriteExisting = false;
};

}  // namespace Orv::DataCollection
