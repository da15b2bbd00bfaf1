/*
 * Finds resource files by trying a fixed list of extensions under a root folder, and reads them as
 * text. Root and streaming folder each have a process-wide override; Exists and ReadText both
 * resolve through FullPath, so they agree on which file a path means.
 */
#include "engine/platform/Resources.h"

#include <cstdlib>
#include <system_error>

#include "engine/platform/AtomicFile.h"
#include "engine/platform/Log.h"
#include "engine/platform/RelativePath.h"

namespace engine {
namespace {

std::optional<std::filesystem::path>& RootOverride() {
    static std::optional<std::filesystem::path> root;
    return root;
}

std::optional<std::filesystem::path>& StreamingOverride() {
    static std::optional<std::filesystem::path> folder;
    return folder;
}

std::filesystem::path DefaultRoot() {
    // An empty variable counts as unset.
    if (const char* env = std::getenv("VELMORA_RESOURCES"); env && *env) return env;
    std::error_code ec;
#ifndef __EMSCRIPTEN__
    // Looks beside the executable, so the working directory does not matter. A failed read sets
    // `ec` instead of throwing and falls through to the relative folder.
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        auto next = exe.parent_path() / "resources";
        if (std::filesystem::is_directory(next, ec)) return next;
    }
#endif
    return std::filesystem::path("resources");
}

}  // namespace

std::filesystem::path Resources::Root() {
    auto& root = RootOverride();
    // The default is stored on first use; a later change of the environment counts only after
    // SetRoot with an empty path.
    if (!root) root = DefaultRoot();
    return *root;
}

void Resources::SetRoot(const std::filesystem::path& root) {
    if (root.empty())
        RootOverride().reset();
    else
        RootOverride() = root;
}

std::optional<std::filesystem::path> Resources::FullPath(std::string_view resourcePath) {
    auto relative = RelativePath::Parse(resourcePath);
    if (!relative) {
        Log::Error("Resources: rejected the resource path \"" + std::string(resourcePath) +
                   "\": it must be a relative path inside the resources folder");
        return std::nullopt;
    }
    auto base = Root() / *relative;
    std::error_code ec;
    for (const char* extension : {".json", ".csv", ".txt", ""}) {
        auto candidate = base;
        // Appends rather than replaces: "Orv/settings.v2" is tried as "Orv/settings.v2.json"
        // first.
        candidate += extension;
        if (std::filesystem::is_regular_file(candidate, ec)) return candidate;
    }
    return std::nullopt;
}

std::filesystem::path Resources::StreamingAssetsPath() {
    if (auto& folder = StreamingOverride()) return *folder;
#ifdef __EMSCRIPTEN__
    return std::filesystem::path("streaming");
#else
    // Follows SetRoot as long as no streaming folder was set.
    return Root() / "streaming";
#endif
}

void Resources::SetStreamingAssetsPath(const std::filesystem::path& folder) {
    if (folder.empty())
        StreamingOverride().reset();
    else
        StreamingOverride() = folder;
}

bool Resources::Exists(std::string_view resourcePath) {
    return FullPath(resourcePath).has_value();
}

std::optional<std::string> Resources::ReadText(std::string_view resourcePath) {
    auto path = FullPath(resourcePath);
    if (!path) return std::nullopt;
    std::string error;
    auto text = AtomicFile::Read(*path, &error);
    // Only a file that was found but could not be read is logged here; a missing one just gives
    // nullopt.
    if (!text) Log::Error("Resources: cannot read " + path->string() + ": " + error);
    return text;
}

}  // namespace engine
