/*
 * Rebuilds the path part by part, so the result holds no empty, "." or ".." component and can be
 * appended to a root folder.
 */
#include "engine/platform/RelativePath.h"

#include <string>

namespace engine {

std::optional<std::filesystem::path> RelativePath::Parse(std::string_view text, bool allowRoot) {
    if (text.find('\0') != std::string_view::npos) return std::nullopt;
    std::filesystem::path raw{std::string(text)};
    if (raw.is_absolute() || raw.has_root_name() || raw.has_root_directory()) return std::nullopt;
    std::filesystem::path clean;
    for (const auto& part : raw) {
        // Even "a/../b", which would stay inside, is refused.
        if (part == "..") return std::nullopt;
        if (part.empty() || part == ".") continue;
        clean /= part;
    }
    if (clean.empty() && !allowRoot) return std::nullopt;
    return clean;
}

}  // namespace engine
