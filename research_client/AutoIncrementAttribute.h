#pragma once
// The service numbers new rows in this column.
namespace Orv::Trelis {

class AutoIncrementAttribute {};

}  // namespace Orv::Trelis
