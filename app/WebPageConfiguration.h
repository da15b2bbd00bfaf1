#pragma once
// Where the browser build finds the platform and its access keys.
//
//   - The platform is the page's own origin: the local platform server serves the page
//     (velmora-platform serve --web-root), so rows go back to it and need no cross-origin rules.
//   - A development page (served from a loopback address) may name another server with
//     "platform=URL" in its query. A page on any other address ignores it: a link must not be able
//     to send a participant's data elsewhere.
//   - No key is in the page. The serving platform hands its keys to its own page through
//     kConfigPath (the local server does so only with its public development keys); they are asked
//     for, and sent, only when the platform is the page's own origin.
//   - "signin=wp|anon|none" in the query signs in that way in place of the settings' sign-in
//     types (as --signin does); another value is ignored with a warning.
#include <optional>
#include <string>
#include <string_view>

namespace engine {
struct HttpResponse;
}

namespace velmora {

class WebPageConfiguration {
public:
    static constexpr const char* kConfigPath = "/velmora-web-config";

    struct Platform {
        std::optional<std::string> baseUrl;  // "scheme://host[:port]"; none: the settings' hosts
        bool sameOrigin = false;             // the page's own origin: ask it for the keys
        std::string warning;                 // why a "platform=" was not followed
    };

    struct SignIn {
        std::optional<std::string> choice;  // none: the settings' sign-in types decide
        std::string warning;                // why a "signin=" was not followed
    };

    struct Keys {
        std::string apiKey;
        std::string pointsApiKey;
    };

    // "scheme://host[:port]" of an http(s) page address; none for anything else (file:, about:).
    static std::optional<std::string> OriginOf(std::string_view pageUrl);
    // localhost, 127.0.0.0/8 and [::1].
    static bool IsLoopbackOrigin(std::string_view origin);
    static Platform ChoosePlatform(std::string_view pageUrl);
    // The "signin=" of the page address; none without one.
    static SignIn ChooseSignIn(std::string_view pageUrl);
    // The answer of kConfigPath: {"api_key": "...", "points_api_key": "..."} (either may be
    // missing). None for anything that is not such an object.
    static std::optional<Keys> ParseKeys(std::string_view body);
    // The log line when `answer` to kConfigPath at `url` gave no keys: where it asked and what came
    // back (never the answer's text, which may hold a key).
    static std::string NoKeysWarning(const std::string& url, const engine::HttpResponse& answer);
};

}  // namespace velmora
