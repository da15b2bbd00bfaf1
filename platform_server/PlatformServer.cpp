#include "platform_server/PlatformServer.h"

#include "platform_server/FormBody.h"
#include "platform_server/JsonText.h"
#include "platform_server/KnownTables.h"
#include "platform_server/RequestError.h"
#include "platform_server/ServerLog.h"
#include "platform_server/SqlitePlatformStore.h"

#include <httplib.h>

#include <arpa/inet.h>
#include <netinet/in.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <fstream>

namespace platform_server {

namespace {

std::shared_ptr<const SchemaRegistry> KnownSchema() {
    auto schema = std::make_shared<SchemaRegistry>();
    RegisterKnownTables(*schema);
    return schema;
}

std::string MediaType(const httplib::Request& request) {
    std::string type = request.get_header_value("Content-Type");
    type = type.substr(0, type.find(';'));
    type.erase(std::remove_if(type.begin(), type.end(), [](unsigned char c) { return std::isspace(c); }),
               type.end());
    std::transform(type.begin(), type.end(), type.begin(), [](unsigned char c) { return std::tolower(c); });
    return type;
}

void Write(httplib::Response& response, const ServiceAnswer& answer) {
    response.status = answer.status;
    response.set_content(answer.body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace),
                         "application/json");
    if (answer.closeConnection) response.set_header("Connection", "close");
}

std::string Shorten(std::string text) {
    if (text.size() > 200) text = text.substr(0, 200) + "...";
    return text;
}

// What was read of a request body before any handler sees it.
struct ReadBody {
    bool tooLarge = false;
    bool failed = false;
    std::string text;
    std::vector<std::pair<std::string, std::string>> multipartFields;
    bool multipart = false;
};

ReadBody ReadContent(const httplib::Request& request, const httplib::ContentReader& reader,
                     std::size_t limit) {
    ReadBody body;
    std::size_t total = 0;
    auto fits = [&](std::size_t length) {
        total += length;
        if (total > limit) body.tooLarge = true;
        return !body.tooLarge;
    };
    bool ok = false;
    if (request.is_multipart_form_data()) {
        body.multipart = true;
        ok = reader(
            [&](const httplib::MultipartFormData& field) {
                body.multipartFields.emplace_back(field.name, std::string());
                return fits(field.name.size());
            },
            [&](const char* data, std::size_t length) {
                if (!fits(length)) return false;
                if (!body.multipartFields.empty()) body.multipartFields.back().second.append(data, length);
                return true;
            });
    } else {
        ok = reader([&](const char* data, std::size_t length) {
            if (!fits(length)) return false;
            body.text.append(data, length);
            return true;
        });
    }
    body.failed = !ok && !body.tooLarge;
    return body;
}

void SetHeaders(httplib::Response& response, const CrossOriginPolicy::Headers& headers) {
    for (const auto& [name, value] : headers) response.set_header(name, value);
}

void WriteFile(const StaticFileService& files, const httplib::Request& request, httplib::Response& response) {
    StaticFile file = files.Find(request.path);
    auto stream = file.status == 200 ? std::make_shared<std::ifstream>(file.path, std::ios::binary) : nullptr;
    if (file.status == 200 && !*stream) {
        file.status = 404;
        file.message = "not found";
    }
    if (file.status != 200)
        return Write(response, Answers::Failure(AnswerShape::ServerResponse, file.status,
                                                file.status == 400 ? "bad_request" : "not_found",
                                                file.message + ": " + Shorten(request.path)));
    if (!file.cacheControl.empty()) response.set_header("Cache-Control", file.cacheControl);
    if (file.size == 0) return response.set_content("", file.contentType);
    // Streamed from the file: the packaged resources can be large.
    response.set_content_provider(
        static_cast<std::size_t>(file.size), file.contentType,
        [stream](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
            char buffer[64 * 1024];
            stream->clear();
            stream->seekg(static_cast<std::streamoff>(offset));
            while (length > 0) {
                stream->read(buffer, static_cast<std::streamsize>(std::min(length, sizeof buffer)));
                const auto got = static_cast<std::size_t>(stream->gcount());
                if (got == 0 || !sink.write(buffer, got)) return false;
                length -= got;
            }
            return true;
        });
}

// "localhost", a 127.x.y.z literal or "[::1]", with `port` (80 when none is given).
bool IsOwnLoopbackHost(const std::string& host, int port) {
    std::string name = host;
    std::string portText = "80";
    if (const auto colon = host.rfind(':');
        colon != std::string::npos && host.find(']', colon) == std::string::npos) {
        name = host.substr(0, colon);
        portText = host.substr(colon + 1);
    }
    if (portText != std::to_string(port)) return false;
    if (name == "localhost" || name == "[::1]") return true;
    in_addr address{};
    // inet_pton takes only the dotted-quad form, so "127.1" or "127.evil.example" are not literals.
    return inet_pton(AF_INET, name.c_str(), &address) == 1 && (ntohl(address.s_addr) >> 24) == 127;
}

ServerConfig Validated(ServerConfig config) {
    config.Validate();
    return config;
}

}  // namespace

PlatformServer::PlatformServer(ServerConfig config)
    : PlatformServer(std::move(config), KnownSchema(), nullptr) {}

PlatformServer::PlatformServer(ServerConfig configuration,
                               std::shared_ptr<const SchemaRegistry> schemaRegistry,
                               std::unique_ptr<PlatformStore> platformStore)
    : config(Validated(std::move(configuration))),
      schema(std::move(schemaRegistry)),
      store(platformStore ? std::move(platformStore)
                          : std::make_unique<SqlitePlatformStore>(config.dbPath, schema)),
      versions(config.retiredVersions, config.blacklistedVersions),
      keys(config.apiKey, config.pointsApiKey),
      router(config.apiRootPath),
      research(*store, *schema, versions),
      gameVersions(versions),
      users(*store),
      crossOrigin(config.allowedOrigins),
      webFiles(config.webRoot.empty() ? nullptr : std::make_unique<StaticFileService>(config.webRoot)),
      http(std::make_unique<httplib::Server>()) {
    research.Register(router);
    gameVersions.Register(router);
    users.Register(router);
    Wire();
}

PlatformServer::~PlatformServer() {
    Stop();
}

void PlatformServer::Wire() {
    http->set_payload_max_length(config.maxBodyBytes);
    http->set_keep_alive_max_count(1000);
    // Headers and body go out in separate writes; without this each keep-alive answer waits for the
    // peer's delayed ACK (about 40 ms).
    http->set_tcp_nodelay(true);
    http->set_read_timeout(10, 0);
    // An idle keep-alive connection holds a worker, and Stop() waits for every worker.
    http->set_keep_alive_timeout(1);

    auto handle = [this](const std::string& method, const httplib::Request& request,
                         httplib::Response& response, const httplib::ContentReader* reader) {
        SetHeaders(response, crossOrigin.AnswerHeaders(request.get_header_value("Origin")));
        const HttpRouter::Match match = router.Find(method, request.path);
        const AnswerShape shape = match.route ? match.route->shape : AnswerShape::ServerResponse;

        // The body is read whatever the outcome, so the connection stays usable for the next request.
        ReadBody body;
        const bool hasBody = request.has_header("Content-Length") || request.has_header("Transfer-Encoding");
        if (reader && hasBody) {
            if (request.get_header_value<std::uint64_t>("Content-Length") > config.maxBodyBytes) {
                body.tooLarge = true;
            } else {
                body = ReadContent(request, *reader, config.maxBodyBytes);
                // The library refuses a chunked body past the cap by itself.
                if (body.failed && response.status == 413) body.tooLarge = true;
            }
        }
        if (body.tooLarge) {
            ServiceAnswer answer = Answers::Failure(shape, 413, "payload_too_large",
                                                    "the request body is larger than the limit of " +
                                                        std::to_string(config.maxBodyBytes) + " bytes");
            answer.closeConnection = true;
            return Write(response, answer);
        }
        if (body.failed) {
            ServiceAnswer answer =
                Answers::Failure(shape, 400, "bad_request", "the request body could not be read");
            answer.closeConnection = true;
            return Write(response, answer);
        }
        // API routes come first; the browser build answers every other GET or HEAD.
        if (!match.pathKnown && webFiles && (request.method == "GET" || request.method == "HEAD"))
            return WriteFile(*webFiles, request, response);
        if (!match.pathKnown)
            return Write(response, Answers::Failure(AnswerShape::ServerResponse, 404, "not_found",
                                                    "unknown endpoint: " + Shorten(request.path)));
        if (!match.route)
            return Write(response, Answers::Failure(shape, 405, "method_not_allowed",
                                                    method + " is not served at " + Shorten(request.path)));
        if (!keys.Accepts(request.path, request.get_header_value("api-key")))
            return Write(response,
                         Answers::Failure(shape, 401, "unauthorized", "missing or wrong api-key header"));

        ServiceRequest service;
        service.method = method;
        service.path = match.servicePath;
        for (const auto& [name, value] : request.headers) service.headers.emplace_back(name, value);
        try {
            const std::string type = MediaType(request);
            if (body.multipart) {
                service.bodyKind = ServiceRequest::BodyKind::Form;
                for (auto& field : body.multipartFields) {
                    if (!FormBody::IsValidUtf8(field.first) || !FormBody::IsValidUtf8(field.second))
                        throw RequestError::BadRequest("the form field \"" + Shorten(field.first) +
                                                       "\" is not valid UTF-8");
                    service.form.push_back(std::move(field));
                }
            } else if (body.text.empty()) {
                service.bodyKind = ServiceRequest::BodyKind::Empty;
            } else if (type == "application/json") {
                service.bodyKind = ServiceRequest::BodyKind::Json;
                service.json = JsonText::Parse(body.text, "the body");
            } else if (type == "application/x-www-form-urlencoded") {
                service.bodyKind = ServiceRequest::BodyKind::Form;
                service.form = FormBody::Parse(body.text);
            } else {
                throw RequestError(415, "unsupported_media_type",
                                   "the body must be application/json or application/x-www-form-urlencoded");
            }
        } catch (const RequestError& e) {
            return Write(response, Answers::Failure(shape, e.status, e.code, e.what()));
        }
        Write(response, router.Invoke(*match.route, service));
    };

    http->Get(".*", [this, handle](const httplib::Request& request, httplib::Response& response) {
        if (webFiles && request.path == kWebConfigPath) return AnswerWebConfig(request, response);
        handle("GET", request, response, nullptr);
    });
    http->Post(
        ".*", [handle](const httplib::Request& request, httplib::Response& response,
                       const httplib::ContentReader& reader) { handle("POST", request, response, &reader); });
    http->Options(".*", [this](const httplib::Request& request, httplib::Response& response) {
        const std::string origin = request.get_header_value("Origin");
        if (request.has_header("Origin") && request.has_header("Access-Control-Request-Method")) {
            SetHeaders(response, crossOrigin.PreflightHeaders(origin));
            if (!crossOrigin.Allows(origin))
                return Write(response,
                             Answers::Failure(AnswerShape::ServerResponse, 403, "origin_not_allowed",
                                              "cross-origin requests from this origin are not allowed"));
        } else {
            SetHeaders(response, crossOrigin.AnswerHeaders(origin));
            response.set_header("Allow", "GET, HEAD, POST, OPTIONS");
        }
        response.status = 204;
    });

    // Whatever the library answers by itself (unknown method, malformed request line, a declared
    // length over the cap) still gets a JSON body.
    http->set_error_handler(
        httplib::Server::HandlerWithResponse([this](const httplib::Request&, httplib::Response& response) {
            if (!response.body.empty()) return httplib::Server::HandlerResponse::Unhandled;
            std::string code = "bad_request";
            std::string message = "the request could not be served";
            switch (response.status) {
                case 404:
                    code = "not_found";
                    message = "unknown endpoint";
                    break;
                case 405:
                    code = "method_not_allowed";
                    message = "method not allowed";
                    break;
                case 413:
                    code = "payload_too_large";
                    message = "the request body is larger than the limit of " +
                              std::to_string(config.maxBodyBytes) + " bytes";
                    break;
                case 414:
                    code = "uri_too_long";
                    message = "the request address is too long";
                    break;
                case 400:
                    message = "malformed HTTP request";
                    break;
                default:
                    if (response.status >= 500) {
                        code = "internal_error";
                        message = "internal server error";
                    }
            }
            Write(response, Answers::Failure(AnswerShape::ServerResponse, response.status, code, message));
            return httplib::Server::HandlerResponse::Handled;
        }));
    http->set_exception_handler([](const httplib::Request& request, httplib::Response& response,
                                   std::exception_ptr) {
        ServerLog::Error("unexpected failure serving " + Shorten(request.path));
        Write(response,
              Answers::Failure(AnswerShape::ServerResponse, 500, "internal_error", "internal server error"));
    });
    if (config.logRequests) {
        http->set_logger([](const httplib::Request& request, const httplib::Response& response) {
            // Method, path and status only: headers carry the key, bodies carry tokens.
            if (request.method.empty()) {
                // What follows a refused body on a closing connection does not parse as a request.
                ServerLog::Info("unreadable request " + std::to_string(response.status));
                return;
            }
            ServerLog::Info(request.method + " " + Shorten(request.path) + " " +
                            std::to_string(response.status));
        });
    }
}

void PlatformServer::AnswerWebConfig(const httplib::Request& request, httplib::Response& response) const {
    // Never with cross-origin headers: another page may not read it, whatever allowed_origins says.
    response.set_header("Cache-Control", "no-store");
    auto lower = [](std::string text) {
        std::transform(text.begin(), text.end(), text.begin(),
                       [](unsigned char c) { return std::tolower(c); });
        return text;
    };
    // Only the server's own page, loaded from a loopback name, gets the keys. The Host must be a
    // loopback name with this server's port, so that a page of another name that resolves here
    // (DNS rebinding) is refused; browsers mark a request of the page itself as same-origin, and a
    // request without that mark (another site's, or not a browser's) is refused too.
    const std::string host = lower(request.get_header_value("Host"));
    const bool ownHost = request.has_header("Host") && IsOwnLoopbackHost(host, port);
    const bool sameOrigin = lower(request.get_header_value("Sec-Fetch-Site")) == "same-origin";
    const bool ownOrigin =
        !request.has_header("Origin") || lower(request.get_header_value("Origin")) == "http://" + host;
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
    if (port >= 0) return port;
    if (config.port == 0) {
        port = http->bind_to_any_port(config.host);
    } else {
        port = http->bind_to_port(config.host, config.port) ? config.port : -1;
    }
    if (port < 0) {
        port = -1;
        throw std::runtime_error("cannot listen on " + config.host + ":" + std::to_string(config.port));
    }
    return port;
}

void PlatformServer::Run() {
    Bind();
    http->listen_after_bind();
}

void PlatformServer::Start() {
    Bind();
    thread = std::thread([this] { http->listen_after_bind(); });
    // stop() is a no-op until the accept loop runs, so wait for it before handing control back.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!http->is_running() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (!http->is_running()) throw std::runtime_error("the server did not start");
}

void PlatformServer::Stop() {
    if (http) http->stop();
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
