#include "research_client/TrelisOutboxSender.h"

#include <chrono>
#include <cstdio>
#include <random>
#include <set>
#include <stdexcept>
#include <unordered_map>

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
    // The key-refusal warning is written once, until a row is accepted again.
    bool notAuthorizedLogged = false;
    bool commitScheduled = false;
    std::unordered_map<std::string, engine::TaskCompletionSource<SaveAnswer>> waiters;
    std::string keyPrefix = NewKeyPrefix();
    engine::Random random;
    bool firstAcceptLogged = false;
};

SenderState& State() {
    static SenderState state;
    return state;
}

std::int64_t NowUnixSeconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

void CommitCurrent() {
    auto& s = State();
    s.commitScheduled = false;
    if (s.runs) s.runs->CommitAll();
}

// The rows of one frame become one write, at the end of that frame.
void ScheduleCommit() {
    auto& s = State();
    if (s.commitScheduled) return;
    s.commitScheduled = true;
    engine::FrameLoop::DeferToEndOfFrame(CommitCurrent);
}

engine::Task<SaveAnswer> Refuse(std::string message) {
    throw std::runtime_error(std::move(message));
    co_return SaveAnswer{};
}

void Resolve(const std::string& key, const SaveAnswer* answer, const std::string& failure) {
    auto& waiters = State().waiters;
    auto it = waiters.find(key);
    if (it == waiters.end()) return;
    auto source = it->second;
    waiters.erase(it);
    if (answer)
        source.TrySetResult(*answer);
    else
        source.TrySetException(std::make_exception_ptr(std::runtime_error(failure)));
}

std::string Seconds(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", seconds);
    return text;
}

engine::HttpRequest BuildRequest(const OutboxRow& row, const std::optional<int>& version,
                                 const std::string& sessionToken) {
    const auto session = StoredAuthSession::Read().value_or(StoredAuthSession{});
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

    engine::HttpRequest request;
    request.method = "POST";
    request.url = DataManager::GetSaveEndpoint();
    request.headers.emplace_back("Content-Type", "application/json");
    request.headers.emplace_back("api-key", WebService::UrlToApiKey(request.url));
    request.headers.emplace_back("Idempotency-Key", row.key);
    request.body = envelope.ToJsonText(row.data_json);
    request.timeoutSeconds = State().options.requestTimeoutSeconds;
    return request;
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
        if (s.runs && !s.commitScheduled && s.runs->MemoryOnlyRows() > 0) s.runs->CommitAll();
    }
}

// The session token for the rows of `outbox`: this run's is the data manager's (shared with the
// buffered saves); a run taken over keeps the one it had, or asks for one of its own, once.
engine::Task<std::string> SessionTokenFor(std::shared_ptr<ResearchOutbox> outbox, bool current) {
    if (current) {
        if (!DataManager::sessionToken) co_await DataManager::PrefetchSessionToken();
        if (!DataManager::sessionToken) throw std::runtime_error("no research session token");
        outbox->SetSessionToken(DataManager::sessionToken);
        co_return *DataManager::sessionToken;
    }
    if (!outbox->SessionToken()) {
        std::string token = co_await DataManager::RequestSessionToken();
        outbox->SetSessionToken(token);
    }
    co_return *outbox->SessionToken();
}

engine::Task<void> NextFrame() {
    engine::NextFrame next;
    co_await next;
}

// One row at a time, oldest first: a row is retried until it leaves, so nothing overtakes it.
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
        const OutboxRow row = *outbox->Front();
        std::string problem;
        std::optional<double> retryAfter;
        try {
            std::string token;
            try {
                token = co_await SessionTokenFor(outbox, current);
            } catch (const std::exception& e) {
                problem = std::string("no research session token: ") + e.what();
            }
            if (problem.empty()) {
                const auto version = co_await DataManager::GetGlobalParameterizationVersionId();
                engine::HttpResponse response =
                    co_await engine::Http::Send(BuildRequest(row, version, token));
                const TrelisRowAnswer judged = TrelisRowAnswer::Judge(response, NowUnixSeconds());
                switch (judged.verdict) {
                    case TrelisRowAnswer::Verdict::Accepted:
                        outbox->Accept(row.seq);
                        failures = 0;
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
                                std::to_string(runs->DroppedRows()));
                        }
                        Resolve(row.key, &judged.answer, "");
                        continue;
                    case TrelisRowAnswer::Verdict::Refused:
                        if (outbox->DeadLetter(row.seq, judged.reason, judged.httpStatus)) {
                            failures = 0;
                            const std::string text = "The research data service refused a " + row.table_name +
                                                     " row for good (" + judged.reason + "); it is kept in " +
                                                     outbox->Folder() + "dead/";
                            Core::Minimal::LogWarning(text);
                            Resolve(row.key, nullptr, text);
                            continue;
                        }
                        problem =
                            "refused (" + judged.reason + ") and the dead-letter store cannot be written";
                        break;
                    case TrelisRowAnswer::Verdict::NotAuthorized:
                        problem = judged.reason;
                        retryAfter = judged.retryAfterSeconds;
                        if (!State().notAuthorizedLogged) {
                            State().notAuthorizedLogged = true;
                            Core::Minimal::LogWarning(
                                "The research data service at " + DataManager::GetSaveEndpoint() +
                                " does not accept this game's key (" + judged.reason +
                                "): check the game's api-key and the server's configuration. Rows are kept "
                                "and sent once it accepts the key");
                        }
                        break;
                    case TrelisRowAnswer::Verdict::RenewSession:
                        if (current) DataManager::sessionToken.reset();
                        outbox->SetSessionToken(std::nullopt);
                        problem = judged.reason;
                        break;
                    case TrelisRowAnswer::Verdict::Retry:
                        problem = judged.reason;
                        retryAfter = judged.retryAfterSeconds;
                        break;
                }
            }
        } catch (const std::exception& e) {
            problem = e.what();
        } catch (...) {
            problem = "unknown failure";
        }
        ++failures;
        RetryBackoff backoff(State().options.backoff);
        const double delay = backoff.NextDelay(failures, retryAfter, State().random);
        Core::Minimal::LogWarning("Could not send a " + row.table_name +
                                  " row to the research data service (" + problem + "); attempt " +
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

engine::Task<SaveAnswer> TrelisOutboxSender::Enqueue(OutboxRow row) {
    auto runs = Current();
    const std::string table = row.table_name;
    const OutboxRow* stored = runs->Add(std::move(row));
    ScheduleCommit();
    Start();
    if (!stored)
        return Refuse("The research outbox is full: a " + table +
                      " row was not stored (rows refused so far: " +
                      std::to_string(runs->Current()->DroppedRows()) + ")");
    engine::TaskCompletionSource<SaveAnswer> source;
    State().waiters.emplace(stored->key, source);
    return source.GetTask();
}

void TrelisOutboxSender::Start() {
    auto& s = State();
    if (!s.commitRetry.IsRunning()) s.commitRetry = engine::Routine::Start([] { return RetryCommits(); });
    if (s.routine.IsRunning()) return;
    s.routine = engine::Routine::Start([] { return Pump(); });
}

bool TrelisOutboxSender::IsRunning() {
    return State().routine.IsRunning();
}

void TrelisOutboxSender::CommitNow() {
    CommitCurrent();
}

void TrelisOutboxSender::Shutdown(bool commitStaged) {
    auto& s = State();
    s.routine.Stop();
    s.routine = engine::Routine();
    s.commitRetry.Stop();
    s.commitRetry = engine::Routine();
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
    for (auto& [key, source] : waiters) source.TrySetResult(lost.count(key) ? gone : pending);
}

}  // namespace Orv::DataCollection
