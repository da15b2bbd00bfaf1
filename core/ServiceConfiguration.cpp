/*
 * Works out once per process where the platform's services live and which API keys go with them,
 * then answers from that result. Configure starts from the hosts in the core settings, lets the
 * environment lookup and then the platform argument replace them, derives the roots of the three
 * environments and stores everything in State(). The getters go through Configured(), which runs
 * Configure first if nobody has. They return references into that shared state, so a later
 * Configure or Reset changes what an earlier reference shows.
 */
#include "core/ServiceConfiguration.h"

#include <cctype>
#include <cstdlib>
#include <stdexcept>

#include "core/Core.h"

namespace Orv {
namespace {

struct Configuration {
    // False until Configure has succeeded; Reset clears it again, so the next getter configures
    // afresh.
    bool configured = false;
    ServiceHosts hosts;
    ServiceRoots production;
    ServiceRoots staging;
    ServiceRoots development;
    std::string apiKey;
    std::string pointsApiKey;
};

Configuration& State() {
    static Configuration state;
    return state;
}

std::string WithoutTrailingSlash(std::string url) {
    while (!url.empty() && url.back() == '/') url.pop_back();
    return url;
}

ServiceRoots MakeRoots(const std::string& api, const std::string& website, const std::string& gameData,
                       const std::string& trelis) {
    ServiceRoots r;
    r.apiRoot = WithoutTrailingSlash(api);
    r.websiteRoot = WithoutTrailingSlash(website);
    r.gameDataApiRoot = WithoutTrailingSlash(gameData) + "/api/";
    r.trelisApiRoot = WithoutTrailingSlash(trelis) + "/api/";
    r.trelisApiRootNew = r.apiRoot + "/trelis/";
    return r;
}

void BuildRoots(Configuration& c) {
    const auto& h = c.hosts;
    c.production = MakeRoots(h.apiProduction, h.websiteProduction, h.gameDataProduction, h.trelisProduction);
    c.staging = MakeRoots(h.apiStaging, h.websiteStaging, h.gameDataStaging, h.trelisStaging);
    // Development has its own API and game-data servers and shares the rest with staging.
    c.development = MakeRoots(h.apiDevelopment, h.websiteStaging, h.gameDataDevelopment, h.trelisStaging);
}

// Puts all services at one address; source names the setting at fault in the error text.
ServiceHosts PlatformHosts(const std::string& url, const std::string& source) {
    auto base = ServiceConfiguration::NormaliseBaseUrl(url);
    if (!base)
        throw std::invalid_argument(source +
                                    ": expected an http:// or https:// address such as "
                                    "http://127.0.0.1:5000, got \"" +
                                    url + "\"");
    return ServiceHosts::AllAt(*base);
}

// If Configure throws here, the flag stays false and the next getter tries again.
Configuration& Configured() {
    auto& c = State();
    if (!c.configured) ServiceConfiguration::Configure(std::nullopt);
    return c;
}

}  // namespace

void ServiceConfiguration::Configure(const std::optional<std::string>& platform,
                                     const EnvironmentLookup& environment) {
    // Built aside and moved into State() only when complete, so a refused address leaves the
    // previous configuration in force.
    Configuration next;
    next.hosts = Core::settings().services;

    if (environment) {
        // An empty variable counts as unset, whereas an empty platform argument below is refused.
        // A malformed variable throws even when platform would have replaced it.
        if (auto url = environment("VELMORA_PLATFORM_URL"); url && !url->empty())
            next.hosts = PlatformHosts(*url, "VELMORA_PLATFORM_URL");
        if (auto key = environment("VELMORA_API_KEY")) next.apiKey = *key;
        if (auto key = environment("VELMORA_POINTS_API_KEY")) next.pointsApiKey = *key;
    }

    if (platform) next.hosts = PlatformHosts(*platform, "--platform");

    BuildRoots(next);
    next.configured = true;
    State() = std::move(next);

    const auto& c = State();
    Core::Debug::Log("Services: API root " + c.production.apiRoot + ", game data " +
                     c.production.gameDataApiRoot + ", research data " + c.production.trelisApiRootNew);
    // The log tells only whether each key is set, not its text.
    Core::Debug::Log(std::string("Services: general API key ") + (c.apiKey.empty() ? "not set" : "set") +
                     ", points API key " + (c.pointsApiKey.empty() ? "not set" : "set"));
}

const ServiceRoots& ServiceConfiguration::RootsFor(WebService::Environment environment) {
    auto& c = Configured();
    switch (environment) {
        case WebService::Environment::Staging:
            return c.staging;
        case WebService::Environment::Development:
            return c.development;
        case WebService::Environment::Production:
            break;
    }
    return c.production;
}

const ServiceHosts& ServiceConfiguration::Hosts() {
    return Configured().hosts;
}
const std::string& ServiceConfiguration::ApiKey() {
    return Configured().apiKey;
}
const std::string& ServiceConfiguration::PointsApiKey() {
    return Configured().pointsApiKey;
}

std::optional<std::string> ServiceConfiguration::ProcessEnvironment(const std::string& name) {
    // Null means unset and gives nullopt; a variable set to nothing gives an empty string.
    if (const char* value = std::getenv(name.c_str())) return std::string(value);
    return std::nullopt;
}

std::optional<std::string> ServiceConfiguration::NormaliseBaseUrl(const std::string& url) {
    std::string base = WithoutTrailingSlash(url);
    std::size_t hostStart = 0;
    if (base.rfind("http://", 0) == 0)
        hostStart = 7;
    else if (base.rfind("https://", 0) == 0)
        hostStart = 8;
    else
        return std::nullopt;
    if (base.size() == hostStart) return std::nullopt;
    for (std::size_t i = hostStart; i < base.size(); ++i) {
        // std::isalnum is undefined for negative values, which a plain char may hold.
        unsigned char ch = static_cast<unsigned char>(base[i]);
        // Host names, IPv4/IPv6 literals and a port; anything else (a path, a query, user info,
        // spaces or control characters) is not a base address.
        if (!(std::isalnum(ch) || ch == '.' || ch == '-' || ch == ':' || ch == '[' || ch == ']'))
            return std::nullopt;
    }
    return base;
}

void ServiceConfiguration::Reset() {
    State() = Configuration{};
}

}  // namespace Orv
