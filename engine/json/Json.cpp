#include "engine/json/Json.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace engine {
namespace {

// nlohmann's messages start with "[json.exception.parse_error.101] parse error at line 1,
// column 5: "; we give the position ourselves, so keep only what went wrong.
std::string Detail(const std::string& what) {
    std::string detail = what;
    if (!detail.empty() && detail.front() == '[') {
        auto close = detail.find("] ");
        if (close != std::string::npos) detail.erase(0, close + 2);
    }
    auto column = detail.find("column ");
    auto colon = column == std::string::npos ? std::string::npos : detail.find(": ", column);
    if (detail.rfind("parse error", 0) == 0 && colon != std::string::npos) detail.erase(0, colon + 2);
    return detail;
}

// The parser reports the 1-based index of the last byte it read; turn it into line and column.
void Position(std::string_view text, std::size_t byte, int& line, int& column) {
    std::size_t offset = std::min(byte == 0 ? 0 : byte - 1, text.size());
    auto before = text.substr(0, offset);
    line = 1 + static_cast<int>(std::count(before.begin(), before.end(), '\n'));
    auto lastNewline = before.rfind('\n');
    std::size_t lineStart = lastNewline == std::string_view::npos ? 0 : lastNewline + 1;
    column = static_cast<int>(offset - lineStart) + 1;
}

template <class J>
J Parse(std::string_view text, std::string_view document) {
    try {
        return J::parse(text.begin(), text.end());
    } catch (const nlohmann::json::parse_error& e) {
        int line = 0;
        int column = 0;
        Position(text, e.byte, line, column);
        throw JsonError(std::string(document), Detail(e.what()), line, column);
    } catch (const nlohmann::json::exception& e) {
        throw JsonError(std::string(document), Detail(e.what()));
    }
}

std::string ReadAll(const std::filesystem::path& path) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec))
        throw JsonError(path.string(), std::filesystem::exists(path, ec) ? "not a file" : "file not found");
    std::ifstream in(path, std::ios::binary);
    if (!in) throw JsonError(path.string(), "cannot open the file");
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) throw JsonError(path.string(), "cannot read the file");
    return std::move(text).str();
}

template <class J>
std::string Write(const J& value, JsonStyle style) {
    int indent = style == JsonStyle::Pretty ? 2 : -1;
    return value.dump(indent, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace

json ParseJson(std::string_view text, std::string_view document) {
    return Parse<json>(text, document);
}

ordered_json ParseOrderedJson(std::string_view text, std::string_view document) {
    return Parse<ordered_json>(text, document);
}

std::optional<json> TryParseJson(std::string_view text, std::string_view document, std::string* error) {
    try {
        return Parse<json>(text, document);
    } catch (const JsonError& e) {
        if (error) *error = e.what();
        return std::nullopt;
    }
}

json ReadJsonFile(const std::filesystem::path& path) {
    return Parse<json>(ReadAll(path), path.string());
}

ordered_json ReadOrderedJsonFile(const std::filesystem::path& path) {
    return Parse<ordered_json>(ReadAll(path), path.string());
}

std::string WriteJson(const json& value, JsonStyle style) {
    return Write(value, style);
}
std::string WriteJson(const ordered_json& value, JsonStyle style) {
    return Write(value, style);
}

}  // namespace engine
