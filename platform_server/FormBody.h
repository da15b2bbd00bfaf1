#pragma once
// application/x-www-form-urlencoded bodies: "a=1&b=x%20y", '+' for space, fields kept in order.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform_server {

class FormBody {
public:
    using Fields = std::vector<std::pair<std::string, std::string>>;

    // Throws RequestError for a broken %-escape or a name or value that is not UTF-8.
    static Fields Parse(std::string_view body);
    static std::string Decode(std::string_view text);  // throws RequestError
    static bool IsValidUtf8(std::string_view text);
};

}  // namespace platform_server
