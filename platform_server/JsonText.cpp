#include "platform_server/JsonText.h"

#include "platform_server/RequestError.h"

#include <algorithm>

namespace platform_server {

int JsonText::Depth(std::string_view text) {
    int depth = 0;
    int deepest = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // The character after a backslash is skipped, so an escaped quote does not end the
            // string.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // "[{}]" reaches 2. Kinds of bracket are not matched up; malformed text is left to the
            // parser.
            deepest = std::max(deepest, ++depth);
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return deepest;
}

nlohmann::json JsonText::Parse(std::string_view text, const std::string& what) {
    if (Depth(text) > kMaxDepth)
        throw RequestError::BadRequest(what + " is nested more than " + std::to_string(kMaxDepth) +
                                       " levels deep");
    try {
        return nlohmann::json::parse(text.begin(), text.end());
    } catch (const nlohmann::json::parse_error& e) {
        // The parser's own text quotes the input; the position is enough to find the fault.
        throw RequestError::BadRequest(what + " is not valid JSON (error near byte " +
                                       std::to_string(e.byte) + ")");
    } catch (const nlohmann::json::exception&) {
        // A number past the range of a double (1e999) is refused as out of range, not as a syntax
        // error; it is still the sender's fault, and a 5xx would be retried for ever.
        throw RequestError::BadRequest(what + " is not valid JSON (a number is out of range)");
    }
}

std::string JsonText::Dump(const nlohmann::json& value) {
    // The indent of -1 keeps everything on one line.
    return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace platform_server
