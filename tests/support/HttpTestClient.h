#pragma once
// A small blocking HTTP client for tests (libcurl, one reused connection). Transport failures throw
// std::runtime_error; any HTTP status is returned as it came.
#include <nlohmann/json.hpp>

#include <string>
#include <utility>
#include <vector>

namespace test_support {

using HttpFields = std::vector<std::pair<std::string, std::string>>;

struct HttpReply {
    long status = 0;
    std::string body;
    // The body as JSON; a discarded value when it is not JSON.
    nlohmann::json Json() const;
};

class HttpTestClient {
public:
    explicit HttpTestClient(std::string baseUrl);
    ~HttpTestClient();
    HttpTestClient(const HttpTestClient&) = delete;
    HttpTestClient& operator=(const HttpTestClient&) = delete;

    // `path` is appended to the base URL. `headers` are "Name: value" pairs.
    HttpReply Post(const std::string& path, const std::string& body, const std::string& contentType,
                   const HttpFields& headers = {});
    HttpReply PostJson(const std::string& path, const nlohmann::json& body, const HttpFields& headers = {});
    HttpReply PostForm(const std::string& path, const HttpFields& fields, const HttpFields& headers = {});
    HttpReply Get(const std::string& path, const HttpFields& headers = {});
    // Any method with a body (PUT, DELETE, ...).
    HttpReply Send(const std::string& method, const std::string& path, const std::string& body,
                   const std::string& contentType, const HttpFields& headers = {});

    void SetBaseUrl(std::string url) { baseUrl = std::move(url); }
    // Connect from this local address (say "127.0.0.2": every 127.x address is this machine's), so a
    // server sees another client address. Empty: the system's choice.
    void SetSourceAddress(std::string address) { sourceAddress = std::move(address); }
    // Keeps the cookies servers set and sends them back, as a browser does (off by default).
    void KeepCookies() { keepCookies = true; }
    static std::string FormEncode(const HttpFields& fields);

private:
    HttpReply Perform(const std::string& method, const std::string& path, const std::string* body,
                      const std::string& contentType, const HttpFields& headers);

    std::string baseUrl;
    std::string sourceAddress;
    bool keepCookies = false;
    void* curl = nullptr;
};

}  // namespace test_support
