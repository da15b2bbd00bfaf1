/*
 * Gives services one way to read headers and body fields, whatever form the body was sent in.
 */
#include "platform_server/ServiceRequest.h"

#include "platform_server/RequestError.h"

#include <cctype>

namespace platform_server {

std::optional<std::string> ServiceRequest::Header(std::string_view name) const {
    for (const auto& [key, value] : headers) {
        // Equal lengths are needed before the loop, which indexes both names by the same position.
        if (key.size() != name.size()) continue;
        bool same = true;
        for (std::size_t i = 0; i < key.size() && same; ++i)
            same = std::tolower(static_cast<unsigned char>(key[i])) ==
                   std::tolower(static_cast<unsigned char>(name[i]));
        if (same) return value;
    }
    return std::nullopt;
}

nlohmann::json ServiceRequest::FieldsAsObject() const {
    switch (bodyKind) {
        case BodyKind::Empty:
            return nlohmann::json::object();
        case BodyKind::Json:
            // Arrays, plain values and null are refused here, so callers can look up members
            // without checking the type.
            if (!json.is_object()) throw RequestError::BadRequest("the JSON body must be an object");
            return json;
        case BodyKind::Form: {
            nlohmann::json object = nlohmann::json::object();
            for (const auto& [name, value] : form) {
                // Checked before the assignment, which would otherwise silently replace the first
                // value with the second.
                if (object.contains(name))
                    throw RequestError::BadRequest("the form field \"" + name + "\" is given more than once");
                object[name] = value;
            }
            return object;
        }
    }
    // Only for a value outside the enumerators; the cases above all return or throw.
    return nlohmann::json::object();
}

}  // namespace platform_server
