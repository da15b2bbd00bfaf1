#pragma once
// Parsing JSON that came from a request. Nesting is capped before parsing: the parser copes with any
// depth, but writing or comparing a value recurses once per level and a crafted body could exhaust
// the stack of the thread serving it.
#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

namespace platform_server {

class JsonText {
public:
    static constexpr int kMaxDepth = 64;

    // Throws RequestError naming `what` ("the body", "\"data\"") when the text is not JSON.
    static nlohmann::json Parse(std::string_view text, const std::string& what);
    // The deepest nesting of arrays and objects, strings skipped.
    static int Depth(std::string_view text);
    // Compact JSON; invalid UTF-8 (which parsed input never has) is replaced rather than thrown on.
    static std::string Dump(const nlohmann::json& value);
};

}  // namespace platform_server
