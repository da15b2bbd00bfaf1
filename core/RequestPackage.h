#pragma once
// What a caller hands to WebService::Request: the URL, the form fields and extra headers.
//
// The client changes the package it is given: it sets the "api-key" header (replacing the
// caller's) and gives a Post package without a body an empty one. It does so before Request
// returns and never touches the package afterwards, so a temporary package is safe, and a package
// reused for a second request carries those changes.
#include <optional>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "core/RequestType.h"

namespace Orv {

// Text to text, in insertion order: form fields go out in the order they were added.
using TextDictionary = nlohmann::ordered_map<std::string, std::string>;

struct RequestPackage {
    RequestPackage() = default;
    explicit RequestPackage(std::string url, std::optional<TextDictionary> body = std::nullopt,
                            std::optional<TextDictionary> headers = std::nullopt,
                            RequestType requestType = RequestType::Auto)
        : url(std::move(url)), body(std::move(body)), headers(std::move(headers)), requestType(requestType) {}

    std::string url;
    // Absent: no form (a GET, unless requestType is Post).
    std::optional<TextDictionary> body;
    std::optional<TextDictionary> headers;
    RequestType requestType = RequestType::Auto;
};

}  // namespace Orv
