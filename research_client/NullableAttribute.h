#pragma once
// The column may hold no value.
namespace Orv::Trelis {

class NullableAttribute {};

}  // namespace Orv::Trelis
