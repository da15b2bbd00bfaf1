#pragma once
// Keeps secrets out of the log. Passwords, tokens and keys are written as "****": mask a single
// value with Mask, or copy a form body or a JSON document with every sensitive member masked
// before logging it.
#include <string>
#include <string_view>

#include "engine/json/Json.h"

namespace Orv {

class CredentialMask {
public:
    static constexpr std::string_view kMask = "****";

    static std::string Mask(std::string_view /*secret*/) { return std::string(kMask); }

    // True for names that carry secrets: passwords, tokens, keys, secrets, authorization headers
    // and cookies ("password", "sessionToken", "session_token", "mturkToken", "api-key", ...), and
    // for the details of a player's profile ("first_name", "city", "birth_year", "gender", ...).
    static bool IsSensitiveName(std::string_view name);

    // A copy of a text-to-text map (form fields, headers) with sensitive values masked.
    template <class Map>
    static Map MaskFields(Map fields) {
        for (auto& [name, value] : fields)
            if (IsSensitiveName(name)) value = std::string(kMask);
        return fields;
    }

    // A copy of a JSON document with the values of sensitive members masked, at any depth.
    template <class BasicJson>
    static BasicJson MaskJson(BasicJson document) {
        MaskInPlace(document);
        return document;
    }

private:
    template <class BasicJson>
    static void MaskInPlace(BasicJson& node) {
        if (node.is_object()) {
            for (auto it = node.begin(); it != node.end(); ++it) {
                if (IsSensitiveName(it.key()) && !it.value().is_null())
                    it.value() = std::string(kMask);
                else
                    MaskInPlace(it.value());
            }
        } else if (node.is_array()) {
            for (auto& element : node) MaskInPlace(element);
        }
    }
};

}  // namespace Orv
