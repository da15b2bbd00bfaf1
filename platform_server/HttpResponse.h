#pragma once
// One answer for the front end to write: status, headers, and a body in memory or a file streamed
// from disk. The front end adds Content-Length and Connection itself.
#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace platform_server {

struct HttpResponse {
    int status = 200;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    std::filesystem::path file;  // when set, the body is this file's first fileSize bytes
    std::uint64_t fileSize = 0;
    bool close = false;  // close the connection after this answer

    // Replaces a header of the same name (case-insensitive) or adds it.
    void Set(const std::string& name, std::string value);
    std::string Get(const std::string& name) const;  // "" when absent
    std::uint64_t BodySize() const { return file.empty() ? body.size() : fileSize; }

    // "HTTP/1.1 200 OK\r\n...\r\n\r\n" with Content-Length, and Connection/Keep-Alive as `keepAlive`.
    std::string Head(bool keepAlive, int keepAliveSeconds) const;
    static const char* Reason(int status);
};

}  // namespace platform_server
