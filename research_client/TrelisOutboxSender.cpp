#include "research_client/TrelisOutboxSender.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <deque>
#include <random>
#include <set>
#include <stdexcept>

#include "core/Core.h"
#include "core/WebService.h"
#include "engine/async/Awaitables.h"
#include "engine/async/FrameLoop.h"
#include "engine/async/Routine.h"
#include "engine/async/TaskCompletionSource.h"
#include "engine/net/Http.h"
#include "engine/platform/Log.h"
#include "engine/platform/Random.h"
#include "research_client/DataManager.h"
#include "research_client/LocalStorageFiles.h"
#include "research_client/SaveBatchCapability.h"
#include "research_client/StoredAuthSession.h"
#include "research_client/TrelisRequestObject.h"
#include "research_client/TrelisRowAnswer.h"

namespace Orv::DataCollection {

namespace {

using SaveAnswer = ServerResponse<SaveDataResponse>;

// 128 random bits: keys of different installations and runs never meet on the service.
std::string NewKeyPrefix() {
    std::random_device device;
    std::string prefix;
    for (int i = 0; i < 4; ++i) {
        // Eight hex digits and the terminating zero. The padding keeps the prefix at 32
        // characters: a draw of 0x1f is written as "0000001f".
        char part[9];
        std::snprintf(part, sizeof part, "%08x", static_cast<unsigned>(device()));
        prefix += part;
    }
    return prefix;
}

struct SenderState {
    TrelisOutboxSender::Options options;
    std::shared_ptr<OutboxRuns> runs;
    engine::Routine routine;
    engine::Routine commitRetry;
    engine::Routine writeWatch;
    // The key-refusal warning is written once, until a row is accepted again.
    bool notAuthorizedLogged = false;
    bool commitScheduled = false;
    // The saves of this process waiting for their rows' answers, in the order they were saved
    // (the order the rows are answered in, mostly).
    struct Waiter {
        std::string key;
        engine::TaskCompletionSource<SaveAnswer> answer;
        long* confirmed = nullptr;
    };
    std::deque<Waiter> waiters;
    std::string keyPrefix = NewKeyPrefix();
    engine::Random random;
    bool firstAcceptLogged = false;
};

// Built on first use, so the order in which static objects are initialised does not matter.
SenderState& State() {
    static SenderState state;
    return state;
}

std::int64_t NowUnixSeconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// The rows of one frame become one record, handed to the durable writer at the end of that frame.
void BeginCommit() {
    auto& s = State();
    s.commitScheduled = false;
    if (s.runs) s.runs->BeginCommitAll();
}

void ScheduleCommit() {
    auto& s = State();
    if (s.commitScheduled) return;
    s.commitScheduled = true;
    engine::FrameLoop::DeferToEndOfFrame(BeginCommit);
}

void Resolve(const std::string& key, const SaveAnswer* answer, const std::string& failure) {
    auto& s = State();
    auto& waiters = s.waiters;
    auto it = waiters.begin();
    if (it == waiters.end()) return;
    if (it->key != key) {
        // Rows of earlier runs have keys of other processes, and nobody waits for them.
        if (key.size() <= s.keyPrefix.size() || key.compare(0, s.keyPrefix.size(), s.keyPrefix) != 0) return;
        it = std::find_if(waiters.begin(), waiters.end(),
                          [&](const auto& waiter) { return waiter.key == key; });
        if (it == waiters.end()) return;
    }
    auto source = std::move(it->answer);
    long* confirmed = it->confirmed;
    waiters.erase(it);
    if (answer) {
        // Counted whether or not anyone still waits for the save.
        if (answer->success && confirmed) ++*confirmed;
        source.TrySetResult(*answer);
    } else {
        source.TrySetException(std::make_exception_ptr(std::runtime_error(failure)));
    }
}

std::string Seconds(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", seconds);
    return text;
}

std::string EnvelopeText(const OutboxRow& row, const std::optional<int>& version,
                         const std::string& sessionToken, const StoredAuthSession& session) {
    TrelisRequestObject envelope;
    envelope.table_name = row.table_name;
    envelope.client_time = row.client_time;
    envelope.game_time = row.game_time;
    envelope.overwrite_existing = false;
    envelope.gp_version_id = version ? std::to_string(*version) : std::string();
    envelope.game_id = row.game_id;
    envelope.install_id = row.install_id;
    envelope.session_token = sessionToken;
    envelope.mturk_token = session.TokenIfAuthType("mturk_token");
    envelope.auth_token = session.TokenIfAuthType("wp");
    envelope.anon_token = session.TokenIfAuthType("anon");
    envelope.metric_data = row.metric_data;
    envelope.trelis_version = row.trelis_version;
    return envelope.ToJsonText(row.data_json);
}

engine::HttpRequest JsonPost(std::string url, std::string body,
                             const char* contentType = "application/json") {
    engine::HttpRequest request;
    request.method = "POST";
    request.url = std::move(url);
    request.headers.emplace_back("Content-Type", contentType);
    request.headers.emplace_back("api-key", WebService::UrlToApiKey(request.url));
    request.body = std::move(body);
    request.timeoutSeconds = State().options.requestTimeoutSeconds;
    return request;
}

engine::HttpRequest BuildRequest(const OutboxRow& row, const std::optional<int>& version,
                                 const std::string& sessionToken) {
    const auto session = StoredAuthSession::Read().value_or(StoredAuthSession{});
    engine::HttpRequest request =
        JsonPost(DataManager::GetSaveEndpoint(), EnvelopeText(row, version, sessionToken, session));
    request.headers.emplace_back("Idempotency-Key", row.key);
    return request;
}

// The batch of the oldest rows that fits the service's bounds: {"rows": [{"idempotency_key",
// "envelope"}, ...]}. `count` is how many rows it holds: 0 when the first row alone is too large
// for a batch (it goes by the one-row save).
engine::HttpRequest BuildBatchRequest(const std::vector<OutboxRow>& rows,
                                      const SaveBatchCapability& capability,
                                      const std::optional<int>& version, const std::string& sessionToken,
                                      std::size_t& count) {
    const auto session = StoredAuthSession::Read().value_or(StoredAuthSession{});
    static constexpr std::string_view kOpen = "{\"rows\":[";
    static constexpr std::string_view kClose = "]}";
    std::string body(kOpen);
    count = 0;
    for (const auto& row : rows) {
        if (count >= capability.maxRows) break;
        std::string item = "{\"idempotency_key\":" + engine::WriteJson(nlohmann::json(row.key)) +
                           ",\"envelope\":" + EnvelopeText(row, version, sessionToken, session) + "}";
        const std::size_t separator = count > 0 ? 1 : 0;
        if (body.size() + separator + item.size() + kClose.size() > capability.maxBytes) break;
        if (separator) body += ',';
        body += item;
        ++count;
    }
    body += kClose;
    return JsonPost(capability.UrlBeside(DataManager::GetSaveEndpoint()), std::move(body),
                    "application/json; charset=utf-8");
}

// A batch answer as the one-row answers it holds, in the rows' order: nothing unless it is HTTP
// 200 with exactly one result per row, each with the status the one-row save would have given.
std::optional<std::vector<engine::HttpResponse>> SplitBatchAnswer(const engine::HttpResponse& response,
                                                                  std::size_t rows) {
    if (response.networkError || response.status != 200) return std::nullopt;
    std::string error;
    const auto document = engine::TryParseJson(response.body, "research batch answer", &error);
    if (!document || !document->is_object()) return std::nullopt;
    const auto results = document->find("results");
    if (results == document->end() || !results->is_array() || results->size() != rows) return std::nullopt;
    std::vector<engine::HttpResponse> answers;
    answers.reserve(rows);
    for (const auto& result : *results) {
        if (!result.is_object()) return std::nullopt;
        const auto status = result.find("status");
        if (status == result.end() || !status->is_number_integer()) return std::nullopt;
        engine::HttpResponse answer;
        answer.status = status->get<long>();
        answer.body = engine::WriteJson(result);
        answers.push_back(std::move(answer));
    }
    return answers;
}

// On the wall clock: a fixed-step frame clock (headless, scripted play) would run the backoff
// many times faster than the service is told to expect.
engine::Task<void> Wait(double seconds) {
    engine::WallClockDelay delay(seconds);
    co_await delay;
}

// Rows kept only in memory are written as soon as the disk takes them again, whether or not new
// rows are saved meanwhile.
constexpr double kCommitRetrySeconds = 1.0;

engine::Task<void> RetryCommits() {
    while (true) {
        co_await Wait(kCommitRetrySeconds);
        auto& s = State();
        if (s.runs && !s.commitScheduled && s.runs->MemoryOnlyRows() > 0) s.runs->BeginCommitAll();
    }
}

engine::Task<void> NextFrame();

// Every frame: the records the durable writer finished make their rows sendable (or, when the
// disk refused them, leave them in memory for the next commit) while the sender waits on a send.
engine::Task<void> WatchWrites() {
    while (true) {
        co_await NextFrame();
        auto& s = State();
        if (s.runs) s.runs->Poll();
    }
}

// The session token for the rows of `outbox`: this run's is the data manager's (shared with the
// buffered saves); a run taken over keeps the one it had, or asks for one of its own, once.
engine::Task<std::string> SessionTokenFor(std::shared_ptr<ResearchOutbox> outbox, bool current) {
    if (current) {
        if (!DataManager::sessionToken) co_await DataManager::PrefetchSessionToken();
        if (!DataManager::sessionToken) throw std::runtime_error("no research session token");
        outbox->SetSessionToken(DataManager::sessionToken,
                                SaveBatchCapability::For(*DataManager::sessionToken));
        co_return *DataManager::sessionToken;
    }
    if (!outbox->SessionToken()) {
        std::string token = co_await DataManager::RequestSessionToken();
        outbox->SetSessionToken(token, SaveBatchCapability::For(token));
    } else if (outbox->SessionBatch() && !SaveBatchCapability::For(*outbox->SessionToken())) {
        // Its token answer came to the process that saved the rows: what it advertised is kept.
        SaveBatchCapability::Remember(*outbox->SessionToken(), outbox->SessionBatch());
    }
    co_return *outbox->SessionToken();
}

engine::Task<void> NextFrame() {
    engine::NextFrame next;
    co_await next;
}

// Why the rows at the front did not all leave, and how long the service asked to wait.
struct Setback {
    std::string problem;
    std::string table;
    std::optional<double> retryAfter;
};

// Carries out the service's verdict on one row (a one-row answer, or a batch's result for it).
// True when the row left the outbox.
bool Settle(OutboxRuns& runs, ResearchOutbox& outbox, bool current, const OutboxRow& row,
            const TrelisRowAnswer& judged, Setback& setback) {
    setback.table = row.table_name;
    switch (judged.verdict) {
        case TrelisRowAnswer::Verdict::Accepted:
            outbox.Accept(row.seq);
            if (State().notAuthorizedLogged) {
                State().notAuthorizedLogged = false;
                Core::Minimal::Log(
                    "The research data service takes this game's key again: "
                    "the rows kept meanwhile are being sent");
            }
            Core::Debug::Log("Saved trelis for " + row.table_name);
            Core::Advanced::Log("Saved data: " + row.data_json);
            if (!State().firstAcceptLogged) {
                State().firstAcceptLogged = true;
                Core::Minimal::Log(
                    "Research data: the first row of this session is stored; rows refused "
                    "earlier because the outbox was full: " +
                    std::to_string(runs.DroppedRows()));
            }
            Resolve(row.key, &judged.answer, "");
            return true;
        case TrelisRowAnswer::Verdict::Refused:
            if (outbox.DeadLetter(row.seq, judged.reason, judged.httpStatus)) {
                const std::string text = "The research data service refused a " + row.table_name +
                                         " row for good (" + judged.reason + "); it is kept in " +
                                         outbox.Folder() + "dead/";
                Core::Minimal::LogWarning(text);
                Resolve(row.key, nullptr, text);
                return true;
            }
            setback.problem = "refused (" + judged.reason + ") and the dead-letter store cannot be written";
            return false;
        case TrelisRowAnswer::Verdict::NotAuthorized:
            setback.problem = judged.reason;
            setback.retryAfter = judged.retryAfterSeconds;
            if (!State().notAuthorizedLogged) {
                State().notAuthorizedLogged = true;
                Core::Minimal::LogWarning("The research data service at " + DataManager::GetSaveEndpoint() +
                                          " does not accept this game's key (" + judged.reason +
                                          "): check the game's api-key and the server's configuration. Rows "
                                          "are kept and sent once it accepts the key");
            }
            return false;
        case TrelisRowAnswer::Verdict::RenewSession:
            if (current) DataManager::sessionToken.reset();
            outbox.SetSessionToken(std::nullopt);
            setback.problem = judged.reason;
            return false;
        case TrelisRowAnswer::Verdict::Retry:
            setback.problem = judged.reason;
            setback.retryAfter = judged.retryAfterSeconds;
            return false;
    }
    return false;
}

// Sends the oldest rows of `outbox` once: in one batch when the session's token answer
// advertised it, else the oldest row alone. False with `setback` filled when a row stays first.
engine::Task<bool> SendFront(std::shared_ptr<OutboxRuns> runs, std::shared_ptr<ResearchOutbox> outbox,
                             bool current, std::string token, Setback& setback) {
    const auto version = co_await DataManager::GetGlobalParameterizationVersionId();
    const auto capability = SaveBatchCapability::For(token);
    std::vector<OutboxRow> rows;
    std::size_t count = 0;
    engine::HttpRequest request;
    if (capability) {
        rows = outbox->FrontRows(capability->maxRows);
        request = BuildBatchRequest(rows, *capability, version, token, count);
    }
    if (count == 0) {
        rows.assign(1, *outbox->Front());
        request = BuildRequest(rows.front(), version, token);
        const engine::HttpResponse response = co_await engine::Http::Send(std::move(request));
        co_return Settle(*runs, *outbox, current, rows.front(),
                         TrelisRowAnswer::Judge(response, NowUnixSeconds()), setback);
    }
    rows.resize(count);
    const engine::HttpResponse response = co_await engine::Http::Send(std::move(request));
    const auto answers = SplitBatchAnswer(response, rows.size());
    if (!answers) {
        TrelisRowAnswer judged = TrelisRowAnswer::Judge(response, NowUnixSeconds());
        // An answer the batch form cannot have (404, 413, a 400 for the batch as a whole, a 200
        // without its results): this session's rows go one by one from now on, which every
        // research-data service takes. Their keys make sending them again harmless.
        const bool wholeBatchRefused =
            judged.verdict == TrelisRowAnswer::Verdict::Refused ||
            judged.verdict == TrelisRowAnswer::Verdict::Accepted ||
            (judged.verdict == TrelisRowAnswer::Verdict::Retry && response.IsSuccessStatus());
        if (wholeBatchRefused) {
            SaveBatchCapability::Forget(token);
            outbox->SetSessionToken(token, std::nullopt);
            Core::Minimal::LogWarning(
                "The research data service did not take a batch of " + std::to_string(rows.size()) +
                " rows (" +
                (judged.reason.empty() ? "HTTP " + std::to_string(response.status) : judged.reason) +
                "); this session's rows are sent one at a time");
            co_return true;
        }
        co_return Settle(*runs, *outbox, current, rows.front(), judged, setback);
    }
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (!Settle(*runs, *outbox, current, rows[i], TrelisRowAnswer::Judge((*answers)[i], NowUnixSeconds()),
                    setback))
            co_return false;
    co_return true;
}

// Oldest first, one request at a time: rows that did not leave stay first and are sent again,
// so nothing overtakes them.
engine::Task<void> Pump() {
    int failures = 0;
    while (true) {
        auto runs = TrelisOutboxSender::Current();
        auto outbox = runs->NextToSend();
        if (!outbox) {
            co_await NextFrame();
            continue;
        }
        const bool current = runs->IsCurrent(*outbox);
        Setback setback;
        setback.table = outbox->Front()->table_name;
        try {
            std::string token;
            try {
                token = co_await SessionTokenFor(outbox, current);
            } catch (const std::exception& e) {
                setback.problem = std::string("no research session token: ") + e.what();
            }
            if (setback.problem.empty()) {
                if (co_await SendFront(runs, outbox, current, token, setback)) {
                    failures = 0;
                    continue;
                }
            }
        } catch (const std::exception& e) {
            setback.problem = e.what();
        } catch (...) {
            setback.problem = "unknown failure";
        }
        ++failures;
        RetryBackoff backoff(State().options.backoff);
        const double delay = backoff.NextDelay(failures, setback.retryAfter, State().random);
        Core::Minimal::LogWarning("Could not send a " + setback.table +
                                  " row to the research data service (" + setback.problem + "); attempt " +
                                  std::to_string(failures) + ", trying again in " + Seconds(delay) + " s");
        co_await Wait(delay);
    }
}

}  // namespace

TrelisOutboxSender::Options& TrelisOutboxSender::options() {
    return State().options;
}

std::shared_ptr<OutboxRuns> TrelisOutboxSender::Current() {
    auto& s = State();
    const std::string folder = LocalStorageFiles::BaseFolder();
    if (!s.runs || s.runs->UserFolder() != folder) {
        // Rows saved under the previous user stay in that user's folder; its lock goes with it,
        // so a later start as that user sends them.
        if (s.runs) s.runs->CommitAll();
        s.runs = std::make_shared<OutboxRuns>(folder, s.options.limits, s.keyPrefix);
    }
    return s.runs;
}

void TrelisOutboxSender::Enqueue(OutboxRow row, engine::TaskCompletionSource<SaveAnswer> answer,
                                 long* confirmed) {
    auto runs = Current();
    const std::string table = row.table_name;
    const OutboxRow* stored = runs->Add(std::move(row));
    ScheduleCommit();
    Start();
    if (!stored) {
        answer.TrySetException(std::make_exception_ptr(std::runtime_error(
            "The research outbox is full: a " + table + " row was not stored (rows refused so far: " +
            std::to_string(runs->Current()->DroppedRows()) + ")")));
        return;
    }
    State().waiters.push_back({stored->key, std::move(answer), confirmed});
}

void TrelisOutboxSender::Start() {
    auto& s = State();
    if (!s.commitRetry.IsRunning()) s.commitRetry = engine::Routine::Start([] { return RetryCommits(); });
    if (!s.writeWatch.IsRunning()) s.writeWatch = engine::Routine::Start([] { return WatchWrites(); });
    if (s.routine.IsRunning()) return;
    s.routine = engine::Routine::Start([] { return Pump(); });
}

bool TrelisOutboxSender::IsRunning() {
    return State().routine.IsRunning();
}

void TrelisOutboxSender::CommitNow() {
    auto& s = State();
    s.commitScheduled = false;
    if (s.runs) s.runs->CommitAll();
}

void TrelisOutboxSender::Shutdown(bool commitStaged) {
    auto& s = State();
    s.routine.Stop();
    s.routine = engine::Routine();
    s.commitRetry.Stop();
    s.commitRetry = engine::Routine();
    s.writeWatch.Stop();
    s.writeWatch = engine::Routine();
    auto runs = std::move(s.runs);
    s.runs.reset();
    s.commitScheduled = false;
    s.firstAcceptLogged = false;
    s.notAuthorizedLogged = false;
    auto waiters = std::move(s.waiters);
    s.waiters.clear();
    std::set<std::string> lost;
    if (runs && commitStaged) {
        runs->CommitAll();
        // What is on disk is what the next start sends: the count comes from there, and the rows
        // the disk did not take are named as lost, not as kept.
        const std::size_t stored = runs->StoredRows();
        const std::size_t memoryOnly = runs->MemoryOnlyRows();
        if (stored > 0)
            engine::Log::Info("Research data: " + std::to_string(stored) + (stored == 1 ? " row" : " rows") +
                              " not sent yet stay stored in " + runs->RunsFolder() +
                              " and are sent at the next start");
        if (memoryOnly > 0)
            engine::Log::Error("Research data: " + std::to_string(memoryOnly) +
                               (memoryOnly == 1 ? " row was" : " rows were") +
                               " not sent and could not be written to " + runs->Current()->Folder() +
                               ": they existed only in memory and are lost");
        for (const auto& key : runs->Current()->MemoryOnlyKeys()) lost.insert(key);
        for (const auto& outbox : runs->Earlier())
            for (const auto& key : outbox->MemoryOnlyKeys()) lost.insert(key);
        runs->RemoveCurrentIfDone();
    }
    runs.reset();
    if (waiters.empty()) return;
    // Not a failure: the rows on disk are sent by the next start. Their saves end with an answer
    // that says so (not a success); the log said it once above, not once per row.
    SaveAnswer pending;
    pending.code = "pending";
    pending.message = "The research outbox was closed; the row stays stored and is sent at the next start";
    SaveAnswer gone;
    gone.code = "lost";
    gone.message = "The research outbox was closed; the row could not be written to disk and is lost";
    for (auto& waiter : waiters) waiter.answer.TrySetResult(lost.count(waiter.key) ? gone : pending);
}

}  // namespace Orv::DataCollection
