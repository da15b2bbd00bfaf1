#include "platform_server/HttpRequestReader.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace platform_server {

namespace {

bool IsTokenChar(unsigned char c) {
    return std::isalnum(c) ||
           std::string_view("!#$%&'*+-.^_`|~").find(static_cast<char>(c)) != std::string_view::npos;
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

bool SameText(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

using Refusal = HttpRequestReader::Refusal;

Refusal Bad(std::string message) {
    return Refusal{400, "bad_request", std::move(message)};
}

}  // namespace

std::string HttpRequestReader::DecodePath(std::string_view path) {
    std::string decoded;
    decoded.reserve(path.size());
    for (std::size_t i = 0; i < path.size(); ++i) {
        if (path[i] == '%' && i + 2 < path.size()) {
            const int high = HexValue(path[i + 1]);
            const int low = HexValue(path[i + 2]);
            if (high >= 0 && low >= 0) {
                decoded += static_cast<char>(high * 16 + low);
                i += 2;
                continue;
            }
        }
        decoded += path[i];
    }
    return decoded;
}

std::optional<Refusal> HttpRequestReader::ParseHead(std::string_view head, HttpRequest& request,
                                                    std::size_t& length) {
    const auto lineEnd = head.find("\r\n");
    const std::string_view line = head.substr(0, lineEnd);
    // "METHOD SP target SP HTTP/1.x", single spaces, as senders must write it.
    const auto firstSpace = line.find(' ');
    const auto lastSpace = line.rfind(' ');
    if (firstSpace == std::string_view::npos || firstSpace == 0 || lastSpace == firstSpace)
        return Bad("malformed HTTP request line");
    const std::string_view method = line.substr(0, firstSpace);
    const std::string_view target = line.substr(firstSpace + 1, lastSpace - firstSpace - 1);
    const std::string_view version = line.substr(lastSpace + 1);
    if (!std::all_of(method.begin(), method.end(), [](unsigned char c) { return IsTokenChar(c); }))
        return Bad("malformed HTTP request line");
    if (target.empty() || target.front() != '/' ||
        !std::all_of(target.begin(), target.end(), [](unsigned char c) { return c > 0x20 && c < 0x7F; }))
        return Bad("malformed HTTP request line");
    if (version != "HTTP/1.1" && version != "HTTP/1.0")
        return Refusal{505, "http_version_not_supported", "only HTTP/1.0 and HTTP/1.1 are served"};
    request.method = std::string(method);
    request.target = std::string(target);
    request.minorVersion = version.back() - '0';
    const auto question = target.find('?');
    request.path = DecodePath(target.substr(0, question));
    request.query = question == std::string_view::npos ? "" : std::string(target.substr(question + 1));

    request.headers.clear();
    std::optional<std::size_t> declared;
    bool chunked = false;
    std::string_view rest = lineEnd == std::string_view::npos ? std::string_view() : head.substr(lineEnd + 2);
    while (!rest.empty()) {
        const auto end = rest.find("\r\n");
        const std::string_view field = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 2);
        if (field.empty()) continue;
        const auto colon = field.find(':');
        // No folded lines, no space before the colon, a token for a name.
        if (colon == std::string_view::npos || colon == 0 ||
            !std::all_of(field.begin(), field.begin() + static_cast<std::ptrdiff_t>(colon),
                         [](unsigned char c) { return IsTokenChar(c); }))
            return Bad("malformed HTTP header line");
        const std::string_view name = field.substr(0, colon);
        const std::string_view value = Trim(field.substr(colon + 1));
        if (std::any_of(value.begin(), value.end(),
                        [](unsigned char c) { return (c < 0x20 && c != '\t') || c == 0x7F; }))
            return Bad("malformed HTTP header line");
        if (SameText(name, "Content-Length")) {
            // Digits only; a second header or a list must say the same, or the body's end is ambiguous.
            std::size_t value64 = 0;
            const auto [end64, error] = std::from_chars(value.data(), value.data() + value.size(), value64);
            if (value.empty() || error != std::errc() || end64 != value.data() + value.size())
                return Bad("the Content-Length header is not one whole number");
            if (declared && *declared != value64) return Bad("conflicting Content-Length headers");
            declared = value64;
        } else if (SameText(name, "Transfer-Encoding")) {
            chunked = true;
        }
        request.headers.emplace_back(std::string(name), std::string(value));
    }
    if (chunked && declared) return Bad("a request may not carry both Transfer-Encoding and Content-Length");
    if (chunked)
        return Refusal{411, "length_required",
                       "chunked request bodies are not accepted; send a Content-Length"};
    length = declared.value_or(0);
    return std::nullopt;
}

HttpRequestReader::State HttpRequestReader::Refuse(int status, std::string code, std::string message) {
    refused = Refusal{status, std::move(code), std::move(message)};
    return state = State::Refused;
}

HttpRequestReader::State HttpRequestReader::Append(std::string_view bytes) {
    if (state != State::NeedMore) return state;
    buffer.append(bytes);
    if (!headRead) {
        // Blank lines before a request are allowed (and left by some clients after a body).
        const auto start = buffer.find_first_not_of("\r\n");
        if (start == std::string::npos) {
            buffer.clear();
            return state;
        }
        if (start > 0) buffer.erase(0, start);
        const auto end = buffer.find("\r\n\r\n");
        if (end == std::string::npos) {
            if (buffer.size() > limits.maxHeadBytes) {
                const bool lineOnly = buffer.find("\r\n") == std::string::npos;
                return lineOnly ? Refuse(414, "uri_too_long", "the request address is too long")
                                : Refuse(431, "headers_too_large", "the request headers are too large");
            }
            return state;
        }
        if (end + 4 > limits.maxHeadBytes)
            return Refuse(431, "headers_too_large", "the request headers are too large");
        current = HttpRequest{};
        if (auto refusal = ParseHead(std::string_view(buffer).substr(0, end + 2), current, bodyLength)) {
            refused = *refusal;
            return state = State::Refused;
        }
        if (bodyLength > limits.maxBodyBytes)
            return Refuse(413, "payload_too_large",
                          "the request body is larger than the limit of " +
                              std::to_string(limits.maxBodyBytes) + " bytes");
        buffer.erase(0, end + 4);
        headRead = true;
        const auto expect = current.Header("Expect");
        continueAsked = expect && SameText(*expect, "100-continue") && bodyLength > 0;
        continueAnswered = false;
    }
    if (buffer.size() < bodyLength) return state;
    current.body = buffer.substr(0, bodyLength);
    buffer.erase(0, bodyLength);
    return state = State::Complete;
}

bool HttpRequestReader::WantsContinue() {
    if (!headRead || !continueAsked || continueAnswered || state != State::NeedMore) return false;
    continueAnswered = true;
    return true;
}

HttpRequest HttpRequestReader::Take() {
    HttpRequest request = std::move(current);
    current = HttpRequest{};
    headRead = false;
    bodyLength = 0;
    state = State::NeedMore;
    return request;
}

}  // namespace platform_server
