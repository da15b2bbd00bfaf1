/*
 * Picks service roots and keys, carries out the two kinds of HTTP exchange, and writes the log
 * lines around them. The Request template adds the key, copies the package and goes through
 * WebRequest, while Post writes its body and goes through SendJson. The two differ when no answer
 * comes: WebRequest throws, SendJson fills in an error text and still returns a body. Neither
 * looks at the HTTP status; the templates read and judge the text. The log helpers pass URLs, form
 * bodies and answers through WebServiceLogText for masking.
 */
#include "core/WebService.h"

#include <cctype>

#include "core/Core.h"
#include "core/CredentialMask.h"
#include "core/NetworkException.h"
#include "core/ServiceConfiguration.h"
#include "core/WebServiceLogText.h"
#include "engine/net/Http.h"
#include "engine/platform/Log.h"

namespace Orv {

// ---- Environments and service roots -------------------------------------------------------

const std::string& WebService::API_ROOT_URL_PRODUCTION() {
    return ServiceConfiguration::RootsFor(Environment::Production).apiRoot;
}
const std::string& WebService::API_ROOT_URL_STAGING() {
    return ServiceConfiguration::RootsFor(Environment::Staging).apiRoot;
}
const std::string& WebService::API_ROOT_URL_DEV() {
    return ServiceConfiguration::RootsFor(Environment::Development).apiRoot;
}
const std::string& WebService::WEBSITE_URL_PRODUCTION() {
    return ServiceConfiguration::RootsFor(Environment::Production).websiteRoot;
}
const std::string& WebService::WEBSITE_URL_STAGING() {
    return ServiceConfiguration::RootsFor(Environment::Staging).websiteRoot;
}
const std::string& WebService::WEBSITE_URL_DEV() {
    return ServiceConfiguration::RootsFor(Environment::Development).websiteRoot;
}

// Development leaves the switch to share the last return, so a value cast from outside the enum
// also gets the development root instead of running off the end of the function.
const std::string& WebService::EnvironmentToWebsiteRootUrl(Environment environment) {
    switch (environment) {
        case Environment::Staging:
            return API_ROOT_URL_STAGING();
        case Environment::Production:
            return API_ROOT_URL_PRODUCTION();
        case Environment::Development:
            break;
    }
    return API_ROOT_URL_DEV();
}

// The roots have no trailing slash, so the leading slash added here is the single separator: a
// root ending in "host" gives "host/wp-json/".
std::string WebService::EnvironmentToApiRootUrl(Environment environment) {
    return EnvironmentToWebsiteRootUrl(environment) + "/wp-json/";
}

const std::string& WebService::GetWebsiteURL(Environment environment) {
    return environment == Environment::Production ? WEBSITE_URL_PRODUCTION() : WEBSITE_URL_STAGING();
}

// ---- Requests -----------------------------------------------------------------------------

namespace {

// HTTP header names ignore case, so "content-type" matches "Content-Type". The casts to unsigned
// char are required: tolower is undefined for a negative char.
bool SameHeaderName(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// A header the caller sets replaces the client's own of the same name.
void SetHeader(engine::HttpHeaders& headers, const std::string& name, const std::string& value) {
    // The match is replaced in place and keeps its existing spelling. Appending instead would send
    // the same header twice with different values.
    for (auto& [existing, existingValue] : headers) {
        if (SameHeaderName(existing, name)) {
            existingValue = value;
            return;
        }
    }
    headers.emplace_back(name, value);
}

}  // namespace

// The match is case-sensitive and covers the whole URL, path and query alike.
const std::string& WebService::UrlToApiKey(std::string_view url) {
    return url.find("orv_points") != std::string_view::npos ? ServiceConfiguration::PointsApiKey()
                                                            : ServiceConfiguration::ApiKey();
}

// Changes the caller's package, creating the header map when there is none. It has to run before
// SendAndTreatRequest copies the headers, or the request goes out without the key.
void WebService::AddAPIKeyToHeadersIfNecessary(RequestPackage& requestPackage) {
    if (!requestPackage.headers) requestPackage.headers.emplace();
    (*requestPackage.headers)["api-key"] = UrlToApiKey(requestPackage.url);
}

// A missing dictionary and an empty one both give an empty form. SendAndTreatRequest keeps them
// apart by calling this only when there is a body, so an empty body is still sent as a POST.
WebService::Form WebService::DictionaryToForm(const std::optional<TextDictionary>& dictionary) {
    Form form;
    if (!dictionary) return form;
    form.reserve(dictionary->size());
    for (const auto& [key, value] : *dictionary) form.emplace_back(key, value);
    return form;
}

// The parameters are taken by value because this is a coroutine: they live in its frame and stay
// valid across the wait. The presence of the form, not its size, chooses POST.
engine::Task<std::string> WebService::WebRequest(std::string url, std::optional<Form> form,
                                                 std::optional<TextDictionary> headers) {
    engine::HttpRequest request;
    request.url = std::move(url);
    if (form) {
        request.method = "POST";
        request.headers.emplace_back("Content-Type", "application/x-www-form-urlencoded");
        request.body = engine::Http::FormEncode(*form);
    } else {
        request.method = "GET";
    }
    // Applied after the client's own Content-Type so that a caller's value for that header wins.
    if (headers)
        for (const auto& [name, value] : *headers) SetHeader(request.headers, name, value);
    request.timeoutSeconds = kFormRequestTimeoutSeconds;

    engine::HttpResponse response = co_await engine::Http::Send(std::move(request));
    // Only a missing answer throws. A 404 or 500 with a body returns normally, which lets
    // ReadAndJudge find the server's own message in it.
    if (response.networkError) {
        if (response.error.empty()) throw NetworkException();
        throw NetworkException(response.error);
    }
    // An HTTP error status is read and judged like any other answer.
    co_return std::move(response.body);
}

// Uses the general key whatever the URL, without asking UrlToApiKey. networkError is written after
// the wait, so it must outlive the task; Post points it at a local in its own coroutine frame. It
// may be null, and then the error text is dropped.
engine::Task<std::string> WebService::SendJson(std::string url, std::string body, std::string* networkError) {
    engine::HttpRequest request;
    request.method = "POST";
    request.url = std::move(url);
    request.body = std::move(body);
    request.headers.emplace_back("Content-Type", "application/json");
    request.headers.emplace_back("api-key", ServiceConfiguration::ApiKey());
    request.timeoutSeconds = kJsonPostTimeoutSeconds;

    engine::HttpResponse response = co_await engine::Http::Send(std::move(request));
    // Not a failure here: the answer is then empty and reads as nothing, which callers test for.
    if (response.networkError && networkError)
        *networkError = response.error.empty() ? std::string("no answer") : response.error;
    co_return std::move(response.body);
}

// Empty text counts as blank too. ReadAnswer relies on this to return nothing before the JSON
// parser sees text that holds no document.
bool WebService::IsBlank(std::string_view text) {
    for (char c : text)
        if (!std::isspace(static_cast<unsigned char>(c))) return false;
    return true;
}

// Reached from ReadAndJudge when success is false. Request then catches the exception, logs it and
// rethrows the same one. An empty message gives "[Server error] Unexpected error".
void WebService::ThrowServerError(const std::string& message) {
    throw std::runtime_error("[Server error] " +
                             (message.empty() ? std::string("Unexpected error") : message));
}

// A body means POST here for the same reason as in WebRequest: the form is made exactly when the
// body is present. The early return saves scanning the whole answer when debug logging is off.
void WebService::LogRequestTrace(const std::string& url, const std::optional<TextDictionary>& body,
                                 const std::string& answer) {
    if (!Core::Debug::IsEnabled()) return;
    std::string line = body ? "POST" : "GET";
    line += " request to " + WebServiceLogText::Url(url);
    if (body) line += " with body " + WebServiceLogText::Body(*body);
    line += "\nreturned: " + WebServiceLogText::Answer(answer);
    Core::Debug::Log(line);
}

// Takes the exception as a pointer so that Request can log it and afterwards rethrow the same
// object with its type intact.
void WebService::LogFailedRequest(const std::string& url, std::exception_ptr failure) {
    if (!Core::Minimal::IsEnabled()) return;
    Core::Minimal::LogWarning("Failed request to: " + WebServiceLogText::Url(url) +
                              " exception: " + WebServiceLogText::Failure(failure));
}

void WebService::LogUnreadableAnswer(const std::string& text) {
    // Whatever the log level: an answer nobody can read is a fault between game and server.
    engine::Log::Info("Could not deserialize server response: " + WebServiceLogText::Answer(text));
}

void WebService::LogPostSucceeded(const std::string& url) {
    Core::Debug::Log("Post request to " + WebServiceLogText::Url(url) + " succeded");
}

// Covers two cases: an answer that could not be read, and no answer at all. In the second,
// networkError is filled and adds " (no answer: ...)" to the line.
void WebService::LogPostFailed(const std::string& url, const std::string& answer,
                               const std::string& networkError) {
    if (!Core::Debug::IsEnabled()) return;
    std::string line = "Post request to " + WebServiceLogText::Url(url) +
                       " failed with response: " + WebServiceLogText::Answer(answer);
    if (!networkError.empty()) line += " (no answer: " + networkError + ")";
    Core::Debug::Log(line);
}

// Post asks this first, so the result text is built and masked only when it will be logged.
bool WebService::AdvancedLogEnabled() {
    return Core::Advanced::IsEnabled();
}

void WebService::LogPostResult(const std::string& resultText) {
    Core::Advanced::Log("Returns with: " + resultText);
}

// Masks the parsed document by member before writing it. Post uses this when T can be written back
// to JSON, and otherwise falls back to MaskedAnswerText, which works on the raw answer.
std::string WebService::MaskedJsonText(const nlohmann::json& value) {
    return engine::WriteJson(CredentialMask::MaskJson(value));
}

std::string WebService::MaskedAnswerText(const std::string& answer) {
    return WebServiceLogText::Answer(answer);
}

}  // namespace Orv
