#include "platform_server/HttpRouter.h"

#include "platform_server/PlatformStore.h"
#include "platform_server/RequestError.h"
#include "platform_server/ServerLog.h"

namespace platform_server {

void HttpRouter::Add(std::string method, std::string path, AnswerShape shape, RouteHandler handler) {
    routes.push_back({std::move(method), NormalisePath(path), shape, std::move(handler)});
}

void HttpRouter::AddPrefix(std::string method, std::string path, AnswerShape shape, RouteHandler handler) {
    Route route{std::move(method), NormalisePath(path), shape, std::move(handler)};
    route.prefix = true;
    routes.push_back(std::move(route));
}

void HttpRouter::AddPage(std::string path, RouteHandler handler) {
    routes.push_back({"GET", NormalisePath(path), AnswerShape::ServerResponse, std::move(handler), false});
}

std::string HttpRouter::NormalisePath(std::string_view path) {
    std::string normal;
    normal.reserve(path.size() + 1);
    if (path.empty() || path.front() != '/') normal += '/';
    for (char c : path) {
        if (c == '/' && !normal.empty() && normal.back() == '/') continue;
        normal += c;
    }
    while (normal.size() > 1 && normal.back() == '/') normal.pop_back();
    return normal;
}

HttpRouter::Match HttpRouter::Find(std::string_view method, std::string_view requestPath) const {
    Match match;
    std::string path = NormalisePath(requestPath);
    if (!apiRootPath.empty()) {
        if (path == apiRootPath) {
            path = "/";
        } else if (path.rfind(apiRootPath + "/", 0) == 0) {
            path = path.substr(apiRootPath.size());
        } else {
            match.servicePath = path;
            return match;
        }
    }
    match.servicePath = path;
    for (const auto& route : routes) {
        const bool below = route.prefix && path.size() > route.path.size() &&
                           path.compare(0, route.path.size(), route.path) == 0 &&
                           path[route.path.size()] == '/';
        if (route.path != path && !below) continue;
        match.pathKnown = true;
        if (route.method == method) {
            match.route = &route;
            break;
        }
    }
    return match;
}

ServiceAnswer HttpRouter::Invoke(const Route& route, const ServiceRequest& request) const {
    try {
        return route.handler(request);
    } catch (const RequestError& e) {
        return Answers::Failure(route.shape, e.status, e.code, e.what());
    } catch (const StoreError& e) {
        ServerLog::Error("storage failure on " + route.path + ": " + e.what());
        return Answers::Failure(route.shape, 503, "storage_error",
                                "the server could not store the request; nothing was stored, try again");
    } catch (const std::exception& e) {
        // This clause stands last because the first one that matches wins.
        ServerLog::Error("internal error on " + route.path + ": " + e.what());
        return Answers::Failure(route.shape, 500, "internal_error",
                                "internal server error; nothing was stored");
    }
}

}  // namespace platform_server
