// The browser build served from the platform's own origin, and cross-origin access by configuration.
#include "platform_server/ServerConfig.h"
#include "platform_server/StaticFileService.h"
#include "tests/platform_server/InProcessServer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <map>

using platform_server::ConfigError;
using platform_server::ServerConfig;
using platform_server_test::InProcessServer;
using ::testing::HasSubstr;
using ::testing::Not;

namespace {

// The length is given because the bytes begin with a zero; built from the pointer alone, the
// string would be empty.
const std::string kWasm("\0asm\x01\0\0\0", 8);
// Its opening words are what the path tests search for in every reply, so they must not turn up in
// a file that may be served.
const std::string kSecret = "TOP SECRET outside the web root";

// A parsed answer. Header gives an empty text both for a missing header and for an empty one, so
// tests that need a header to be absent ask Has instead.
struct RawReply {
    int status = 0;
    std::map<std::string, std::string> headers;  // lower-case names
    std::string body;
    bool Has(const std::string& name) const { return headers.count(name) > 0; }
    std::string Header(const std::string& name) const {
        auto found = headers.find(name);
        return found == headers.end() ? "" : found->second;
    }
};

// One request written as it is given (no client tidies the target), read to the closed connection.
RawReply Send(int port, const std::string& method, const std::string& target,
              const std::vector<std::pair<std::string, std::string>>& headers = {},
              const std::string& body = "") {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        close(fd);
        throw std::runtime_error("cannot connect");
    }
    // The Host a browser sends for the server's own page, unless the case brings its own.
    const bool ownHost =
        std::none_of(headers.begin(), headers.end(), [](const auto& h) { return h.first == "Host"; });
    // Connection: close makes the server end the stream after its answer, and the read loop below
    // relies on that to know the reply is complete.
    std::string request = method + " " + target + " HTTP/1.1\r\nConnection: close\r\n";
    // A case that brings its own Host must not get a second one, or the Host checks would be
    // testing a malformed request.
    if (ownHost) request += "Host: 127.0.0.1:" + std::to_string(port) + "\r\n";
    for (const auto& [name, value] : headers) request += name + ": " + value + "\r\n";
    // Sent only with a body, so a POST without one carries no length at all.
    if (!body.empty()) request += "Content-Length: " + std::to_string(body.size()) + "\r\n";
    request += "\r\n" + body;
    // write may take only part of the request, so the loop goes on from the bytes already sent. On
    // an error it stops, and whether an answer came is decided further down.
    for (std::size_t sent = 0; sent < request.size();) {
        const auto n = write(fd, request.data() + sent, request.size() - sent);
        if (n <= 0) break;
        sent += static_cast<std::size_t>(n);
    }
    std::string text;
    char buffer[4096];
    for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<std::size_t>(n));
    close(fd);

    RawReply reply;
    // The first blank line ends the headers; everything after it is body. Without one there is no
    // usable answer, and the request is named in the error.
    const auto headEnd = text.find("\r\n\r\n");
    if (headEnd == std::string::npos) throw std::runtime_error("no answer to " + method + " " + target);
    reply.body = text.substr(headEnd + 4);
    std::size_t line = text.find("\r\n");
    // "HTTP/1.1 " takes nine characters, so the three digits of the status start at offset 9.
    reply.status = std::stoi(text.substr(9, 3));
    // line points at the line break before the next field, hence the steps of 2. The break after
    // the last header is also where headEnd points, which ends the loop.
    while (line < headEnd) {
        const std::size_t next = text.find("\r\n", line + 2);
        const std::string field = text.substr(line + 2, next - line - 2);
        const auto colon = field.find(':');
        std::string name = field.substr(0, colon);
        // Header names ignore case, so they are stored in lower case and the tests look them up
        // that way. The unsigned char matters because tolower is undefined for negative values.
        std::transform(name.begin(), name.end(), name.begin(),
                       [](unsigned char c) { return std::tolower(c); });
        // Skips the blanks after the colon. If a name comes twice, the later value replaces the
        // earlier one.
        reply.headers[name] = field.substr(field.find_first_not_of(' ', colon + 1));
        line = next;
    }
    return reply;
}

// Creates the folders on the way, so callers can write into "fonts" or "sub" directly. Binary mode
// keeps the bytes as given.
void WriteFile(const std::filesystem::path& path, const std::string& content) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << content;
}

// A server whose web root holds a small browser build, beside a file that must never be served.
struct WebRootServer {
    // Builds the folder tree inside the configuration callback, since the folder's place is
    // derived from paths already in the config and the web root must be set on that same config.
    explicit WebRootServer(std::set<std::string> origins = {}, bool developmentKeys = false)
        : s([&](ServerConfig& config) {
              config.developmentKeys = developmentKeys;
              // The test's folder: beside the SQLite file, or the mail folder's for a database server.
              const std::filesystem::path folder =
                  std::filesystem::path(config.mailDir.empty() ? config.dbPath : config.mailDir)
                      .parent_path();
              // One level below the test folder, so that "../secret.txt" from the root names a
              // file that really exists. A refusal then shows that the path was stopped, not that
              // nothing was there.
              const auto root = folder / "web-root";
              WriteFile(root / "index.html", "<!doctype html><title>Velmora</title>");
              WriteFile(root / "index.js", "var Module = {};");
              WriteFile(root / "index.wasm", kWasm);
              // 200 KiB, many times the 4096-byte read buffer, so the file test also covers an
              // answer that arrives in pieces.
              WriteFile(root / "index.data", std::string(200 * 1024, 'd'));
              WriteFile(root / "fonts" / "Velmora.ttf", "ttf");
              // The upper-case ending shows that the content type is chosen without regard to
              // case, while the path itself is asked for exactly as written.
              WriteFile(root / "sub" / "Style.CSS", "body{}");
              WriteFile(root / "empty.json", "");
              // A file where an API route is: the route wins.
              WriteFile(root / "trelis" / "save", "not the API");
              WriteFile(folder / "secret.txt", kSecret);
              // Of the three links, this one and "up" lead out of the root and must not be
              // followed; "alias.js" points back inside and must be.
              std::filesystem::create_symlink(folder / "secret.txt", root / "leak.txt");
              std::filesystem::create_directory_symlink(folder, root / "up");
              std::filesystem::create_symlink(root / "index.js", root / "alias.js");
              config.webRoot = root.string();
              config.allowedOrigins = origins;
          }) {}
    int Port() { return s.Server().Port(); }
    InProcessServer s;
};

}  // namespace

TEST(WebRoot, ServesTheBuildWithItsTypes) {
    WebRootServer w;
    struct Case {
        std::string target, type, body, cache;
    };
    // "/" stands for index.html, and the query is not part of the file name. Only the HTML page is
    // marked no-cache; for the other files the empty cache value means that no such header was
    // found.
    for (const auto& c : std::vector<Case>{
             {"/", "text/html; charset=utf-8", "<!doctype html><title>Velmora</title>", "no-cache"},
             {"/index.html?m=165&r=110&pid=abc", "text/html; charset=utf-8",
              "<!doctype html><title>Velmora</title>", "no-cache"},
             {"/index.js", "text/javascript", "var Module = {};", ""},
             {"/index.wasm", "application/wasm", kWasm, ""},
             {"/index.data", "application/octet-stream", std::string(200 * 1024, 'd'), ""},
             {"/fonts/Velmora.ttf", "font/ttf", "ttf", ""},
             {"//sub//Style.CSS", "text/css", "body{}", ""},
             {"/empty.json", "application/json", "", ""},
             {"/alias.js", "text/javascript", "var Module = {};", ""},  // a symlink that stays inside
         }) {
        const auto reply = Send(w.Port(), "GET", c.target);
        EXPECT_EQ(reply.status, 200) << c.target;
        EXPECT_EQ(reply.Header("content-type"), c.type) << c.target;
        EXPECT_EQ(reply.body, c.body) << c.target;
        EXPECT_EQ(reply.Header("cache-control"), c.cache) << c.target;
        // No origins are configured on this server, so no file may be opened to other pages.
        EXPECT_FALSE(reply.Has("access-control-allow-origin")) << c.target;
    }

    // HEAD has to describe the file just as GET would, with a length of 8 here, but send none of
    // its bytes.
    const auto head = Send(w.Port(), "HEAD", "/index.wasm");
    EXPECT_EQ(head.status, 200);
    EXPECT_EQ(head.Header("content-type"), "application/wasm");
    EXPECT_EQ(head.Header("content-length"), std::to_string(kWasm.size()));
    EXPECT_EQ(head.body, "");

    // Static files need no key, and only GET and HEAD read them.
    EXPECT_EQ(Send(w.Port(), "POST", "/index.html", {{"Content-Type", "application/json"}}, "{}").status,
              404);
    EXPECT_EQ(Send(w.Port(), "GET", "/missing.js").status, 404);
}

// Send puts the target on the wire untouched; a usual HTTP client might fold the dot segments
// first, and the server would never see them.
TEST(WebRoot, RefusesPathsThatLeaveTheRoot) {
    WebRootServer w;
    struct Case {
        std::string target;
        int status;
    };
    // Two kinds of refusal: 400 for a path that is malformed once decoded (dot segments,
    // backslashes, a zero byte), and 404 for one that is well formed but names nothing that may be
    // served. "/%252e%252e/secret.txt" decodes to a folder literally called "%2e%2e", hence 404.
    for (const auto& c : std::vector<Case>{
             {"/../secret.txt", 400},
             {"/sub/../../secret.txt", 400},
             {"/%2e%2e/secret.txt", 400},
             {"/%2E%2E%2Fsecret.txt", 400},
             {"/.%2e/secret.txt", 400},
             {"/sub/%2e%2e/%2e%2e/secret.txt", 400},
             {"/..%5csecret.txt", 400},
             {"/%5c..%5csecret.txt", 400},
             {"/%00/index.html", 400},
             {"/./index.html", 400},
             {"/%252e%252e/secret.txt", 404},  // decoded once only: a name that is not there
             {"//etc/passwd", 404},            // absolute paths are read below the root
             {"/%2Fetc%2Fpasswd", 404},
             {"/leak.txt", 404},       // symlink to a file outside
             {"/up/secret.txt", 404},  // symlinked folder outside
             {"/sub", 404},            // folders are never listed
             {"/sub/", 404},
             {"/fonts/", 404},
         }) {
        const auto reply = Send(w.Port(), "GET", c.target);
        EXPECT_EQ(reply.status, c.status) << c.target;
        // The status alone would not show a file's content slipping into an error page, so the
        // body is searched too.
        EXPECT_THAT(reply.body, Not(HasSubstr("TOP SECRET"))) << c.target;
        // "Style" is part of a file name in "sub", so it would appear if asking for that folder
        // returned a listing.
        EXPECT_THAT(reply.body, Not(HasSubstr("Style"))) << c.target;
    }
}

TEST(WebRoot, ApiKeepsItsRoutes) {
    WebRootServer w;
    const auto login = w.s.PostForm("/user/anonLogin", {});
    EXPECT_EQ(login.status, 200);
    EXPECT_EQ(login.Json()["status"], "success");
    // A file named like a route does not shadow it.
    const auto get = Send(w.Port(), "GET", "/trelis/save");
    // 405 rather than the file: once the API knows a path, a wrong method does not fall through to
    // the static files.
    EXPECT_EQ(get.status, 405);
    EXPECT_THAT(get.body, Not(HasSubstr("not the API")));
    // 401 shows that the request reached the API and was stopped there for its missing key; the
    // static files ask for none.
    EXPECT_EQ(Send(w.Port(), "POST", "/trelis/save", {{"Content-Type", "application/json"}}, "{}").status,
              401);
}

// The keys go out only when three things agree: Sec-Fetch-Site says same-origin, Host is a
// loopback name with this server's port, and Origin, if sent, is the server's own. The refused
// rows break these one at a time or together.
TEST(WebRoot, HandsTheDevelopmentKeysToItsOwnPageOnly) {
    const std::string config = platform_server::PlatformServer::kWebConfigPath;
    // Allowed origins change nothing here: the keys are never for another page.
    WebRootServer dev({"http://localhost:8080"}, true);
    struct Case {
        std::vector<std::pair<std::string, std::string>> headers;
        int status;
    };
    // The port is known only once the server runs, so the Host and Origin values are put together
    // here.
    const std::string port = std::to_string(dev.Port());
    const std::pair<std::string, std::string> page{"Sec-Fetch-Site", "same-origin"};
    for (const auto& c : std::vector<Case>{
             {{page}, 200},
             {{{"Origin", "http://127.0.0.1:" + port}, page}, 200},
             {{{"Host", "localhost:" + port}, page}, 200},
             {{{"Host", "[::1]:" + port}, {"Origin", "http://[::1]:" + port}, page}, 200},
             {{{"Host", "127.0.0.1:" + port}, {"Origin", "http://127.0.0.1:" + port}, page}, 200},
             // Not a browser's request of its own page.
             {{}, 403},
             {{{"Sec-Fetch-Site", "cross-site"}}, 403},
             {{{"Sec-Fetch-Site", "same-site"}}, 403},
             {{{"Sec-Fetch-Site", "none"}}, 403},
             {{{"Origin", "http://localhost:8080"}, page}, 403},
             {{{"Origin", "null"}, page}, 403},
             {{{"Origin", "http://127.0.0.1"}, page}, 403},
             // A page of another name that resolves to this server (DNS rebinding), or another port.
             {{{"Host", "rebind.example:" + port}, {"Origin", "http://rebind.example:" + port}, page}, 403},
             {{{"Host", "rebind.example:" + port}, page}, 403},
             {{{"Host", "127.evil.example:" + port}, page}, 403},
             {{{"Host", "localhost.evil.example:" + port}, page}, 403},
             {{{"Host", "127.1:" + port}, page}, 403},
             {{{"Host", "127.0.0.1"}, page}, 403},
             {{{"Host", "127.0.0.1:1" + port}, page}, 403},
             {{{"Host", "127.0.0.1:" + port}, {"Origin", "http://rebind.example:" + port}, page}, 403},
         }) {
        const auto reply = Send(dev.Port(), "GET", config, c.headers);
        // Labels the case by its headers, since the rows have no names of their own.
        std::string what = c.headers.empty() ? "no headers" : "";
        for (const auto& [name, value] : c.headers) what += name + ": " + value + "; ";
        EXPECT_EQ(reply.status, c.status) << what;
        EXPECT_FALSE(reply.Has("access-control-allow-origin")) << what;
        // Expected on refusals as well as on success, so neither the keys nor a 403 is kept by a
        // cache.
        EXPECT_EQ(reply.Header("cache-control"), "no-store") << what;
        // The keys are compared with those the test server was started with; in a refusal the
        // general key must not appear in the body at all.
        if (c.status == 200) {
            const auto keys = nlohmann::json::parse(reply.body);
            EXPECT_EQ(keys.value("api_key", ""), InProcessServer::kApiKey) << what;
            EXPECT_EQ(keys.value("points_api_key", ""), InProcessServer::kPointsKey) << what;
        } else {
            EXPECT_THAT(reply.body, Not(HasSubstr(InProcessServer::kApiKey))) << what;
        }
    }
    // Configured keys stay on the server; without a web root there is no page to hand them to.
    WebRootServer study;
    // Without development keys the path answers 404 even to the server's own page, which passes
    // every header check above, so it looks like any missing file.
    EXPECT_EQ(Send(study.Port(), "GET", config, {page}).status, 404);
    EXPECT_THAT(Send(study.Port(), "GET", config, {page}).body, Not(HasSubstr(InProcessServer::kApiKey)));
    // The reverse case: development keys are on, but no web root is set.
    InProcessServer bare([](ServerConfig& c) { c.developmentKeys = true; });
    EXPECT_EQ(Send(bare.Server().Port(), "GET", config, {page}).status, 404);
}

TEST(WebRoot, AMissingFolderStopsTheStart) {
    // The service is built directly here, while the next check goes through a whole server start
    // with a path that names the database; both have to end in a ConfigError.
    EXPECT_THROW(platform_server::StaticFileService("/nonexistent/velmora-web-root"), ConfigError);
    EXPECT_THROW(InProcessServer([](ServerConfig& config) { config.webRoot = config.dbPath; }), ConfigError);
}

TEST(CrossOrigin, OffUnlessTheOriginIsConfigured) {
    WebRootServer closed;
    // The page itself is still served. Cross-origin control lies in the missing header, which
    // makes the browser keep the answer from the other page.
    const auto page = Send(closed.Port(), "GET", "/", {{"Origin", "http://localhost:8080"}});
    EXPECT_EQ(page.status, 200);
    EXPECT_FALSE(page.Has("access-control-allow-origin"));
    const auto preflight =
        Send(closed.Port(), "OPTIONS", "/trelis/save",
             {{"Origin", "http://localhost:8080"}, {"Access-Control-Request-Method", "POST"}});
    // A preflight from an origin that is not configured is refused outright, without a hint of
    // which methods exist.
    EXPECT_EQ(preflight.status, 403);
    EXPECT_FALSE(preflight.Has("access-control-allow-origin"));
    EXPECT_FALSE(preflight.Has("access-control-allow-methods"));

    // Configured in mixed case while the request uses lower case, as browsers do; the two have to
    // match.
    WebRootServer open({"HTTP://LocalHost:8080"});
    const auto allowed = Send(open.Port(), "OPTIONS", "/trelis/save",
                              {{"Origin", "http://localhost:8080"},
                               {"Access-Control-Request-Method", "POST"},
                               {"Access-Control-Request-Headers", "api-key, content-type, idempotency-key"}});
    EXPECT_EQ(allowed.status, 204);
    // The answer names the one origin that asked, not a wildcard.
    EXPECT_EQ(allowed.Header("access-control-allow-origin"), "http://localhost:8080");
    EXPECT_THAT(allowed.Header("access-control-allow-methods"), HasSubstr("POST"));
    EXPECT_THAT(allowed.Header("access-control-allow-headers"), HasSubstr("api-key"));
    // Header names ignore case, but this search does not: the list must spell it just so, although
    // the request asked for it in lower case.
    EXPECT_THAT(allowed.Header("access-control-allow-headers"), HasSubstr("Idempotency-Key"));
    // The answer depends on who asks, so caches must keep the answers for different origins apart.
    EXPECT_EQ(allowed.Header("vary"), "Origin");

    // The real request after a preflight must carry the header too; otherwise the browser would
    // send it and then withhold the answer.
    const auto login = Send(open.Port(), "POST", "/user/anonLogin",
                            {{"Origin", "http://localhost:8080"}, {"api-key", InProcessServer::kApiKey}});
    EXPECT_EQ(login.status, 200);
    EXPECT_EQ(login.Header("access-control-allow-origin"), "http://localhost:8080");
    // A refusal carries the header too, so the page can read why.
    const auto refused = Send(open.Port(), "POST", "/user/anonLogin", {{"Origin", "http://localhost:8080"}});
    EXPECT_EQ(refused.status, 401);
    EXPECT_EQ(refused.Header("access-control-allow-origin"), "http://localhost:8080");

    // An origin is scheme, host and port together: a different port, a different scheme and the
    // opaque "null" each count as another origin.
    for (const std::string other : {"http://localhost:8081", "https://localhost:8080", "null"}) {
        EXPECT_FALSE(Send(open.Port(), "GET", "/", {{"Origin", other}}).Has("access-control-allow-origin"))
            << other;
        const auto denied = Send(open.Port(), "OPTIONS", "/trelis/save",
                                 {{"Origin", other}, {"Access-Control-Request-Method", "POST"}});
        EXPECT_EQ(denied.status, 403) << other;
        EXPECT_FALSE(denied.Has("access-control-allow-origin")) << other;
    }
}

TEST(CrossOrigin, ConfigurationTakesOriginsOnly) {
    // The macro has to expand to a string literal, because it is joined to the text after it at
    // compile time. The result is a folder of the source tree, used as the web root.
    const std::string folder = VELMORA_SOURCE_DIR "/platform_server";
    ServerConfig config;
    // The raw string is closed and opened again around the folder, which therefore goes into the
    // JSON unescaped.
    config.ApplyJson(R"({"api_key": "k", "web_root": ")" + folder + R"(",
                         "allowed_origins": ["https://Study.Example.org", "http://127.0.0.1:8080"]})",
                     "test.json");
    config.Validate();
    EXPECT_EQ(config.webRoot, folder);
    EXPECT_EQ(config.allowedOrigins,
              (std::set<std::string>{"https://study.example.org", "http://127.0.0.1:8080"}));

    // The entries fail in different ways: a wildcard for everything or for a subdomain, a trailing
    // slash or path, a scheme other than HTTP, a missing host or a missing scheme. "null" is
    // refused too, since unrelated pages can send it.
    for (const std::string bad : {"*", "http://host/", "http://host/path", "ftp://host", "http://", "host:80",
                                  "null", "http://*.example.org", "http://:80"}) {
        ServerConfig broken;
        // The one-letter key passed validation above, so the error must come from the origin.
        broken.apiKey = "k";
        broken.allowedOrigins = {bad};
        EXPECT_THROW(broken.Validate(), ConfigError) << bad;
    }
    ServerConfig wrongShape;
    // A single text is refused while the JSON is applied, before Validate: the setting takes a
    // list even for one origin.
    EXPECT_THROW(wrongShape.ApplyJson(R"({"allowed_origins": "http://host"})", "test.json"), ConfigError);
}
