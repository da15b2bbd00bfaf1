#pragma once
// The static client of the web platform. This header starts with what the core module owns: the
// environments and the service roots per environment. The request side of the client (packages,
// endpoints, envelopes, the transport) follows in its own section.
//
// Two request styles:
//
//     // A form request: fields go out URL-encoded with the "api-key" header; the JSON answer is
//     // read into T and judged (a ServerResponse with success false is a failure).
//     RequestPackage package{EndpointCollection::Get(EndpointType::Login), TextDictionary{{"email", e}}};
//     LoginResponse reply = co_await WebService::Request<LoginResponse>(package);
//
//     // A JSON post: any JSON-writable object; the answer is read but not judged, and is
//     // nothing when no answer came (the caller must test for that).
//     std::optional<TokenAnswer> token = co_await WebService::Post<TokenAnswer>(url, envelope);
//
// Failures of Request: NetworkException when no answer came (no connection, name lookup, the
// 30 s time-out); "[Server error] " + message for a refusal; "Could not deserialize server
// response: " + text for an empty or null answer; the second reader's JsonError for an answer
// neither reader can read. Each is first written as a Minimal warning. Failures of Post arrive as
// "Error while fetching data via POST" with the cause nested inside (std::throw_with_nested).
//
// g++ 12 cannot compile a braced list (a TextDictionary{{...}}, a json{{...}}) inside a co_await
// expression: build the package or the body in a named variable first, as above.
//
// Every log line writes passwords, tokens and keys as "****"; the keys themselves come from
// ServiceConfiguration and never reach a log line.
#include <concepts>
#include <exception>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/RequestPackage.h"
#include "core/RequestType.h"
#include "core/ServerResponse.h"
#include "core/SimpleJsonReader.h"
#include "engine/async/Task.h"
#include "engine/json/EnumNames.h"
#include "engine/json/Json.h"

namespace Orv {

class WebService {
public:
    // ---- Environments and service roots ---------------------------------------------------
    enum class Environment { Staging = 0, Development = 1, Production = 2 };
    ENGINE_ENUM_NAMES_IN_CLASS(Environment, {Environment::Staging, "Staging"},
                               {Environment::Development, "Development"},
                               {Environment::Production, "Production"})

    // The roots are build configuration (see ServiceConfiguration): the API and website roots
    // have no trailing slash.
    static const std::string& API_ROOT_URL_PRODUCTION();
    static const std::string& API_ROOT_URL_STAGING();
    static const std::string& API_ROOT_URL_DEV();
    static const std::string& WEBSITE_URL_PRODUCTION();
    static const std::string& WEBSITE_URL_STAGING();
    static const std::string& WEBSITE_URL_DEV();

    // The API root of an environment (the name is the platform's): Staging and Production their
    // own, Development and anything else the port-5000 local server.
    static const std::string& EnvironmentToWebsiteRootUrl(Environment environment);
    // EnvironmentToWebsiteRootUrl followed by "/wp-json/".
    static std::string EnvironmentToApiRootUrl(Environment environment);
    // The website root: Production its own, every other environment the staging site.
    static const std::string& GetWebsiteURL(Environment environment);

    // ---- Requests -------------------------------------------------------------------------
    using RequestType = Orv::RequestType;
    using RequestPackage = Orv::RequestPackage;
    using Form = std::vector<std::pair<std::string, std::string>>;

    static constexpr double kFormRequestTimeoutSeconds = 30.0;
    static constexpr double kJsonPostTimeoutSeconds = 20.0;

    // What a response type needs: a default constructor and a from_json that leaves missing
    // members alone.
    template <class T>
    static constexpr bool IsReadable = detail::ResponseReadable<T>;

    // A form request (see the top of this file). The package is changed as RequestPackage.h says,
    // before this returns; it is not touched afterwards.
    template <class T>
    static engine::Task<T> Request(RequestPackage& requestPackage);
    template <class T>
    static engine::Task<T> Request(RequestPackage&& requestPackage) {
        return Request<T>(requestPackage);
    }

    // A JSON post with the general key and a 20 s time-out. `data` is written before this
    // returns, so a temporary is fine. nothing = an empty or null answer, which is what a
    // request that got no answer gives.
    template <class T, class Data>
    static engine::Task<std::optional<T>> Post(std::string url, const Data& data);

    // The points key for a URL that contains "orv_points", otherwise the general key.
    static const std::string& UrlToApiKey(std::string_view url);

    // Whether answers of type T are judged by `success`: ServerResponse<>, every ServerResponse<X>,
    // and classes derived from ServerResponse<> itself. A class derived from a ServerResponse<X>
    // is returned unjudged, like every other type (APIResponse's kind included).
    template <class T>
    static constexpr bool IsServerResponse() {
        if constexpr (!std::is_base_of_v<ServerResponse<>, T>) {
            return false;
        } else {
            using DerivesFromTyped =
                decltype(detail::DerivesFromTypedServerResponse(static_cast<T*>(nullptr)));
            return std::is_same_v<T, ServerResponse<>> || detail::IsTypedServerResponse<T>::value ||
                   !DerivesFromTyped::value;
        }
    }

private:
    static void AddAPIKeyToHeadersIfNecessary(RequestPackage& requestPackage);
    template <class T>
    static engine::Task<T> SendAndTreatRequest(RequestPackage& requestPackage);
    // POST of the form if there is one, otherwise GET; the answer's text whatever its status.
    // NetworkException when no answer came.
    static engine::Task<std::string> WebRequest(std::string url, std::optional<Form> form,
                                                std::optional<TextDictionary> headers);
    static Form DictionaryToForm(const std::optional<TextDictionary>& dictionary);
    // The JSON post itself: the answer's text, empty when none came (*networkError then says why).
    static engine::Task<std::string> SendJson(std::string url, std::string body, std::string* networkError);

    // The strict reader: nothing for an empty answer or JSON null, T's from_json otherwise.
    template <class T>
    static std::optional<T> ReadAnswer(const std::string& text);
    template <class T>
    static T ReadAndJudge(const std::string& text);
    template <class Data>
    static std::string WriteBody(const Data& data);

    static bool IsBlank(std::string_view text);
    [[noreturn]] static void ThrowServerError(const std::string& message);
    static void LogRequestTrace(const std::string& url, const std::optional<TextDictionary>& body,
                                const std::string& answer);
    static void LogFailedRequest(const std::string& url, std::exception_ptr failure);
    static void LogUnreadableAnswer(const std::string& text);
    static void LogPostSucceeded(const std::string& url);
    static void LogPostFailed(const std::string& url, const std::string& answer,
                              const std::string& networkError);
    static bool AdvancedLogEnabled();
    static void LogPostResult(const std::string& resultText);
    static std::string MaskedJsonText(const nlohmann::json& value);
    static std::string MaskedAnswerText(const std::string& answer);
};

// ---- Templates ------------------------------------------------------------------------------

template <class T>
engine::Task<T> WebService::Request(RequestPackage& requestPackage) {
    static_assert(IsReadable<T>, "a response type needs a default constructor and a from_json");
    const std::string url = requestPackage.url;
    std::exception_ptr failure;
    try {
        AddAPIKeyToHeadersIfNecessary(requestPackage);
        engine::Task<T> treated = SendAndTreatRequest<T>(requestPackage);
        // The package is not touched past this point (the caller may have passed a temporary).
        co_return co_await treated;
    } catch (...) {
        failure = std::current_exception();
    }
    LogFailedRequest(url, failure);
    std::rethrow_exception(failure);
}

template <class T>
engine::Task<T> WebService::SendAndTreatRequest(RequestPackage& requestPackage) {
    if (!requestPackage.body && requestPackage.requestType == RequestType::Post)
        requestPackage.body.emplace();
    const std::string url = requestPackage.url;
    const std::optional<TextDictionary> body = requestPackage.body;
    std::optional<Form> form;
    if (body) form = DictionaryToForm(body);
    std::optional<TextDictionary> headers = requestPackage.headers;
    // Everything this needs from the package is copied: the first wait follows.
    const std::string answer = co_await WebRequest(url, std::move(form), std::move(headers));
    LogRequestTrace(url, body, answer);
    co_return ReadAndJudge<T>(answer);
}

template <class T>
std::optional<T> WebService::ReadAnswer(const std::string& text) {
    if (IsBlank(text)) return std::nullopt;
    const nlohmann::json document = engine::ParseJson(text, "server response");
    if (document.is_null()) return std::nullopt;
    // Members the constructor filled are replaced by what the answer holds, never merged into.
    T value{};
    document.get_to(value);
    return value;
}

template <class T>
T WebService::ReadAndJudge(const std::string& text) {
    std::optional<T> result;
    try {
        result = ReadAnswer<T>(text);
    } catch (...) {
        try {
            result.emplace(SimpleJsonReader::Read<T>(text));
        } catch (...) {
            LogUnreadableAnswer(text);
            throw;
        }
    }
    if (!result) throw std::runtime_error("Could not deserialize server response: " + text);
    if constexpr (IsServerResponse<T>()) {
        if (!result->success) ThrowServerError(result->message);
    }
    return std::move(*result);
}

template <class Data>
std::string WebService::WriteBody(const Data& data) {
    if constexpr (std::is_same_v<Data, nlohmann::json> || std::is_same_v<Data, nlohmann::ordered_json>) {
        return engine::WriteJson(data);
    } else if constexpr (std::is_constructible_v<nlohmann::ordered_json, const Data&>) {
        // Keeps member order for types whose to_json writes either kind of document.
        return engine::WriteJson(nlohmann::ordered_json(data));
    } else {
        static_assert(std::is_constructible_v<nlohmann::json, const Data&>,
                      "Post needs a JSON-writable object");
        return engine::WriteJson(nlohmann::json(data));
    }
}

template <class T, class Data>
engine::Task<std::optional<T>> WebService::Post(std::string url, const Data& data) {
    static_assert(IsReadable<T>, "a response type needs a default constructor and a from_json");
    std::string body = WriteBody(data);
    std::string answer;
    std::string networkError;
    std::optional<T> result;
    std::exception_ptr failure;
    try {
        answer = co_await SendJson(url, std::move(body), &networkError);
        result = ReadAnswer<T>(answer);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure || !networkError.empty()) LogPostFailed(url, answer, networkError);
    if (failure) {
        try {
            std::rethrow_exception(failure);
        } catch (...) {
            std::throw_with_nested(std::runtime_error("Error while fetching data via POST"));
        }
    }
    if (networkError.empty()) LogPostSucceeded(url);
    if (AdvancedLogEnabled()) {
        if constexpr (detail::JsonWritable<T>)
            LogPostResult(result ? MaskedJsonText(nlohmann::json(*result)) : "");
        else
            LogPostResult(MaskedAnswerText(answer));
    }
    co_return result;
}

}  // namespace Orv
