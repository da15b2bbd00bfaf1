/*
 * Fills the server's settings from JSON text, from a file and from a lookup of environment
 * variables, then checks them and renders a one-line summary for the log. Each source overwrites
 * just the settings it names, so the order of the Apply calls decides which value wins. Validate
 * belongs after the last source, because it judges the combined result and rewrites publicUrl,
 * apiRootPath and allowedOrigins to their normal form. Problems are thrown as ConfigError, and
 * settings assigned before the throw keep their new values. The loopback checks are static and use
 * no settings.
 */
#include "platform_server/ServerConfig.h"

#include "platform_server/PlatformStores.h"

#include <nlohmann/json.hpp>

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <fstream>
#include <sstream>

namespace platform_server {

namespace {

// Drops whitespace at both ends, then wants one decimal integer and nothing else: " 12 " gives 12
// and "-3" gives -3, while "12a", "+5", an empty text and a number beyond 64 bits throw.
std::int64_t ParseVersion(std::string_view text, const std::string& origin) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    std::int64_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars reports no error for "12a", it just stops at the 'a', so the end pointer has to
    // be compared as well.
    if (error != std::errc() || end != text.data() + text.size())
        throw ConfigError(origin + ": game version ids must be whole numbers, got \"" + std::string(text) +
                          "\"");
    return value;
}

// Splits at commas and skips blank parts: "3, 5,,3" gives {3, 5}. An empty text gives an empty
// set, so a variable set to nothing clears the list an earlier source filled.
std::set<std::int64_t> ParseVersionList(const std::string& text, const std::string& origin) {
    std::set<std::int64_t> versions;
    std::stringstream stream(text);
    std::string part;
    while (std::getline(stream, part, ',')) {
        if (part.find_first_not_of(" \t") == std::string::npos) continue;
        versions.insert(ParseVersion(part, origin));
    }
    return versions;
}

// Builds a new set and returns it whole, so a bad entry leaves the caller's earlier set untouched.
// The parser types 3.0 as a float, so it is refused although its value is whole.
std::set<std::int64_t> VersionsFromJson(const nlohmann::json& value, const std::string& origin) {
    if (!value.is_array()) throw ConfigError(origin + " must be a list of game version ids");
    std::set<std::int64_t> versions;
    for (const auto& entry : value) {
        if (!entry.is_number_integer()) throw ConfigError(origin + " must hold whole numbers only");
        versions.insert(entry.get<std::int64_t>());
    }
    return versions;
}

// "line L, column C" of the 1-based byte index the parser reports as where it stopped.
std::string Position(std::string_view text, std::size_t byte) {
    const std::size_t offset = std::min(byte == 0 ? 0 : byte - 1, text.size());
    const std::string_view before = text.substr(0, offset);
    const auto line = 1 + std::count(before.begin(), before.end(), '\n');
    const auto lastNewline = before.rfind('\n');
    const std::size_t lineStart = lastNewline == std::string_view::npos ? 0 : lastNewline + 1;
    return "line " + std::to_string(line) + ", column " + std::to_string(offset - lineStart + 1);
}

// Tests the type first because get would throw the library's own type error, which is not a
// ConfigError and does not name the setting.
std::string TextMember(const nlohmann::json& value, const std::string& origin) {
    if (!value.is_string()) throw ConfigError(origin + " must be a text");
    return value.get<std::string>();
}

}  // namespace

// Members are applied one at a time to this object, so a throw partway leaves the earlier ones
// changed. A setting the JSON does not mention keeps its value, which is what lets sources be
// layered.
void ServerConfig::ApplyJson(const std::string& text, const std::string& origin) {
    nlohmann::json document;
    try {
        document = nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        // The parser's own message quotes the text it last read, which may be a key: the position
        // is all that is reported.
        throw ConfigError(origin + " is not valid JSON: " + Position(text, e.byte));
    } catch (const nlohmann::json::exception&) {
        // A number such as 1e999 is well-formed but too large for a double; the library reports
        // that with an exception other than parse_error, hence the second handler.
        throw ConfigError(origin + " is not valid JSON: a number is out of range");
    }
    if (!document.is_object()) throw ConfigError(origin + " must hold a JSON object");
    bool keysHere = false;
    for (const auto& [name, value] : document.items()) {
        const std::string where = origin + ": \"" + name + "\"";
        if (name == "api_key") {
            apiKey = TextMember(value, where);
            keysHere = true;
        } else if (name == "points_api_key") {
            pointsApiKey = TextMember(value, where);
            keysHere = true;
        } else if (name == "retired_versions") {
            retiredVersions = VersionsFromJson(value, where);
        } else if (name == "blacklisted_versions") {
            blacklistedVersions = VersionsFromJson(value, where);
        } else if (name == "max_body_bytes") {
            // A literal without a minus sign or fraction parses as unsigned, so -1 and 1.5 stop
            // here. 0 gets through and is refused by the minimum in Validate.
            if (!value.is_number_unsigned()) throw ConfigError(where + " must be a positive whole number");
            maxBodyBytes = value.get<std::size_t>();
        } else if (name == "db") {
            dbPath = TextMember(value, where);
        } else if (name == "api_root_path") {
            apiRootPath = TextMember(value, where);
        } else if (name == "host") {
            host = TextMember(value, where);
        } else if (name == "port") {
            if (!value.is_number_integer()) throw ConfigError(where + " must be a whole number");
            port = value.get<int>();
        } else if (name == "log_requests") {
            if (!value.is_boolean()) throw ConfigError(where + " must be true or false");
            logRequests = value.get<bool>();
        } else if (name == "web_root") {
            webRoot = TextMember(value, where);
        } else if (name == "allowed_origins") {
            if (!value.is_array()) throw ConfigError(where + " must be a list of origins");
            // The list replaces the earlier one instead of adding to it. Entries stay as written
            // until Validate checks their shape and lowers their case.
            allowedOrigins.clear();
            for (const auto& entry : value) allowedOrigins.insert(TextMember(entry, where));
        } else if (name == "worker_threads" || name == "max_connections" ||
                   name == "max_connections_per_address") {
            if (!value.is_number_unsigned()) throw ConfigError(where + " must be a positive whole number");
            // The conditional below yields a reference to the member that is assigned. 0 is
            // accepted here because worker_threads uses it for its automatic choice; Validate
            // refuses it for the two connection limits.
            const auto count = value.get<std::size_t>();
            (name == "worker_threads"    ? workerThreads
             : name == "max_connections" ? maxConnections
                                         : maxConnectionsPerAddress) = count;
        } else if (name == "request_timeout_seconds" || name == "keep_alive_seconds") {
            // The range is tested on the double, before it is scaled and cut to whole
            // milliseconds: 2.5 becomes 2500. A tiny value such as 0.0004 passes here but is cut
            // to 0, which Validate refuses.
            if (!value.is_number() || value.get<double>() <= 0 || value.get<double>() > 3600)
                throw ConfigError(where + " must be a number of seconds above 0, at most 3600");
            (name == "request_timeout_seconds" ? requestTimeoutMs : keepAliveTimeoutMs) =
                static_cast<std::int64_t>(value.get<double>() * 1000);
        } else if (name == "save_batch") {
            if (!value.is_boolean()) throw ConfigError(where + " must be true or false");
            offerSaveBatch = value.get<bool>();
        } else if (name == "group_commit_wait_ms") {
            // The setting is in milliseconds but the member holds microseconds, so 2.5 is stored
            // as 2500. Unlike the timeouts, 0 is allowed.
            if (!value.is_number() || value.get<double>() < 0 || value.get<double>() > 100)
                throw ConfigError(where + " must be a number of milliseconds from 0 to 100");
            groupCommitWaitMicroseconds = static_cast<std::int64_t>(value.get<double>() * 1000);
        } else if (name == "session_lifetime_seconds" || name == "email_grace_seconds" ||
                   name == "login_throttle_failures" || name == "login_throttle_window_seconds") {
            // 0 passes for all four names here, but Validate wants at least 1 for three of them,
            // so only email_grace_seconds may end up as 0.
            if (!value.is_number_integer() || value.get<std::int64_t>() < 0)
                throw ConfigError(where + " must be a whole number, 0 or more");
            (name == "session_lifetime_seconds"  ? sessionLifetimeSeconds
             : name == "email_grace_seconds"     ? emailGraceSeconds
             : name == "login_throttle_failures" ? loginThrottleFailures
                                                 : loginThrottleWindowSeconds) = value.get<std::int64_t>();
        } else if (name == "password_reset_seconds" || name == "email_taken_checks") {
            // Validate does not look at these two, so the minimum of 1 rests on this test.
            if (!value.is_number_integer() || value.get<std::int64_t>() < 1)
                throw ConfigError(where + " must be a whole number, 1 or more");
            (name == "password_reset_seconds" ? passwordResetSeconds : emailTakenChecks) =
                value.get<std::int64_t>();
        } else if (name == "profile_options") {
            profileOptions = TextMember(value, where);
        } else if (name == "consent_dir") {
            consentDir = TextMember(value, where);
        } else if (name == "mail_dir") {
            mailDir = TextMember(value, where);
        } else if (name == "mail_from") {
            mailFrom = TextMember(value, where);
        } else if (name == "mail_from_name") {
            mailFromName = TextMember(value, where);
        } else if (name == "public_url") {
            publicUrl = TextMember(value, where);
        } else if (name == "smtp_url") {
            smtpUrl = TextMember(value, where);
        } else if (name == "smtp_username") {
            smtpUsername = TextMember(value, where);
        } else if (name == "smtp_password") {
            smtpPassword = TextMember(value, where);
        } else if (name == "study_password_hash") {
            studyPasswordHash = TextMember(value, where);
        } else if (name.rfind("_", 0) == 0 || name == "comment") {
            // Members starting with '_' are notes for people reading the file.
        } else {
            throw ConfigError(origin + ": unknown setting \"" + name + "\"");
        }
    }
    // Done after the loop, so a file without keys keeps the earlier source's name, and so does one
    // that is refused partway.
    if (keysHere) keySource = origin;
}

void ServerConfig::ApplyFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw ConfigError("cannot read the configuration file " + file.string());
    std::stringstream text;
    text << in.rdbuf();
    ApplyJson(text.str(), file.string());
}

// A lookup without a value leaves the setting alone, but an empty text is still a value: an empty
// database variable replaces the path from the file, and Validate then refuses it.
void ServerConfig::ApplyEnvironment(const std::function<std::optional<std::string>(const char*)>& lookup) {
    // The game reads its keys from VELMORA_API_KEY and VELMORA_POINTS_API_KEY; taking the same
    // variables lets one shell run both sides with one setting.
    auto firstOf = [&](const char* own, const char* shared) -> std::optional<std::string> {
        // Tests presence, not content, so the server's own variable wins over the shared one even
        // when it is empty.
        if (auto value = lookup(own)) return value;
        return lookup(shared);
    };
    if (auto value = firstOf("VELMORA_PLATFORM_API_KEY", "VELMORA_API_KEY")) {
        apiKey = *value;
        keySource = "the environment";
    }
    if (auto value = firstOf("VELMORA_PLATFORM_POINTS_API_KEY", "VELMORA_POINTS_API_KEY")) {
        pointsApiKey = *value;
        // Either key sets this, so with one key from a file and the other from a variable the
        // summary names the environment.
        keySource = "the environment";
    }
    if (auto value = lookup("VELMORA_PLATFORM_RETIRED_VERSIONS"))
        retiredVersions = ParseVersionList(*value, "VELMORA_PLATFORM_RETIRED_VERSIONS");
    if (auto value = lookup("VELMORA_PLATFORM_BLACKLISTED_VERSIONS"))
        blacklistedVersions = ParseVersionList(*value, "VELMORA_PLATFORM_BLACKLISTED_VERSIONS");
    if (auto value = lookup("VELMORA_PLATFORM_MAX_BODY_BYTES")) {
        std::size_t bytes = 0;
        auto [end, error] = std::from_chars(value->data(), value->data() + value->size(), bytes);
        // Nothing is trimmed here, unlike in the version lists: " 2048" is refused. So are a minus
        // sign, trailing characters and a number too large for size_t.
        if (error != std::errc() || end != value->data() + value->size())
            throw ConfigError("VELMORA_PLATFORM_MAX_BODY_BYTES must be a positive whole number");
        maxBodyBytes = bytes;
    }
    if (auto value = lookup("VELMORA_PLATFORM_DB")) dbPath = *value;
    if (auto value = lookup("VELMORA_PLATFORM_SMTP_URL")) smtpUrl = *value;
    if (auto value = lookup("VELMORA_PLATFORM_SMTP_PASSWORD")) smtpPassword = *value;
    if (auto value = lookup("VELMORA_PLATFORM_API_ROOT_PATH")) apiRootPath = *value;
}

// Throws at the first problem found, so a configuration with several mistakes reports them one run
// at a time.
void ServerConfig::Validate() {
    if (apiKey.empty()) throw ConfigError("no api key is configured");
    auto hasSpace = [](const std::string& key) {
        for (unsigned char c : key)
            if (std::isspace(c) || std::iscntrl(c)) return true;
        return false;
    };
    // An empty points key passes because that key is optional. A line break left at the end of a
    // copied key is caught here instead of making every comparison fail later.
    if (hasSpace(apiKey) || hasSpace(pointsApiKey))
        throw ConfigError("api keys must not contain spaces or control characters");
    if (maxBodyBytes < 1024) throw ConfigError("max_body_bytes must be at least 1024");
    // 0 is in range; binding to it lets the system pick a free port.
    if (port < 0 || port > 65535) throw ConfigError("port must be between 0 and 65535");
    if (host.empty()) throw ConfigError("host must not be empty");
    if (maxConnections < 1 || maxConnectionsPerAddress < 1)
        throw ConfigError("max_connections and max_connections_per_address must be at least 1");
    if (requestTimeoutMs < 1 || keepAliveTimeoutMs < 1)
        throw ConfigError("request_timeout_seconds and keep_alive_seconds must be above 0");
    if (dbPath.empty()) throw ConfigError("db must not be empty");
    // Repeats the range from ApplyJson, now in microseconds, because the member can also be
    // assigned without going through JSON.
    if (groupCommitWaitMicroseconds < 0 || groupCommitWaitMicroseconds > 100000)
        throw ConfigError("group_commit_wait_ms must be from 0 to 100");
    if (sessionLifetimeSeconds < 1) throw ConfigError("session_lifetime_seconds must be at least 1");
    if (loginThrottleFailures < 1 || loginThrottleWindowSeconds < 1)
        throw ConfigError("login_throttle_failures and login_throttle_window_seconds must be at least 1");
    // These texts reach mail headers and links: one line of printable ASCII each.
    auto printable = [](const std::string& text) {
        return std::all_of(text.begin(), text.end(), [](unsigned char c) { return c >= 0x20 && c < 0x7F; });
    };
    // A check of shape only. No dot is required after the '@', since the default address ends in
    // "@localhost".
    if (mailFrom.find('@') == std::string::npos || !printable(mailFrom) ||
        mailFrom.find(' ') != std::string::npos)
        throw ConfigError("mail_from must be an e-mail address");
    if (!printable(publicUrl) || publicUrl.find(' ') != std::string::npos ||
        (!publicUrl.empty() && publicUrl.rfind("http://", 0) != 0 && publicUrl.rfind("https://", 0) != 0))
        throw ConfigError("public_url must start with http:// or https://");
    while (!publicUrl.empty() && publicUrl.back() == '/') publicUrl.pop_back();
    // Only the prefix is compared, which is enough to refuse a plain password entered in place of
    // its hash.
    if (!studyPasswordHash.empty() && studyPasswordHash.rfind("$argon2id$", 0) != 0)
        throw ConfigError("study_password_hash must be a hash made by velmora-platform study-password");
    if (!smtpUrl.empty() && smtpUrl.rfind("smtp://", 0) != 0 && smtpUrl.rfind("smtps://", 0) != 0)
        throw ConfigError("smtp_url must start with smtp:// or smtps://");
    // With an error_code, is_directory returns false instead of throwing, so a path that cannot be
    // examined also ends in the ConfigError below.
    std::error_code noFolder;
    if (!webRoot.empty() && !std::filesystem::is_directory(webRoot, noFolder))
        throw ConfigError("web_root " + webRoot + " is not a folder");

    // "/api/" and "api" both mean "/api"; the root has no trailing slash so paths append with '/'.
    std::string root;
    // Copies the path while folding runs of '/' into one, then trims the end and adds the leading
    // '/'. "api//v1/" becomes "api/v1/", then "api/v1", then "/api/v1".
    for (char c : apiRootPath) {
        const bool allowed = std::isalnum(static_cast<unsigned char>(c)) || c == '/' || c == '_' ||
                             c == '-' || c == '.' || c == '~';
        if (!allowed) throw ConfigError("api_root_path may hold letters, digits and / _ - . ~ only");
        if (c == '/' && !root.empty() && root.back() == '/') continue;
        root += c;
    }
    while (!root.empty() && root.back() == '/') root.pop_back();
    // Comes after the trim, so "/" has already become "" and stays empty, meaning no prefix.
    if (!root.empty() && root.front() != '/') root.insert(root.begin(), '/');
    apiRootPath = root;

    // Browsers send an origin as lower-case "scheme://host[:port]"; an entry of another shape
    // (a path, a trailing '/', a wildcard) would never match, so it is refused here instead.
    std::set<std::string> origins;
    // Takes a copy because elements of a set cannot be changed in place. Entries that differ only
    // in case become one in the new set.
    for (std::string origin : allowedOrigins) {
        std::transform(origin.begin(), origin.end(), origin.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        const auto scheme = origin.find("://");
        const std::string_view rest =
            scheme == std::string::npos ? std::string_view() : std::string_view(origin).substr(scheme + 3);
        const bool schemeOk = origin.rfind("http://", 0) == 0 || origin.rfind("https://", 0) == 0;
        const bool restOk = !rest.empty() && std::all_of(rest.begin(), rest.end(), [](unsigned char c) {
            return std::isalnum(c) || c == '.' || c == '-' || c == ':' || c == '[' || c == ']';
        });
        // front() is reached only when restOk holds, so rest is not empty there. A leading ':'
        // would be a port without a host.
        if (!schemeOk || !restOk || rest.front() == ':')
            throw ConfigError(
                "allowed_origins entries must look like \"http://host:port\" (no path, no "
                "wildcard), got \"" +
                origin + "\"");
        origins.insert(origin);
    }
    // Assigned once every entry has passed, so a refused entry leaves the list as it was given.
    allowedOrigins = origins;
}

// The SMTP URL, the points key and the study password hash show only as present or absent. An
// empty keySource means that neither Apply path supplied a key, and the line then says "the
// caller". Call it after Validate to show the normalised root path.
std::string ServerConfig::Describe() const {
    std::ostringstream out;
    out << "db " << ShownStoreLocation(dbPath) << ", api root path \"" << apiRootPath << "\", max body "
        << maxBodyBytes << " bytes, " << retiredVersions.size() << " retired and "
        << blacklistedVersions.size() << " blacklisted game versions, keys from "
        << (keySource.empty() ? "the caller" : keySource)
        << (pointsApiKey.empty() ? " (no points key: \"orv_points\" paths are refused)" : "")
        << (webRoot.empty() ? "" : ", web root " + webRoot)
        << (consentDir.empty() ? ", no consent forms" : ", consent forms from " + consentDir) << ", "
        << allowedOrigins.size() << " allowed cross-origin origins, sessions last " << sessionLifetimeSeconds
        << " s, mails " << (smtpUrl.empty() ? "to the mail folder only" : "to the mail folder and SMTP")
        << (studyPasswordHash.empty() ? ", study dashboard off (no researcher password)"
                                      : ", study dashboard on");
    return out.str();
}

bool ServerConfig::IsLoopbackHost(const std::string& host) {
    // By the addresses the name stands for, as the server binds them: a name that merely starts
    // with "127." or "localhost" may resolve anywhere.
    addrinfo hints{};
    // A name can have IPv4 and IPv6 addresses at once, and both kinds must be looked at. Fixing
    // the socket type avoids one entry per type for the same address.
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_PASSIVE;
    addrinfo* found = nullptr;
    // Nothing has to be freed on this path. Refusing an empty list also matters because the loop
    // below starts from true and would report it as loopback.
    if (getaddrinfo(host.c_str(), nullptr, &hints, &found) != 0 || !found) return false;
    bool loopback = true;
    for (const addrinfo* entry = found; entry; entry = entry->ai_next)
        loopback = loopback && IsLoopbackAddress(entry->ai_addr);
    freeaddrinfo(found);
    return loopback;
}

// Needs a non-null address whose storage fits its family, since the family decides the cast.
// Families other than IPv4 and IPv6 give false.
bool ServerConfig::IsLoopbackAddress(const sockaddr* address) {
    if (address->sa_family == AF_INET) {
        const auto* ip = reinterpret_cast<const sockaddr_in*>(address);
        return (ntohl(ip->sin_addr.s_addr) >> 24) == 127;
    }
    if (address->sa_family == AF_INET6) {
        const in6_addr& ip = reinterpret_cast<const sockaddr_in6*>(address)->sin6_addr;
        if (IN6_IS_ADDR_LOOPBACK(&ip)) return true;
        return IN6_IS_ADDR_V4MAPPED(&ip) && ip.s6_addr[12] == 127;
    }
    return false;
}

}  // namespace platform_server
