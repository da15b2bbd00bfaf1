#pragma once
// Serves the files of one folder (the browser build) at "/", so the page and the API share an
// origin. Only regular files inside the folder are answered: "." and ".." segments are refused,
// and a name that resolves (through symlinks) outside the folder is "not found". Folders are
// never listed; "/" is index.html.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace platform_server {

struct StaticFile {
    int status = 200;     // 200, or 400/404 with `message`
    std::string message;  // why the file was not served
    std::filesystem::path path;
    std::uintmax_t size = 0;
    std::string contentType;
    std::string cacheControl;  // empty: none sent
};

class StaticFileService {
public:
    // Throws ConfigError when `root` is not a readable folder.
    explicit StaticFileService(const std::filesystem::path& root);

    // `requestPath` is the decoded path of the request ("/index.js"), without the query.
    StaticFile Find(std::string_view requestPath) const;

    const std::filesystem::path& Root() const { return root; }
    // By the file name's extension; application/octet-stream when unknown.
    static std::string ContentType(const std::filesystem::path& file);

private:
    std::filesystem::path root;  // canonical
};

}  // namespace platform_server
