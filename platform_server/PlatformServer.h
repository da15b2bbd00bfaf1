#pragma once
// The local platform server: routing and answers of the services over one store, behind our own
// event-driven front end (HttpFrontEnd). Every answer is JSON, errors included, except the files of
// the browser build (config.webRoot), which are served at "/" wherever no API route is.
#include "platform_server/ApiKeyVerifier.h"
#include "platform_server/ConsentLibrary.h"
#include "platform_server/ConsentService.h"
#include "platform_server/CrossOriginPolicy.h"
#include "platform_server/GameDataService.h"
#include "platform_server/GameVersionService.h"
#include "platform_server/HttpRequest.h"
#include "platform_server/HttpResponse.h"
#include "platform_server/HttpRouter.h"
#include "platform_server/PlatformStore.h"
#include "platform_server/ProfileOptions.h"
#include "platform_server/ProfileService.h"
#include "platform_server/ResearchDataService.h"
#include "platform_server/SchemaRegistry.h"
#include "platform_server/ServerConfig.h"
#include "platform_server/StaticFileService.h"
#include "platform_server/StudyDashboard.h"
#include "platform_server/UserService.h"
#include "platform_server/VersionPolicy.h"
#include "platform_server/WebSiteService.h"

#include <memory>
#include <string>
#include <thread>

namespace platform_server {

class HttpFrontEnd;

class PlatformServer {
public:
    // With a web root: where the page asks for the keys of its requests. Answered to the server's
    // own page only (same-origin requests), and only while the public development keys are in use;
    // otherwise 404, as if absent. A served page never carries a key in its files.
    static constexpr const char* kWebConfigPath = "/velmora-web-config";

    // The SQLite store at config.dbPath with the kitchen game's research tables.
    explicit PlatformServer(ServerConfig config);
    // A null store opens the SQLite store at config.dbPath with `schema`'s research tables.
    PlatformServer(ServerConfig config, std::shared_ptr<const SchemaRegistry> schema,
                   std::unique_ptr<PlatformStore> store);
    ~PlatformServer();
    PlatformServer(const PlatformServer&) = delete;
    PlatformServer& operator=(const PlatformServer&) = delete;

    // Binds config.host:config.port (port 0: any free port) and returns the port. Throws on failure.
    int Bind();
    // Serves until Stop(). Binds first if Bind() was not called.
    void Run();
    // Bind() and Run() on a thread of its own; connections are accepted once it returns.
    void Start();
    void Stop();

    // The answer to one complete request, as the front end hands it over: routing, keys, body
    // parsing and the services. Thread-safe; never throws. (HttpRequestReader turns bytes into the
    // request.)
    HttpResponse Answer(const HttpRequest& request) const;

    int Port() const { return port; }
    std::string BaseUrl() const;          // "http://127.0.0.1:PORT"
    std::string ApiRootUrl() const;       // BaseUrl() + the API root path
    std::string ResearchRootUrl() const;  // ApiRootUrl() + "/trelis/"
    PlatformStore& Store() { return *store; }
    const ServerConfig& Config() const { return config; }
    const StaticFileService* WebFiles() const { return webFiles.get(); }
    const SaveCommitter& Committer() const { return research.Committer(); }

private:
    void Route(const HttpRequest& request, HttpResponse& response) const;
    void AnswerWebConfig(const HttpRequest& request, HttpResponse& response) const;

    ServerConfig config;
    std::shared_ptr<const SchemaRegistry> schema;
    std::unique_ptr<PlatformStore> store;
    VersionPolicy versions;
    ApiKeyVerifier keys;
    HttpRouter router;
    ResearchDataService research;
    GameVersionService gameVersions;
    ProfileOptions profileOptions;  // read and checked before the server starts
    UserService users;
    ConsentLibrary consentForms;  // read and checked before the server starts
    ConsentService consents;
    GameDataService gameData;
    ProfileService profiles;
    WebSiteService site;   // the web site's pages, at the origin's root
    StudyDashboard study;  // the researchers' pages at "/study"
    CrossOriginPolicy crossOrigin;
    std::unique_ptr<StaticFileService> webFiles;  // set when config.webRoot names a folder
    std::unique_ptr<HttpFrontEnd> http;
    std::thread thread;
    int port = -1;
};

}  // namespace platform_server
