/*
 * Turns each request into one blocking libcurl transfer. The public request methods all end in
 * Perform; PostJson and PostForm first encode their body and go through Post. Perform clears the
 * shared handle and sets its options anew, so one request's headers or method do not leak into the
 * next, while open connections and cookies carry over. Because the handle is shared, one client
 * must not be used from two threads at once.
 */
#include "tests/support/HttpTestClient.h"

#include <curl/curl.h>

#include <mutex>
#include <stdexcept>

namespace test_support {

namespace {

// libcurl may call this many times for one reply, each time with a piece that is not
// null-terminated, so it appends by length. Returning another count than it was given would make
// curl abort the transfer.
std::size_t Collect(char* data, std::size_t size, std::size_t count, void* target) {
    static_cast<std::string*>(target)->append(data, size * count);
    return size * count;
}

}  // namespace

nlohmann::json HttpReply::Json() const {
    return nlohmann::json::parse(body, nullptr, false);
}

HttpTestClient::HttpTestClient(std::string url) : baseUrl(std::move(url)) {
    static std::once_flag once;
    // The global set-up must come before the first handle is made, and call_once runs it once per
    // process however many clients there are.
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    curl = curl_easy_init();
    if (!curl) throw std::runtime_error("curl_easy_init failed");
}

HttpTestClient::~HttpTestClient() {
    curl_easy_cleanup(static_cast<CURL*>(curl));
}

// Escapes names and values separately, so that only the separators stay bare: {"a", "x y"}, {"b",
// "1&2"} becomes "a=x%20y&b=1%262". No fields give an empty string.
std::string HttpTestClient::FormEncode(const HttpFields& fields) {
    std::string body;
    for (const auto& [name, value] : fields) {
        char* encodedName = curl_easy_escape(nullptr, name.data(), static_cast<int>(name.size()));
        char* encodedValue = curl_easy_escape(nullptr, value.data(), static_cast<int>(value.size()));
        if (!body.empty()) body += '&';
        body += encodedName;
        body += '=';
        body += encodedValue;
        curl_free(encodedName);
        curl_free(encodedValue);
    }
    return body;
}

// A null `body` means a request without body or Content-Type; a pointer to an empty string still
// sends a body of length 0.
HttpReply HttpTestClient::Perform(const std::string& method, const std::string& path, const std::string* body,
                                  const std::string& contentType, const HttpFields& headers) {
    CURL* handle = static_cast<CURL*>(curl);
    curl_easy_reset(handle);
    const std::string url = baseUrl + path;
    HttpReply reply;
    curl_slist* list = nullptr;
    // curl_slist_append copies the text, so the temporary may go, but the list itself must live
    // until the transfer is over.
    for (const auto& [name, value] : headers) list = curl_slist_append(list, (name + ": " + value).c_str());
    if (body) list = curl_slist_append(list, ("Content-Type: " + contentType).c_str());
    // A large body would otherwise wait for "100 Continue" first.
    list = curl_slist_append(list, "Expect:");
    curl_easy_setopt(handle, CURLOPT_URL, url.c_str());
    // The "host!" prefix makes curl read the rest as an address or host name, not as the name of a
    // network interface.
    const std::string source = "host!" + sourceAddress;
    if (!sourceAddress.empty()) curl_easy_setopt(handle, CURLOPT_INTERFACE, source.c_str());
    curl_easy_setopt(handle, CURLOPT_HTTPHEADER, list);
    // An empty file name starts the handle's cookie engine; the reset above keeps what it holds.
    if (keepCookies) curl_easy_setopt(handle, CURLOPT_COOKIEFILE, "");
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, &Collect);
    curl_easy_setopt(handle, CURLOPT_WRITEDATA, &reply.body);
    curl_easy_setopt(handle, CURLOPT_TIMEOUT, 30L);
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    if (body) {
        curl_easy_setopt(handle, CURLOPT_POST, 1L);
        // curl keeps this pointer without copying, so the body must outlive the transfer. The
        // explicit size lets a body contain zero bytes.
        curl_easy_setopt(handle, CURLOPT_POSTFIELDS, body->data());
        curl_easy_setopt(handle, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body->size()));
    }
    // This replaces just the method word: a PUT with a body is still transferred the way a POST
    // is.
    if (method != "GET" && method != "POST") curl_easy_setopt(handle, CURLOPT_CUSTOMREQUEST, method.c_str());
    const CURLcode code = curl_easy_perform(handle);
    // Freed before the check, so that the throwing path does not leak it.
    curl_slist_free_all(list);
    if (code != CURLE_OK)
        throw std::runtime_error(method + " " + url + " failed: " + curl_easy_strerror(code));
    curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &reply.status);
    return reply;
}

HttpReply HttpTestClient::Post(const std::string& path, const std::string& body,
                               const std::string& contentType, const HttpFields& headers) {
    return Perform("POST", path, &body, contentType, headers);
}

HttpReply HttpTestClient::PostJson(const std::string& path, const nlohmann::json& body,
                                   const HttpFields& headers) {
    return Post(path, body.dump(), "application/json", headers);
}

HttpReply HttpTestClient::PostForm(const std::string& path, const HttpFields& fields,
                                   const HttpFields& headers) {
    return Post(path, FormEncode(fields), "application/x-www-form-urlencoded", headers);
}

HttpReply HttpTestClient::Get(const std::string& path, const HttpFields& headers) {
    return Perform("GET", path, nullptr, "", headers);
}

HttpReply HttpTestClient::Send(const std::string& method, const std::string& path, const std::string& body,
                               const std::string& contentType, const HttpFields& headers) {
    return Perform(method, path, &body, contentType, headers);
}

}  // namespace test_support
