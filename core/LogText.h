#pragma once
// The text form of anything handed to the levelled logging: text as it stands, numbers and
// flags in their usual form, a failure's message, JSON as compact text, and anything with an
// output operator through it.
#include <exception>
#include <ostream>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/async/Task.h"
#include "engine/json/Json.h"

namespace Orv {

template <class T>
concept StreamableToLog = requires(std::ostream& out, const T& value) {
    out << value;
};

template <class T>
std::string ToLogText(const T& value) {
    if constexpr (std::is_convertible_v<const T&, std::string_view>) {
        return std::string(std::string_view(value));
    } else if constexpr (std::is_same_v<T, bool>) {
        return value ? "true" : "false";
    } else if constexpr (std::is_same_v<T, std::exception_ptr>) {
        return engine::TaskFailures::Describe(value);
    } else if constexpr (std::is_base_of_v<std::exception, T>) {
        return value.what();
    } else if constexpr (std::is_same_v<T, nlohmann::json> || std::is_same_v<T, nlohmann::ordered_json>) {
        return engine::WriteJson(value);
    } else if constexpr (StreamableToLog<T>) {
        std::ostringstream out;
        out << value;
        return out.str();
    } else {
        static_assert(StreamableToLog<T>, "this value has no text form for the log");
        return {};
    }
}

}  // namespace Orv
