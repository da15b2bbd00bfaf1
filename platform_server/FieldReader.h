#pragma once
// Typed reading of the members of a request object, with answers that name the field at fault.
// Form fields arrive as texts, so numbers and truth values are also taken in their text forms
// ("12", "1.5" or "1,5", "True"); JSON members may use either form.
#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform_server {

class FieldReader {
public:
    // `prefix` goes before every field name in messages ("list[2].").
    FieldReader(const nlohmann::json& object, std::string prefix = "");

    std::string RequiredText(std::string_view name) const;
    std::optional<std::string> OptionalText(std::string_view name) const;  // absent or null: none
    std::int64_t RequiredInteger(std::string_view name) const;
    std::optional<std::int64_t> OptionalInteger(std::string_view name) const;  // "" counts as absent
    std::optional<double> OptionalNumber(std::string_view name) const;
    std::optional<bool> OptionalBool(std::string_view name) const;
    // A JSON object, or a text holding the JSON of one.
    nlohmann::json RequiredObject(std::string_view name) const;
    std::optional<nlohmann::json> OptionalObject(std::string_view name) const;  // "" counts as absent

    std::string Label(std::string_view name) const;  // "\"list[2].data\""

private:
    const nlohmann::json* Find(std::string_view name) const;

    const nlohmann::json& object;
    std::string prefix;
};

}  // namespace platform_server
