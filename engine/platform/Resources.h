#pragma once
// Packaged resources found by resource path without extension: "Orv/settings" finds
// resources/Orv/settings.json. Extensions are tried in the order .json, .csv, .txt, then the
// path as given. Paths that are absolute or contain ".." are rejected.
//
// Root: $VELMORA_RESOURCES, else <folder of the executable>/resources, else ./resources.
//
// Films are not packaged resources: they stream from their own folder, fetched only when played.
// StreamingAssetsPath: on the desktop <root>/streaming; in the browser the URL folder "streaming"
// beside the page (outside the preloaded package).
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class Resources {
public:
    static std::filesystem::path Root();
    // An empty path goes back to the default root.
    static void SetRoot(const std::filesystem::path& root);

    // The file a resource path resolves to, or nullopt when there is none.
    static std::optional<std::filesystem::path> FullPath(std::string_view resourcePath);
    static bool Exists(std::string_view resourcePath);
    static std::optional<std::string> ReadText(std::string_view resourcePath);

    static std::filesystem::path StreamingAssetsPath();
    // An empty path goes back to the default.
    static void SetStreamingAssetsPath(const std::filesystem::path& folder);
};

}  // namespace engine
