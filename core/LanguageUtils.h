#pragma once
// Type utilities: deep copies through the JSON form of an object (its to_json / from_json), and
// enumeration of the types the modules registered (ModuleRegistry).
#include <functional>
#include <typeindex>
#include <vector>

#include "core/ModuleType.h"
#include "engine/json/Json.h"

namespace Orv {

class LanguageUtils {
public:
    // A copy that shares nothing with `obj`. A failure of the JSON conversion reaches the caller.
    template <class T>
    static T DeepCopy(const T& obj) {
        nlohmann::json form = obj;
        return form.template get<T>();
    }

    // Calls `action` once for every registered type of every module.
    static void DoOnAllTypes(const std::function<void(const ModuleType&)>& action);

    // Every registered type, other than `parentType` itself, that derives from it directly or
    // through registered intermediate types.
    static std::vector<ModuleType> GetAllSubclassesOf(std::type_index parentType);

    template <class Parent>
    static std::vector<ModuleType> GetAllSubclassesOf() {
        return GetAllSubclassesOf(std::type_index(typeid(Parent)));
    }
};

}  // namespace Orv
