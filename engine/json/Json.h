#pragma once
// Small helpers over nlohmann/json: parsing that names the document and the position of a syntax
// error, reading a JSON file, and writing compact or pretty text. Use ordered_json where member
// order is part of the format (research rows, envelopes).
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/json/JsonError.h"

namespace engine {

using json = nlohmann::json;
using ordered_json = nlohmann::ordered_json;

enum class JsonStyle { Compact, Pretty };

// Throws JsonError "<document>: line L, column C: <what went wrong>" on a syntax error.
json ParseJson(std::string_view text, std::string_view document);
ordered_json ParseOrderedJson(std::string_view text, std::string_view document);

// Like ParseJson, but answers nullopt (and the error's text in *error) instead of throwing.
std::optional<json> TryParseJson(std::string_view text, std::string_view document,
                                 std::string* error = nullptr);

// Reads and parses a file; the document name in errors is the path. A missing or unreadable file
// is a JsonError too.
json ReadJsonFile(const std::filesystem::path& path);
ordered_json ReadOrderedJsonFile(const std::filesystem::path& path);

// Pretty text is indented by two spaces. Invalid UTF-8 in strings is written as U+FFFD rather
// than throwing, so that one bad name never stops a save.
std::string WriteJson(const json& value, JsonStyle style = JsonStyle::Compact);
std::string WriteJson(const ordered_json& value, JsonStyle style = JsonStyle::Compact);

}  // namespace engine
