/*
 * Judges an upload response in a fixed order: no answer, retryable statuses, 2xx, 401/403, the
 * unknown-session code, and last a refusal for whatever remains. Each test returns, so the earlier
 * one wins: a 503 whose body says unknown_session is retried as it is, without renewing the
 * session.
 */
#include "research_client/TrelisRowAnswer.h"

#include "research_client/RetryBackoff.h"

namespace Orv::DataCollection {

namespace {

// Folds text that does not parse, JSON that is not an object and a failed conversion into one
// empty result, so Judge has a single unreadable case to handle.
std::optional<ServerResponse<SaveDataResponse>> Read(const std::string& body) {
    std::string error;
    auto document = engine::TryParseJson(body, "research data answer", &error);
    if (!document || !document->is_object()) return std::nullopt;
    try {
        ServerResponse<SaveDataResponse> answer;
        document->get_to(answer);
        return answer;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

}  // namespace

TrelisRowAnswer TrelisRowAnswer::Judge(const engine::HttpResponse& response, std::int64_t nowUnixSeconds) {
    TrelisRowAnswer result;
    result.httpStatus = response.status;
    // Status 0 counts as no answer even when networkError is not set. The body is not read here,
    // so `answer` keeps its defaults.
    if (response.networkError || response.status == 0) {
        result.verdict = Verdict::Retry;
        result.reason =
            response.timedOut
                ? "no answer within the time-out"
                : "no answer (" + (response.error.empty() ? "no connection" : response.error) + ")";
        return result;
    }
    const long status = response.status;
    auto answer = Read(response.body);
    if (answer) result.answer = *answer;
    const std::string message = answer && !answer->message.empty() ? answer->message : "";
    if (status == 408 || status == 429 || status >= 500) {
        result.verdict = Verdict::Retry;
        // Retry-After may hold a date instead of a number of seconds, hence the current time.
        result.retryAfterSeconds =
            RetryBackoff::ParseRetryAfter(response.Header("Retry-After"), nowUnixSeconds);
        result.reason = "HTTP " + std::to_string(status) + (message.empty() ? "" : ": " + message);
        return result;
    }
    if (status >= 200 && status < 300) {
        if (!answer) {
            // The row may or may not be stored; its key makes sending it again safe.
            result.verdict = Verdict::Retry;
            result.reason = "unreadable answer";
        } else if (answer->success) {
            result.verdict = Verdict::Accepted;
        } else {
            result.verdict = Verdict::Refused;
            result.reason = message.empty() ? "refused" : message;
        }
        return result;
    }
    if (status == 401 || status == 403) {
        result.verdict = Verdict::NotAuthorized;
        result.reason = "HTTP " + std::to_string(status) + (message.empty() ? "" : ": " + message);
        return result;
    }
    // 2xx answers have returned by now, so this code counts only with another status, such as 404;
    // a 200 with success false is refused whatever its code.
    if (answer && answer->code == "unknown_session") {
        result.verdict = Verdict::RenewSession;
        result.reason = message.empty() ? "unknown session" : message;
        return result;
    }
    // Takes other 4xx statuses and also any 3xx that arrives here.
    result.verdict = Verdict::Refused;
    result.reason = "HTTP " + std::to_string(status) + (message.empty() ? "" : ": " + message);
    return result;
}

}  // namespace Orv::DataCollection
