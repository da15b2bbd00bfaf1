/*
 * Turns the address of the page into start-up choices: which platform to talk to and which sign-in
 * to use. It also reads the platform's key answer and words the log line for when there is none.
 * StartGame calls ChoosePlatform first and requests the keys only if sameOrigin came back true,
 * then calls ChooseSignIn. Nothing is kept between calls, and input that can't be used comes back
 * as an empty optional or a warning.
 */
#include "app/WebPageConfiguration.h"

#include <cctype>

#include "app/GameStartup.h"
#include "core/ServiceConfiguration.h"
#include "engine/net/Http.h"
#include "kitchen/level/PageAddressReader.h"
#include "nlohmann/json.hpp"

namespace velmora {
namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// "%3A" and the like: a link may carry the address encoded.
std::string PercentDecoded(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size()) {
            int high = HexDigit(text[i + 1]), low = HexDigit(text[i + 2]);
            if (high >= 0 && low >= 0) {
                out.push_back(static_cast<char>(high * 16 + low));
                i += 2;
                continue;
            }
        }
        out.push_back(text[i]);
    }
    return out;
}

std::string Lower(std::string_view text) {
    std::string out(text);
    // The cast to unsigned char is needed because std::tolower is undefined for negative values,
    // which bytes above 127 are where char is signed.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

}  // namespace

std::optional<std::string> WebPageConfiguration::OriginOf(std::string_view pageUrl) {
    auto scheme = pageUrl.find("://");
    if (scheme == std::string_view::npos) return std::nullopt;
    // The search starts after "://" so that its slashes don't end the host. With no path, query or
    // fragment, end is npos and substr takes the whole address.
    auto end = pageUrl.find_first_of("/?#", scheme + 3);
    return Orv::ServiceConfiguration::NormaliseBaseUrl(Lower(pageUrl.substr(0, end)));
}

bool WebPageConfiguration::IsLoopbackOrigin(std::string_view origin) {
    auto scheme = origin.find("://");
    if (scheme == std::string_view::npos) return false;
    std::string_view host = origin.substr(scheme + 3);
    // Tested before the port is cut off, because the cut below is at the first colon and would
    // leave only "[" of this host.
    if (host.rfind("[::1]", 0) == 0) return host.size() == 5 || host[5] == ':';
    host = host.substr(0, host.find(':'));
    if (host == "localhost") return true;
    if (host.rfind("127.", 0) != 0) return false;
    // Four decimal parts.
    int parts = 1;
    // Letters are refused, so "127.0.0.1.example.com" does not count as loopback although it
    // begins like one.
    for (char c : host) {
        if (c == '.')
            ++parts;
        else if (!std::isdigit(static_cast<unsigned char>(c)))
            return false;
    }
    return parts == 4;
}

WebPageConfiguration::Platform WebPageConfiguration::ChoosePlatform(std::string_view pageUrl) {
    Platform platform;
    auto origin = OriginOf(pageUrl);
    auto parameters = Game::Scripts::V2::PageAddressReader::ReadQuery(
        Game::Scripts::V2::PageAddressReader::QueryOf(pageUrl));
    if (auto asked = parameters.find("platform"); asked != parameters.end()) {
        auto wanted = Orv::ServiceConfiguration::NormaliseBaseUrl(Lower(PercentDecoded(asked->second)));
        if (!wanted) {
            platform.warning = "platform=" + asked->second + " is not an http(s) base address; ignored";
        } else if (!origin || !IsLoopbackOrigin(*origin)) {
            platform.warning =
                "platform= is followed only on a development page (a loopback address); ignored";
        } else {
            platform.baseUrl = *wanted;
            platform.sameOrigin = *wanted == *origin;
            return platform;
        }
    }
    // A refused "platform=" also ends up here: the page's own origin is used and the warning stays
    // set.
    if (origin) {
        platform.baseUrl = *origin;
        platform.sameOrigin = true;
    }
    return platform;
}

WebPageConfiguration::SignIn WebPageConfiguration::ChooseSignIn(std::string_view pageUrl) {
    SignIn signIn;
    auto parameters = Game::Scripts::V2::PageAddressReader::ReadQuery(
        Game::Scripts::V2::PageAddressReader::QueryOf(pageUrl));
    auto asked = parameters.find("signin");
    if (asked == parameters.end()) return signIn;
    const std::string value = Lower(PercentDecoded(asked->second));
    if (GameStartup::IsSignInChoice(value))
        signIn.choice = value;
    else
        signIn.warning = "signin=" + asked->second + " is not wp, anon, mturk or none; ignored";
    return signIn;
}

std::optional<WebPageConfiguration::Keys> WebPageConfiguration::ParseKeys(std::string_view body) {
    auto json = nlohmann::json::parse(body, nullptr, false);
    // With exceptions turned off, malformed text parses to a discarded value, which is not an
    // object either.
    if (!json.is_object()) return std::nullopt;
    Keys keys;
    for (auto [member, out] :
         {std::pair{"api_key", &keys.apiKey}, std::pair{"points_api_key", &keys.pointsApiKey}}) {
        auto found = json.find(member);
        if (found == json.end()) continue;
        // One key of the wrong type voids the whole answer, even if the other was already read; a
        // missing key just stays empty.
        if (!found->is_string()) return std::nullopt;
        *out = found->get<std::string>();
    }
    return keys;
}

}  // namespace velmora

namespace velmora {

std::string WebPageConfiguration::NoKeysWarning(const std::string& url, const engine::HttpResponse& answer) {
    std::string why;
    // Status 0 counts as no answer, so it is handled before the HTTP status is reported.
    if (answer.networkError || answer.status == 0)
        why = answer.timedOut ? "no answer within the time-out"
                              : "no answer" + (answer.error.empty() ? std::string() : ": " + answer.error);
    else if (answer.IsSuccessStatus())
        why = "HTTP " + std::to_string(answer.status) + " with no keys in the answer";
    else
        why = "HTTP " + std::to_string(answer.status);
    return "The server of this page gave no access keys at " + url + " (" + why +
           "): the platform will refuse the game's requests";
}

}  // namespace velmora
