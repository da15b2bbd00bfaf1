#include "platform_server/HttpResponse.h"

#include <algorithm>
#include <cctype>

namespace platform_server {

namespace {

bool SameText(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

}  // namespace

void HttpResponse::Set(const std::string& name, std::string value) {
    for (auto& [key, existing] : headers)
        if (SameText(key, name)) {
            existing = std::move(value);
            return;
        }
    headers.emplace_back(name, std::move(value));
}

std::string HttpResponse::Get(const std::string& name) const {
    for (const auto& [key, value] : headers)
        if (SameText(key, name)) return value;
    return "";
}

std::string HttpResponse::Head(bool keepAlive, int keepAliveSeconds) const {
    std::string head = "HTTP/1.1 " + std::to_string(status) + " " + Reason(status) + "\r\n";
    for (const auto& [name, value] : headers) {
        if (SameText(name, "Connection") || SameText(name, "Content-Length") || SameText(name, "Keep-Alive"))
            continue;
        head += name + ": " + value + "\r\n";
    }
    if (keepAlive) {
        head += "Connection: Keep-Alive\r\nKeep-Alive: timeout=" + std::to_string(keepAliveSeconds) + "\r\n";
    } else {
        head += "Connection: close\r\n";
    }
    // 1xx, 204 and 304 answers carry no body and no length.
    if (status >= 200 && status != 204 && status != 304)
        head += "Content-Length: " + std::to_string(BodySize()) + "\r\n";
    head += "\r\n";
    return head;
}

const char* HttpResponse::Reason(int status) {
    switch (status) {
        case 100:
            return "Continue";
        case 200:
            return "OK";
        case 204:
            return "No Content";
        case 400:
            return "Bad Request";
        case 401:
            return "Unauthorized";
        case 403:
            return "Forbidden";
        case 404:
            return "Not Found";
        case 405:
            return "Method Not Allowed";
        case 408:
            return "Request Timeout";
        case 409:
            return "Conflict";
        case 411:
            return "Length Required";
        case 413:
            return "Payload Too Large";
        case 414:
            return "URI Too Long";
        case 415:
            return "Unsupported Media Type";
        case 422:
            return "Unprocessable Entity";
        case 431:
            return "Request Header Fields Too Large";
        case 500:
            return "Internal Server Error";
        case 501:
            return "Not Implemented";
        case 503:
            return "Service Unavailable";
        case 505:
            return "HTTP Version Not Supported";
        default:
            return status < 400 ? "OK" : status < 500 ? "Bad Request" : "Internal Server Error";
    }
}

}  // namespace platform_server
