/*
 * Turns a request path into a regular file below one folder, with its size and headers, without
 * reading its content. Find first checks the path as text, segment by segment, then resolves it on
 * disk and compares the result with the root. That comparison needs the canonical root stored by
 * the constructor. Refusals are returned as a StaticFile with status 400 or 404, not thrown.
 */
#include "platform_server/StaticFileService.h"

#include "platform_server/ServerConfig.h"

#include <algorithm>
#include <cctype>
#include <map>

namespace platform_server {

namespace {

StaticFile Refused(int status, std::string message) {
    StaticFile file;
    file.status = status;
    file.message = std::move(message);
    return file;
}

// Compares whole path components, so /srv/web contains /srv/web/a.js but not /srv/web2/a.js, which
// a string prefix test would accept.
bool IsInside(const std::filesystem::path& root, const std::filesystem::path& candidate) {
    auto [rootEnd, candidateEnd] =
        std::mismatch(root.begin(), root.end(), candidate.begin(), candidate.end());
    return rootEnd == root.end();
}

}  // namespace

StaticFileService::StaticFileService(const std::filesystem::path& folder) {
    std::error_code error;
    root = std::filesystem::canonical(folder, error);
    if (error || !std::filesystem::is_directory(root, error))
        throw ConfigError("web_root " + folder.string() + " is not a folder");
}

std::string StaticFileService::ContentType(const std::filesystem::path& file) {
    static const std::map<std::string, std::string> kTypes = {
        {".html", "text/html; charset=utf-8"},
        {".htm", "text/html; charset=utf-8"},
        {".js", "text/javascript"},
        {".mjs", "text/javascript"},
        {".wasm", "application/wasm"},
        {".data", "application/octet-stream"},
        {".json", "application/json"},
        {".css", "text/css"},
        {".png", "image/png"},
        {".svg", "image/svg+xml"},
        {".ttf", "font/ttf"},
        {".ico", "image/x-icon"},
        {".txt", "text/plain; charset=utf-8"},
    };
    std::string extension = file.extension().string();
    // Lower case lets "A.PNG" match ".png". The unsigned char parameter matters because tolower is
    // undefined for negative values.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    auto found = kTypes.find(extension);
    return found == kTypes.end() ? "application/octet-stream" : found->second;
}

StaticFile StaticFileService::Find(std::string_view requestPath) const {
    // The HTTP library has already decoded %xx, so "%2e%2e" arrives here as "..".
    if (requestPath.empty() || requestPath.front() != '/')
        return Refused(400, "the path must start with '/'");
    // A backslash separates folders on Windows, so it could hide ".." inside one segment; a zero
    // byte would end the path early in system calls.
    if (requestPath.find('\0') != std::string_view::npos || requestPath.find('\\') != std::string_view::npos)
        return Refused(400, "the path holds a character that is not allowed");

    std::filesystem::path relative;
    std::size_t start = 0;
    // Empty segments are skipped, so "/js//app.js" becomes js/app.js and "/" leaves the path
    // empty.
    while (start < requestPath.size()) {
        std::size_t end = requestPath.find('/', start);
        if (end == std::string_view::npos) end = requestPath.size();
        const std::string_view segment = requestPath.substr(start, end - start);
        start = end + 1;
        if (segment.empty()) continue;
        if (segment == "." || segment == "..") return Refused(400, "the path must not leave the web root");
        relative /= std::string(segment);
    }
    if (relative.empty()) relative = "index.html";

    std::error_code error;
    // canonical follows symlinks and fails for a missing file, so IsInside judges the real target.
    const std::filesystem::path resolved = std::filesystem::canonical(root / relative, error);
    if (error || !IsInside(root, resolved)) return Refused(404, "not found");
    if (!std::filesystem::is_regular_file(resolved, error)) return Refused(404, "not found");

    StaticFile file;
    file.path = resolved;
    file.size = std::filesystem::file_size(resolved, error);
    if (error) return Refused(404, "not found");
    // Uses the requested name, so a symlink's own extension decides the type.
    file.contentType = ContentType(relative);
    // The page names its scripts without a version, so it must be checked on every load for a
    // rebuild to reach the browser.
    if (relative == "index.html") file.cacheControl = "no-cache";
    return file;
}

}  // namespace platform_server
