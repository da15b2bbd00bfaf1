#pragma once
// One complete HTTP request as the front end read it: the head parsed, the body whole.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform_server {

struct HttpRequest {
    std::string method;    // as sent: "GET", "POST", ...
    std::string target;    // as sent: "/trelis/save?x=1"
    std::string path;      // the target's path, percent-decoded once: "/trelis/save"
    std::string query;     // after '?', as sent
    int minorVersion = 1;  // HTTP/1.<minorVersion>
    std::vector<std::pair<std::string, std::string>> headers;  // in the order sent
    std::string body;
    std::string peer;  // the client's address, for the log

    // Case-insensitive; the first of several.
    std::optional<std::string> Header(std::string_view name) const;
    std::string HeaderOr(std::string_view name, std::string fallback = "") const;
    bool Has(std::string_view name) const { return Header(name).has_value(); }
    // HTTP/1.1 keeps the connection unless "Connection: close"; HTTP/1.0 only with "keep-alive".
    bool KeepAlive() const;
};

}  // namespace platform_server
