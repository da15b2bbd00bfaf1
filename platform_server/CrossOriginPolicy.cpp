#include "platform_server/CrossOriginPolicy.h"

namespace platform_server {

CrossOriginPolicy::Headers CrossOriginPolicy::AnswerHeaders(const std::string& origin) const {
    Headers headers;
    // Caches must not hand one origin's answer to another.
    if (Enabled()) headers.emplace_back("Vary", "Origin");
    if (Allows(origin)) headers.emplace_back("Access-Control-Allow-Origin", origin);
    return headers;
}

CrossOriginPolicy::Headers CrossOriginPolicy::PreflightHeaders(const std::string& origin) const {
    Headers headers = AnswerHeaders(origin);
    if (!Allows(origin)) return headers;
    headers.emplace_back("Access-Control-Allow-Methods", "GET, HEAD, POST");
    // What the game's requests carry beyond the simple headers.
    headers.emplace_back("Access-Control-Allow-Headers", "api-key, Content-Type, Idempotency-Key");
    headers.emplace_back("Access-Control-Max-Age", "600");
    return headers;
}

}  // namespace platform_server
