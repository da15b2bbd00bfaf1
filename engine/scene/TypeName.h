#pragma once
// The bare name of a C++ type ("Orv::DataManager" → "DataManager"), used where an object is named
// after its type.
#include <string>
#include <typeinfo>

namespace engine {

std::string ShortTypeName(const std::type_info& type);

template <class T>
std::string ShortTypeName() {
    return ShortTypeName(typeid(T));
}

}  // namespace engine
