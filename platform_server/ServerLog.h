#pragma once
// The server's log: one line per call on stderr. Callers never pass keys, tokens or bodies.
#include <string>

namespace platform_server {

class ServerLog {
public:
    static void Info(const std::string& line);
    static void Warning(const std::string& line);
    static void Error(const std::string& line);
    static void SetQuiet(bool quiet);  // tests turn the log off
};

}  // namespace platform_server
