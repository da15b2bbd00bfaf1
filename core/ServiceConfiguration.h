#pragma once
// Where the game's services are and the keys it sends them, read once at start:
//
//   1. the service hosts of the core settings asset ("Orv/settings", member "services");
//   2. the environment: VELMORA_PLATFORM_URL points every service at one server, and
//      VELMORA_API_KEY / VELMORA_POINTS_API_KEY give the two access keys;
//   3. the platform address the game was started with (--platform URL on the desktop, the page's
//      origin in the browser) does the same as VELMORA_PLATFORM_URL and wins over it.
//
// Pointing everything at one server U gives: API and website roots U, game-data and research-data
// roots U + "/api/", new research-data root U + "/trelis/".
//
// Keys are never read from the command line (other users of the machine can see it) and never
// written to the log: the log says only whether each key is set.
//
// The app calls Configure at start; anything that asks for a root first configures from the
// settings and the process environment alone.
#include <functional>
#include <optional>
#include <string>

#include "core/ServiceHosts.h"
#include "core/WebService.h"

namespace Orv {

// The five roots of one environment, as the clients use them.
struct ServiceRoots {
    std::string apiRoot;           // no trailing slash
    std::string websiteRoot;       // no trailing slash
    std::string gameDataApiRoot;   // ends in "/api/"
    std::string trelisApiRoot;     // ends in "/api/"
    std::string trelisApiRootNew;  // the API root followed by "/trelis/"
};

class ServiceConfiguration {
public:
    using EnvironmentLookup = std::function<std::optional<std::string>(const std::string& name)>;

    // Reads the settings, then the environment, then `platform`. Throws std::invalid_argument
    // naming --platform for an address that is not a plain http(s) base URL.
    static void Configure(const std::optional<std::string>& platform,
                          const EnvironmentLookup& environment = ProcessEnvironment);

    static const ServiceRoots& RootsFor(WebService::Environment environment);
    static const ServiceHosts& Hosts();
    // The general key (every form request except the points service's, and every JSON post)
    // and the points key. Empty when not configured.
    static const std::string& ApiKey();
    static const std::string& PointsApiKey();

    static std::optional<std::string> ProcessEnvironment(const std::string& name);

    // "scheme://host[:port]" without a trailing slash, or nullopt for anything else (paths,
    // queries, spaces, other schemes).
    static std::optional<std::string> NormaliseBaseUrl(const std::string& url);

    // Forgets the configuration; the next question configures again (tests).
    static void Reset();
};

}  // namespace Orv
