#pragma once
// Settings of the local platform server. Sources, later ones winning: built-in defaults (no keys),
// the JSON file given with --config, VELMORA_PLATFORM_* environment variables, command-line flags.
// The access keys are never written to a log; Describe() leaves them out.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>

struct sockaddr;

namespace platform_server {

class ConfigError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct ServerConfig {
    std::string apiKey;                      // "api_key": the general key every request carries in "api-key"
    std::string pointsApiKey;                // "points_api_key": the key of paths that contain "orv_points"
    std::set<std::int64_t> retiredVersions;  // "retired_versions"
    std::set<std::int64_t> blacklistedVersions;  // "blacklisted_versions"
    std::size_t maxBodyBytes = 1024 * 1024;      // "max_body_bytes"
    std::string dbPath = "velmora-platform.db";  // "db"
    std::string apiRootPath;                     // "api_root_path": "" or "/prefix", no trailing '/'
    std::string host = "127.0.0.1";              // "host"
    int port = 5000;                             // "port"
    bool logRequests = true;                     // "log_requests": one line per request, no bodies
    std::string webRoot;                         // "web_root": folder of the browser build served at "/"
    std::set<std::string> allowedOrigins;        // "allowed_origins": "http://host:port", none by default
    std::size_t workerThreads = 0;               // "worker_threads": 0 is one per core but one (at least 2)
    std::size_t maxConnections = 4096;           // "max_connections": open connections in all
    std::size_t maxConnectionsPerAddress = 64;   // "max_connections_per_address"
    // "request_timeout_seconds": a request's head and body must arrive within this of its first byte.
    std::int64_t requestTimeoutMs = 10000;
    // "keep_alive_seconds": how long an idle connection is kept open for the next request.
    std::int64_t keepAliveTimeoutMs = 5000;
    // "group_commit_wait_ms": how long concurrent saves may wait to share one transaction (0 to 100).
    std::int64_t groupCommitWaitMicroseconds = 2000;
    // "save_batch": whether the token answer offers the batch save (the route answers either way).
    bool offerSaveBatch = true;
    // Accounts and sign-in.
    std::int64_t sessionLifetimeSeconds = 30 * 24 * 3600;  // "session_lifetime_seconds"
    std::int64_t emailGraceSeconds = 7 * 24 * 3600;        // "email_grace_seconds": play before confirming
    std::int64_t loginThrottleFailures = 5;                // "login_throttle_failures"
    std::int64_t loginThrottleWindowSeconds = 15 * 60;     // "login_throttle_window_seconds"
    std::int64_t passwordResetSeconds = 3600;  // "password_reset_seconds": how long a reset link works
    // "email_taken_checks": e-mail checks one client address may make per login throttle window.
    std::int64_t emailTakenChecks = 30;
    // "profile_options": JSON file of the profile's choices (genders, countries, ...); "" takes
    // profile-options.json beside the consent folder when there is one, else the built-in set.
    std::string profileOptions;
    std::string consentDir;  // "consent_dir": folder of the consent forms; "" has none
    // Mail.
    std::string mailDir;  // "mail_dir": "" is "NAME-mail" beside the database "NAME.db"
    std::string mailFrom = "velmora-platform@localhost";  // "mail_from"
    std::string mailFromName = "Velmora";                 // "mail_from_name"
    std::string
        publicUrl;  // "public_url": how players reach this server, for links in mails; "" is its own address
    std::string smtpUrl;       // "smtp_url": "" writes mails to the folder only
    std::string smtpUsername;  // "smtp_username"
    std::string smtpPassword;  // "smtp_password" or VELMORA_PLATFORM_SMTP_PASSWORD; never logged
    // "study_password_hash": the researcher password of the study dashboard at /study, as an
    // Argon2id hash (velmora-platform study-password writes it); "" leaves the dashboard off.
    std::string studyPasswordHash;
    std::string keySource;  // where the keys came from, for the start-up line
    // The keys are the public development defaults (serve without configured keys). Only then does
    // a server with a web root hand them to its own page (PlatformServer::kWebConfigPath).
    bool developmentKeys = false;
    // Either key is one of the public development keys, however it was given. Such a server serves
    // loopback addresses only.
    bool publicKeys = false;

    // Fills members from a JSON object; unknown members are refused so that typos show.
    void ApplyJson(const std::string& text, const std::string& origin);
    void ApplyFile(const std::filesystem::path& file);
    // Reads VELMORA_PLATFORM_API_KEY and VELMORA_PLATFORM_POINTS_API_KEY (else the game's
    // VELMORA_API_KEY and VELMORA_POINTS_API_KEY), VELMORA_PLATFORM_RETIRED_VERSIONS,
    // VELMORA_PLATFORM_BLACKLISTED_VERSIONS (comma lists), VELMORA_PLATFORM_MAX_BODY_BYTES,
    // VELMORA_PLATFORM_DB and VELMORA_PLATFORM_API_ROOT_PATH.
    void ApplyEnvironment(const std::function<std::optional<std::string>(const char*)>& lookup);
    // Checks ranges and shapes; normalises apiRootPath and allowedOrigins. Throws ConfigError.
    void Validate();
    // One line for the log: everything but the keys.
    std::string Describe() const;

    // Whether every address `host` resolves to is a loopback address (127.0.0.0/8, ::1). A name
    // that does not resolve is not loopback.
    static bool IsLoopbackHost(const std::string& host);
    static bool IsLoopbackAddress(const sockaddr* address);
};

}  // namespace platform_server
