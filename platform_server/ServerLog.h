#pragma once
// The server's log: one line per call on stderr. Callers never pass keys, tokens or bodies.
// Lines often carry what a client sent (a request path): control characters and bytes that are not
// UTF-8 are written as \xNN, so that a client can neither forge a line nor put raw bytes in the log.
#include <string>
#include <string_view>

namespace platform_server {

class ServerLog {
public:
    static void Info(const std::string& line);
    static void Warning(const std::string& line);
    static void Error(const std::string& line);
    static void SetQuiet(bool quiet);  // tests turn the log off
    // The line as it is written: printable UTF-8 as it is, every other byte as \xNN.
    static std::string Escape(std::string_view line);
};

}  // namespace platform_server
