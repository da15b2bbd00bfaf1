#pragma once
// A request as the services see it, free of the HTTP library: the path below the API root, the
// headers, and the body already read as JSON or as form fields.
#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform_server {

struct ServiceRequest {
    enum class BodyKind { Empty, Json, Form };

    std::string method;
    std::string path;  // below the API root, e.g. "/trelis/save"
    std::vector<std::pair<std::string, std::string>> headers;
    BodyKind bodyKind = BodyKind::Empty;
    nlohmann::json json;                                    // BodyKind::Json
    std::vector<std::pair<std::string, std::string>> form;  // BodyKind::Form, in the order sent
    std::string query;                                      // after '?', as sent
    std::string peer;                                       // the client's address
    std::size_t bodyBytes = 0;                              // the body's length as sent

    // Case-insensitive; the first of several.
    std::optional<std::string> Header(std::string_view name) const;
    // The body as one JSON object: the JSON body itself, or the form fields as texts. Throws a
    // RequestError for a JSON body that is not an object or a form that repeats a field.
    nlohmann::json FieldsAsObject() const;
};

struct ServiceAnswer {
    int status = 200;
    nlohmann::ordered_json body;
    bool closeConnection = false;
    // A page instead of JSON: sent as it is with this Content-Type.
    std::string contentType;
    std::string text;
    // Further headers of the answer (a page's cookie and security headers).
    std::vector<std::pair<std::string, std::string>> headers;
};

}  // namespace platform_server
