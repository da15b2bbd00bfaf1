/*
 * Builds the services over one store and turns each HTTP request into an answer. The front end
 * calls Answer, which guards Route; Route tries preflight, page configuration, web pages, API
 * routes and static files in a fixed order, and API requests pass the key check before their body
 * is parsed. Services return a ServiceAnswer, which Write converts into the HTTP response. Bind
 * must run before the URLs are used, because they and the loopback check read the port it stores;
 * Run and Start call it themselves.
 */
#include "platform_server/PlatformServer.h"

#include "platform_server/FormBody.h"
#include "platform_server/HttpFrontEnd.h"
#include "platform_server/JsonText.h"
#include "platform_server/KnownTables.h"
#include "platform_server/PlatformStores.h"
#include "platform_server/RequestError.h"
#include "platform_server/ServerLog.h"

#include <arpa/inet.h>
#include <netinet/in.h>

#include <algorithm>
#include <cctype>
#include <chrono>

namespace platform_server {

namespace {

std::shared_ptr<const SchemaRegistry> KnownSchema() {
    auto schema = std::make_shared<SchemaRegistry>();
    RegisterKnownTables(*schema);
    return schema;
}

// The lambda takes unsigned char because tolower is undefined for negative values, which bytes
// above 127 can be as plain char.
std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// Drops parameters, spaces and case, so "Application/JSON; charset=utf-8" compares equal to
// "application/json". A missing header gives whatever HeaderOr falls back to, in the same form.
std::string MediaType(const HttpRequest& request) {
    std::string type = request.HeaderOr("Content-Type");
    type = type.substr(0, type.find(';'));
    type.erase(std::remove_if(type.begin(), type.end(), [](unsigned char c) { return std::isspace(c); }),
               type.end());
    return Lower(type);
}

// An empty contentType selects the JSON body; otherwise the text is sent as it is and marked as
// not to be stored by caches.
void Write(HttpResponse& response, const ServiceAnswer& answer) {
    response.status = answer.status;
    if (!answer.contentType.empty()) {
        response.body = answer.text;
        response.Set("Content-Type", answer.contentType);
        response.Set("Cache-Control", "no-store");
    } else {
        // Compact output, with invalid UTF-8 replaced by U+FFFD. The default handler would throw,
        // and error messages can quote bytes the client chose.
        response.body = answer.body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        response.Set("Content-Type", "application/json");
    }
    for (const auto& [name, value] : answer.headers) response.Set(name, value);
    if (answer.closeConnection) response.close = true;
}

// Bounds client-chosen text in logs and messages to 203 bytes, dots included. The cut counts bytes
// and may split a UTF-8 character, which the JSON dump in Write then replaces.
std::string Shorten(std::string text) {
    if (text.size() > 200) text = text.substr(0, 200) + "...";
    return text;
}

void SetHeaders(HttpResponse& response, const CrossOriginPolicy::Headers& headers) {
    for (const auto& [name, value] : headers) response.Set(name, value);
}

void WriteFile(const StaticFileService& files, const HttpRequest& request, HttpResponse& response) {
    // A failed lookup is answered as JSON in the server's own shape; only status 200 goes on to
    // name a file.
    StaticFile file = files.Find(request.path);
    if (file.status != 200)
        return Write(response, Answers::Failure(AnswerShape::ServerResponse, file.status,
                                                file.status == 400 ? "bad_request" : "not_found",
                                                file.message + ": " + Shorten(request.path)));
    if (!file.cacheControl.empty()) response.Set("Cache-Control", file.cacheControl);
    response.Set("Content-Type", file.contentType);
    // Streamed from the file by the front end: the packaged resources can be large.
    response.file = file.path;
    response.fileSize = static_cast<std::uint64_t>(file.size);
}

// "localhost", a 127.x.y.z literal or "[::1]", with `port` (80 when none is given).
bool IsOwnLoopbackHost(const std::string& host, int port) {
    std::string name = host;
    std::string portText = "80";
    // A colon counts as the port separator only when no ']' follows it. "[::1]:8080" splits into
    // "[::1]" and "8080", while in "[::1]" the last colon belongs to the address, so the name
    // stays whole and the port stays 80.
    if (const auto colon = host.rfind(':');
        colon != std::string::npos && host.find(']', colon) == std::string::npos) {
        name = host.substr(0, colon);
        portText = host.substr(colon + 1);
    }
    // Compared as text, so "localhost:" and "localhost:080" do not match port 80.
    if (portText != std::to_string(port)) return false;
    if (name == "localhost" || name == "[::1]") return true;
    in_addr address{};
    // inet_pton takes only the dotted-quad form, so "127.1" or "127.evil.example" are not literals.
    return inet_pton(AF_INET, name.c_str(), &address) == 1 && (ntohl(address.s_addr) >> 24) == 127;
}

// Lets the constructor check the configuration inside its initialiser list, before the store and
// the services are built from it.
ServerConfig Validated(ServerConfig config) {
    config.Validate();
    return config;
}

// The request as the services see it, without its body.
ServiceRequest ServiceRequestOf(const HttpRequest& request, const std::string& method,
                                const std::string& servicePath) {
    ServiceRequest service;
    service.method = method;
    service.path = servicePath;
    service.headers = request.headers;
    service.query = request.query;
    service.peer = request.peer;
    service.bodyBytes = request.body.size();
    return service;
}

// Reads the body as JSON or form fields. Throws RequestError.
void ReadBody(const HttpRequest& request, ServiceRequest& service) {
    // The type matters only when there is a body: an empty one is accepted under whatever
    // Content-Type was sent.
    const std::string type = MediaType(request);
    if (request.body.empty()) {
        service.bodyKind = ServiceRequest::BodyKind::Empty;
    } else if (type == "application/json") {
        service.bodyKind = ServiceRequest::BodyKind::Json;
        service.json = JsonText::Parse(request.body, "the body");
    } else if (type == "application/x-www-form-urlencoded") {
        service.bodyKind = ServiceRequest::BodyKind::Form;
        service.form = FormBody::Parse(request.body);
    } else {
        throw RequestError(415, "unsupported_media_type",
                           "the body must be application/json or application/x-www-form-urlencoded");
    }
}

}  // namespace

PlatformServer::PlatformServer(ServerConfig config)
    : PlatformServer(std::move(config), KnownSchema(), nullptr) {}

// Members are initialised in the order the class declares them, so config, schema and store must
// stay declared ahead of the services built from them. The initialisers read the member config,
// since the parameter has been moved from. The lambda given to users works out its URL at each
// call because the port is unknown until Bind(); a configured publicUrl replaces the bound address
// but keeps the API root path.
PlatformServer::PlatformServer(ServerConfig configuration,
                               std::shared_ptr<const SchemaRegistry> schemaRegistry,
                               std::unique_ptr<PlatformStore> platformStore)
    : config(Validated(std::move(configuration))),
      schema(std::move(schemaRegistry)),
      store(platformStore ? std::move(platformStore) : OpenPlatformStore(config.dbPath, schema)),
      versions(config.retiredVersions, config.blacklistedVersions),
      keys(config.apiKey, config.pointsApiKey),
      router(config.apiRootPath),
      research(*store, *schema, versions, std::chrono::microseconds(config.groupCommitWaitMicroseconds),
               config.offerSaveBatch),
      gameVersions(versions),
      profileOptions(ProfileOptions::Find(config.profileOptions, config.consentDir)),
      users(
          *store, config,
          [this] { return config.publicUrl.empty() ? ApiRootUrl() : config.publicUrl + config.apiRootPath; },
          profileOptions),
      consentForms(config.consentDir.empty() ? ConsentLibrary() : ConsentLibrary::Load(config.consentDir)),
      consents(*store, consentForms),
      gameData(*store),
      profiles(*store, profileOptions),
      site(*store, users, profileOptions),
      study(*store, *schema, config),
      crossOrigin(config.allowedOrigins),
      webFiles(config.webRoot.empty() ? nullptr : std::make_unique<StaticFileService>(config.webRoot)) {
    // Only these six answer through the router. The site and study pages are not registered; Route
    // reaches them by their own path checks.
    research.Register(router);
    gameVersions.Register(router);
    users.Register(router);
    consents.Register(router);
    gameData.Register(router);
    profiles.Register(router);

    HttpFrontEnd::Options options;
    options.host = config.host;
    options.port = config.port;
    options.workers = config.workerThreads;
    options.maxConnections = config.maxConnections;
    options.maxConnectionsPerAddress = config.maxConnectionsPerAddress;
    options.requestDeadline = std::chrono::milliseconds(config.requestTimeoutMs);
    options.idleTimeout = std::chrono::milliseconds(config.keepAliveTimeoutMs);
    options.limits.maxBodyBytes = config.maxBodyBytes;
    // Stays empty when request logging is off, and is handed to the front end that way.
    HttpFrontEnd::Logger logger;
    if (config.logRequests) {
        logger = [](const HttpRequest& request, const HttpResponse& response) {
            // Method, path and status only: headers carry the key, bodies carry tokens. The log
            // escapes what the client chose.
            if (request.method.empty()) {
                ServerLog::Info("unreadable request " + std::to_string(response.status));
                return;
            }
            ServerLog::Info(request.method + " " + Shorten(request.path) + " " +
                            std::to_string(response.status));
        };
    }
    // The first callback answers complete requests; the second shapes the errors the front end
    // raises itself, so they look like those from Route. The first holds `this`, which requires
    // the server to stay at one address.
    http = std::make_unique<HttpFrontEnd>(
        options, [this](const HttpRequest& request) { return Answer(request); },
        [](int status, const std::string& code, const std::string& message) {
            HttpResponse response;
            Write(response, Answers::Failure(AnswerShape::ServerResponse, status, code, message));
            return response;
        },
        logger);
}

// The serving thread uses the members, so it has to end before they are destroyed; destroying a
// joinable std::thread would also terminate the process.
PlatformServer::~PlatformServer() {
    Stop();
}

HttpResponse PlatformServer::Answer(const HttpRequest& request) const {
    HttpResponse response;
    try {
        Route(request, response);
    } catch (const std::exception&) {
        ServerLog::Error("unexpected failure serving " + Shorten(request.path));
        // Route may have set headers or a file before it threw, so the answer starts afresh. The
        // exception's text goes neither to the client nor to the log.
        response = HttpResponse{};
        Write(response,
              Answers::Failure(AnswerShape::ServerResponse, 500, "internal_error", "internal server error"));
    }
    return response;
}

// Each branch fills the response and returns, so the order of the checks decides who owns a path.
// Exceptions other than RequestError pass through to Answer and become a 500.
void PlatformServer::Route(const HttpRequest& request, HttpResponse& response) const {
    // HEAD is GET without the body; the front end leaves the body out.
    const std::string method = request.method == "HEAD" ? "GET" : request.method;
    const std::string origin = request.HeaderOr("Origin");
    // Answered for any path before routing and the key check, because browsers send a preflight
    // without the api-key value. Both headers together mark a preflight; other OPTIONS requests
    // just learn the methods.
    if (method == "OPTIONS") {
        if (request.Has("Origin") && request.Has("Access-Control-Request-Method")) {
            // Set before the origin is judged, so the refusal carries these headers too.
            SetHeaders(response, crossOrigin.PreflightHeaders(origin));
            if (!crossOrigin.Allows(origin))
                return Write(response,
                             Answers::Failure(AnswerShape::ServerResponse, 403, "origin_not_allowed",
                                              "cross-origin requests from this origin are not allowed"));
        } else {
            SetHeaders(response, crossOrigin.AnswerHeaders(origin));
            response.Set("Allow", "GET, HEAD, POST, OPTIONS");
        }
        response.status = 204;
        return;
    }
    if (method != "GET" && method != "POST")
        return Write(response, Answers::Failure(AnswerShape::ServerResponse, 404, "not_found",
                                                "unknown endpoint: " + Shorten(request.path)));
    // Checked ahead of the general cross-origin headers below, which this answer must not carry.
    // Without a web root the path is treated like any other.
    if (method == "GET" && webFiles && request.path == kWebConfigPath)
        return AnswerWebConfig(request, response);

    // The web site's pages sit at the origin's root, whatever the API root; they send no
    // cross-origin headers: another site has no business reading them.
    if (const std::string path = HttpRouter::NormalisePath(request.path);
        WebSiteService::Serves(path) || StudyDashboard::Serves(path)) {
        // The normalised path is used both to choose the page and as the path the page sees.
        ServiceRequest page = ServiceRequestOf(request, method, path);
        try {
            ReadBody(request, page);
        } catch (const RequestError&) {
            // A body the page cannot read carries no form token either: the page refuses it.
            page.bodyKind = ServiceRequest::BodyKind::Empty;
            page.form.clear();
        }
        // The study pages are asked first, so they win a path that both would serve.
        return Write(response, StudyDashboard::Serves(path) ? study.Answer(page) : site.Answer(page));
    }
    // From here on every answer gets these headers, the 401, 404 and 405 errors included.
    SetHeaders(response, crossOrigin.AnswerHeaders(origin));
    // The match can know the path without having a route for this method; the checks below tell
    // 404 from 405 by that. With no route there is no shape to follow, so the server's own is
    // used.
    const HttpRouter::Match match = router.Find(method, request.path);
    const AnswerShape shape = match.route ? match.route->shape : AnswerShape::ServerResponse;
    // API routes come first; the browser build answers every other GET or HEAD.
    if (!match.pathKnown && webFiles && method == "GET") return WriteFile(*webFiles, request, response);
    if (!match.pathKnown)
        return Write(response, Answers::Failure(AnswerShape::ServerResponse, 404, "not_found",
                                                "unknown endpoint: " + Shorten(request.path)));
    // Reached when the path is known but the method is not, for example a GET on a path registered
    // only for POST. The static files are not tried for it.
    if (!match.route)
        return Write(response, Answers::Failure(shape, 405, "method_not_allowed",
                                                method + " is not served at " + Shorten(request.path)));
    // Comes before the body is parsed, so a request without a valid key gets 401 even if its body
    // is unreadable. The path is passed along with the key because the server holds two keys.
    if (match.route->needsKey && !keys.Accepts(request.path, request.HeaderOr("api-key")))
        return Write(response,
                     Answers::Failure(shape, 401, "unauthorized", "missing or wrong api-key header"));

    ServiceRequest service = ServiceRequestOf(request, method, match.servicePath);
    try {
        ReadBody(request, service);
    } catch (const RequestError& e) {
        // A body that cannot be read is reported in the route's own shape, so clients of that
        // route parse it like its other errors.
        return Write(response, Answers::Failure(shape, e.status, e.code, e.what()));
    }
    Write(response, router.Invoke(*match.route, service));
}

void PlatformServer::AnswerWebConfig(const HttpRequest& request, HttpResponse& response) const {
    // Never with cross-origin headers: another page may not read it, whatever allowed_origins says.
    response.Set("Cache-Control", "no-store");
    // Only the server's own page, loaded from a loopback name, gets the keys. The Host must be a
    // loopback name with this server's port, so that a page of another name that resolves here
    // (DNS rebinding) is refused; browsers mark a request of the page itself as same-origin, and a
    // request without that mark (another site's, or not a browser's) is refused too.
    const std::string host = Lower(request.HeaderOr("Host"));
    const bool ownHost = request.Has("Host") && IsOwnLoopbackHost(host, port);
    const bool sameOrigin = Lower(request.HeaderOr("Sec-Fetch-Site")) == "same-origin";
    // Browsers usually leave Origin out of a same-origin GET, so its absence is accepted; when
    // present it must name the same host and port as Host.
    const bool ownOrigin = !request.Has("Origin") || Lower(request.HeaderOr("Origin")) == "http://" + host;
    // This refusal comes before the developmentKeys check, so other callers get the same 403
    // whether or not the server hands out keys.
    if (!ownHost || !sameOrigin || !ownOrigin)
        return Write(response, Answers::Failure(AnswerShape::ServerResponse, 403, "origin_not_allowed",
                                                "the page configuration is for this server's own page"));
    if (!config.developmentKeys)
        return Write(response, Answers::Failure(AnswerShape::ServerResponse, 404, "not_found",
                                                "this server hands no keys to its page"));
    ServiceAnswer answer;
    answer.status = 200;
    answer.body = {{"api_key", config.apiKey}, {"points_api_key", config.pointsApiKey}};
    Write(response, answer);
}

int PlatformServer::Bind() {
    // A port of 0 or more means already bound. Run() and Start() can therefore call Bind() whether
    // or not the caller did.
    if (port >= 0) return port;
    port = http->Bind();
    // The address actually bound decides, whatever name it was given by.
    if ((config.developmentKeys || config.publicKeys) && !http->BoundToLoopback()) {
        // Gives up the front end and returns to the unbound state before throwing. http is null
        // from here on, which is why Stop() tests it.
        http.reset();
        port = -1;
        throw ConfigError("the public development keys serve loopback addresses only, and " + config.host +
                          " is not one; configure keys of your own to serve on it");
    }
    return port;
}

// Serves on the calling thread, which stays in the loop until Stop() is called from elsewhere.
void PlatformServer::Run() {
    Bind();
    http->Run();
}

void PlatformServer::Start() {
    // Done on the caller's thread so that a failure to bind reaches the caller; an exception
    // leaving the new thread would terminate the process.
    Bind();
    // The listening socket queues connections from Bind() on; the loop takes them once it runs.
    thread = std::thread([this] { http->Run(); });
}

// The loop has to be told to stop before the join, or the join would wait for it indefinitely.
// After a direct Run() there is no thread here, so this returns without waiting for the loop. A
// repeated call finds nothing left to join.
void PlatformServer::Stop() {
    if (http) http->Stop();
    if (thread.joinable()) thread.join();
}

std::string PlatformServer::BaseUrl() const {
    const std::string host =
        config.host.find(':') != std::string::npos ? "[" + config.host + "]" : config.host;
    return "http://" + host + ":" + std::to_string(port);
}

std::string PlatformServer::ApiRootUrl() const {
    return BaseUrl() + config.apiRootPath;
}

std::string PlatformServer::ResearchRootUrl() const {
    return ApiRootUrl() + "/trelis/";
}

}  // namespace platform_server
