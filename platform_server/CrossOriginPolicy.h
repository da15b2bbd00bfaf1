#pragma once
// Which other origins may call the server from a browser. None by default: the browser build is
// served from the server's own origin and needs no cross-origin headers. Only a request whose
// Origin is listed gets them, and only such an origin gets an answer to its preflight.
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace platform_server {

class CrossOriginPolicy {
public:
    using Headers = std::vector<std::pair<std::string, std::string>>;

    // `origins` as ServerConfig::Validate leaves them: lower-case "scheme://host[:port]".
    explicit CrossOriginPolicy(std::set<std::string> origins) : origins(std::move(origins)) {}

    bool Enabled() const { return !origins.empty(); }
    bool Allows(const std::string& origin) const { return origins.count(origin) > 0; }

    // Headers for an ordinary answer to a request that came with `origin` (empty if not allowed).
    Headers AnswerHeaders(const std::string& origin) const;
    // Headers for the answer to an allowed origin's preflight (OPTIONS with
    // Access-Control-Request-Method).
    Headers PreflightHeaders(const std::string& origin) const;

private:
    std::set<std::string> origins;
};

}  // namespace platform_server
