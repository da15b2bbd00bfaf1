#pragma once
// Maps request paths below the configured API root to service handlers, and turns what a handler
// throws into the endpoint's JSON answer. Each service registers its own routes (Register(router)).
#include "platform_server/Answers.h"
#include "platform_server/ServiceRequest.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform_server {

using RouteHandler = std::function<ServiceAnswer(const ServiceRequest&)>;

struct Route {
    std::string method;
    std::string path;  // below the API root: "/trelis/save"
    AnswerShape shape = AnswerShape::ServerResponse;
    RouteHandler handler;
    bool needsKey = true;  // pages opened from a link in a browser carry no api-key
    bool prefix = false;   // also serves every path below `path` (the handler reads the rest)
};

class HttpRouter {
public:
    explicit HttpRouter(std::string apiRootPath) : apiRootPath(std::move(apiRootPath)) {}

    void Add(std::string method, std::string path, AnswerShape shape, RouteHandler handler);
    // A route for `path` and every path below it.
    void AddPrefix(std::string method, std::string path, AnswerShape shape, RouteHandler handler);
    // A page without the api-key check; its handler answers a page of its own (ServiceAnswer::text).
    void AddPage(std::string path, RouteHandler handler);

    struct Match {
        const Route* route = nullptr;  // set when path and method match
        bool pathKnown = false;        // the path exists under another method
        std::string servicePath;       // the request path below the API root
    };
    Match Find(std::string_view method, std::string_view requestPath) const;

    // Runs the handler; a RequestError becomes its own answer, a storage failure 503 (worth a
    // retry), anything else 500. Messages of unexpected failures stay in the server log.
    ServiceAnswer Invoke(const Route& route, const ServiceRequest& request) const;

    // Repeated '/' collapse and a trailing '/' goes, so "//trelis/save/" is "/trelis/save".
    static std::string NormalisePath(std::string_view path);

private:
    std::string apiRootPath;
    std::vector<Route> routes;
};

}  // namespace platform_server
