#pragma once
// Reading one member of a JSON object into a field: a missing member leaves the field as it is
// (the asset's default), a value of the wrong type is a JsonError naming the member.
#include <string>
#include <string_view>

#include "engine/json/Json.h"

namespace Orv {

template <class BasicJson, class T>
void ReadJsonMember(const BasicJson& object, std::string_view name, T& field) {
    if (!object.is_object())
        throw engine::JsonError("", "expected an object, found " + std::string(object.type_name()));
    auto it = object.find(name);
    if (it == object.end()) return;
    try {
        field = it->template get<T>();
    } catch (const engine::JsonError& e) {
        throw engine::JsonError("", "\"" + std::string(name) + "\": " + e.Detail());
    } catch (const nlohmann::json::exception& e) {
        std::string detail = e.what();
        // "[json.exception.type_error.302] type must be string, but is number" → keep what went wrong.
        if (auto close = detail.find("] ");
            !detail.empty() && detail.front() == '[' && close != std::string::npos)
            detail.erase(0, close + 2);
        throw engine::JsonError("", "\"" + std::string(name) + "\": " + detail);
    }
}

}  // namespace Orv
