#pragma once
// The server's time stamps of stored records: ISO 8601 in UTC with milliseconds.
#include <string>

namespace platform_server {

// Now, e.g. "2027-01-02T09:22:01.663Z".
std::string UtcNowIso();

}  // namespace platform_server
