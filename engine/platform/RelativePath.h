#pragma once
// Paths that callers build from ids and resource names must stay inside their root folder.
// A relative path is accepted only when it is relative (no leading "/", no root name) and has no
// ".." component; "." and repeated separators are dropped.
#include <filesystem>
#include <optional>
#include <string_view>

namespace engine {

class RelativePath {
public:
    // The normalised path, or nullopt when the text could leave the root. An empty text (the root
    // itself) is accepted only when allowRoot is true.
    static std::optional<std::filesystem::path> Parse(std::string_view text, bool allowRoot = false);
};

}  // namespace engine
