#include "platform_server/HttpRequest.h"

#include <algorithm>
#include <cctype>

namespace platform_server {

namespace {

bool SameText(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// Whether the comma list `value` holds `token` (case-insensitive).
bool HasToken(std::string_view value, std::string_view token) {
    while (!value.empty()) {
        const auto comma = value.find(',');
        std::string_view part = value.substr(0, comma);
        while (!part.empty() && (part.front() == ' ' || part.front() == '\t')) part.remove_prefix(1);
        while (!part.empty() && (part.back() == ' ' || part.back() == '\t')) part.remove_suffix(1);
        if (SameText(part, token)) return true;
        if (comma == std::string_view::npos) break;
        value.remove_prefix(comma + 1);
    }
    return false;
}

}  // namespace

std::optional<std::string> HttpRequest::Header(std::string_view name) const {
    for (const auto& [key, value] : headers)
        if (SameText(key, name)) return value;
    return std::nullopt;
}

std::string HttpRequest::HeaderOr(std::string_view name, std::string fallback) const {
    auto value = Header(name);
    return value ? *value : std::move(fallback);
}

bool HttpRequest::KeepAlive() const {
    const std::string connection = HeaderOr("Connection");
    if (HasToken(connection, "close")) return false;
    return minorVersion >= 1 || HasToken(connection, "keep-alive");
}

}  // namespace platform_server
