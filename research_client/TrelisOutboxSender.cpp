/*
 * Takes research rows into an outbox on disk and posts them to the service from one long-running
 * coroutine. Enqueue stores the row, books a commit for the end of the frame, starts the loop if
 * needed and registers a waiter under the row's key. Pump sends the front row and lets the verdict
 * decide whether it leaves the outbox, moves to the dead-letter store or is tried again after a
 * delay; Resolve completes the waiter of a row that is finished. These steps share one SenderState
 * without locks, so calls have to come from the main thread.
 */
#include "research_client/TrelisOutboxSender.h"

#include <chrono>
#include <cstdio>
#include <random>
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
    std::shared_ptr<ResearchOutbox> outbox;
    engine::Routine routine;
    bool commitScheduled = false;
    // Keyed by the row's idempotency key. Rows left by an earlier run have no entry, since nobody
    // in this process awaits them.
    std::unordered_map<std::string, engine::TaskCompletionSource<SaveAnswer>> waiters;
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

void CommitCurrent() {
    auto& s = State();
    // Lowered before the commit, so a row added from now on books a new one. The null check below
    // covers a deferred call that runs after Shutdown has dropped the outbox.
    s.commitScheduled = false;
    if (s.outbox) s.outbox->Commit();
}

// The rows of one frame become one write, at the end of that frame.
void ScheduleCommit() {
    auto& s = State();
    if (s.commitScheduled) return;
    s.commitScheduled = true;
    engine::FrameLoop::DeferToEndOfFrame(CommitCurrent);
}

// The co_return is never reached, but it makes this a coroutine: the exception ends up in the
// returned task, and Enqueue's caller meets it when awaiting instead of at the call.
engine::Task<SaveAnswer> Refuse(std::string message) {
    throw std::runtime_error(std::move(message));
    co_return SaveAnswer{};
}

// A null answer means failure, with the text as the exception's message. An unknown key is
// ignored.
void Resolve(const std::string& key, const SaveAnswer* answer, const std::string& failure) {
    auto& waiters = State().waiters;
    auto it = waiters.find(key);
    if (it == waiters.end()) return;
    // Copied and erased before it is completed, so that a continuation which enqueues another row
    // cannot disturb the iterator or find the old entry.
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

// The row supplies what was recorded with it, while the session and sign-in tokens are read now,
// so a retry picks up renewed ones. Without a stored sign-in an empty session is used, and a
// missing version is sent as an empty string.
engine::HttpRequest BuildRequest(const OutboxRow& row, const std::optional<int>& version) {
    const auto session = StoredAuthSession::Read().value_or(StoredAuthSession{});
    TrelisRequestObject envelope;
    envelope.table_name = row.table_name;
    envelope.data = row.data;
    envelope.client_time = row.client_time;
    envelope.game_time = row.game_time;
    envelope.overwrite_existing = false;
    envelope.gp_version_id = version ? std::to_string(*version) : std::string();
    envelope.game_id = row.game_id;
    envelope.install_id = row.install_id;
    envelope.session_token = DataManager::sessionToken;
    envelope.mturk_token = session.TokenIfAuthType("mturk_token");
    envelope.auth_token = session.TokenIfAuthType("wp");
    envelope.anon_token = session.TokenIfAuthType("anon");
    envelope.metric_data = row.metric_data;
    envelope.trelis_version = row.trelis_version;

    engine::HttpRequest request;
    request.method = "POST";
    request.url = DataManager::GetSaveEndpoint();
    request.headers.emplace_back("Content-Type", "application/json");
    // The key is looked up from the address, so request.url has to be set first.
    request.headers.emplace_back("api-key", WebService::UrlToApiKey(request.url));
    // The key comes from the stored row and is the same on each attempt. If an answer was lost
    // after the service had saved the row, the repeat can be recognised as the same one.
    request.headers.emplace_back("Idempotency-Key", row.key);
    request.body = engine::WriteJson(envelope.ToJson());
    request.timeoutSeconds = State().options.requestTimeoutSeconds;
    return request;
}

engine::Task<void> Wait(double seconds) {
    engine::RealtimeDelay delay(seconds);
    co_await delay;
}

engine::Task<void> NextFrame() {
    engine::NextFrame next;
    co_await next;
}

// One row at a time, oldest first: a row is retried until it leaves, so nothing overtakes it.
engine::Task<void> Pump() {
    // Counts failures in a row and sets the length of the wait. Two failures make it 2; an
    // accepted or dead-lettered row returns it to 0, so the next failure counts as 1 again.
    int failures = 0;
    while (true) {
        // Asked for on each turn to follow a change of user. The shared pointer is held across the
        // waits below, so the verdict is recorded in the outbox the row came from even if another
        // has been opened meanwhile.
        auto outbox = TrelisOutboxSender::Current();
        const OutboxRow* front = outbox->Front();
        if (!front) {
            co_await NextFrame();
            continue;
        }
        // Copied because the pointer belongs to the outbox, and other code may change the outbox
        // while this coroutine is suspended.
        const OutboxRow row = *front;
        std::string problem;
        std::optional<double> retryAfter;
        try {
            if (!DataManager::sessionToken) {
                std::string why;
                try {
                    co_await DataManager::PrefetchSessionToken();
                } catch (const std::exception& e) {
                    why = e.what();
                }
                // The token decides, not the exception: the caught text only explains the problem
                // if there is still no token.
                if (!DataManager::sessionToken)
                    problem = "no research session token" + (why.empty() ? std::string() : " (" + why + ")");
            }
            if (problem.empty()) {
                const auto version = co_await DataManager::GetGlobalParameterizationVersionId();
                // The request is built after the version has arrived, so the tokens in it are
                // those of the moment of sending.
                engine::HttpResponse response = co_await engine::Http::Send(BuildRequest(row, version));
                const TrelisRowAnswer judged = TrelisRowAnswer::Judge(response, NowUnixSeconds());
                // In this switch, continue goes straight to the next row, while break leads to the
                // backoff below with the same row still first.
                switch (judged.verdict) {
                    case TrelisRowAnswer::Verdict::Accepted:
                        // The row leaves the outbox before its waiter is told, so code that
                        // resumes on the answer no longer finds it queued.
                        outbox->Accept(row.seq);
                        failures = 0;
                        Core::Debug::Log("Saved trelis for " + row.table_name);
                        Core::Advanced::Log("Saved data: " + engine::WriteJson(row.data));
                        if (!State().firstAcceptLogged) {
                            State().firstAcceptLogged = true;
                            Core::Minimal::Log(
                                "Research data: the first row of this session is stored; rows refused "
                                "earlier because the outbox was full: " +
                                std::to_string(outbox->DroppedRows()));
                        }
                        Resolve(row.key, &judged.answer, "");
                        continue;
                    case TrelisRowAnswer::Verdict::Refused:
                        // If the dead-letter store cannot take the row, it is not given up: the
                        // failure is treated like any other and the row is tried again later.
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
                    case TrelisRowAnswer::Verdict::RenewSession:
                        // Clearing the token makes the next attempt fetch a new one at the top of
                        // the loop, after the usual delay.
                        DataManager::sessionToken.reset();
                        problem = judged.reason;
                        break;
                    case TrelisRowAnswer::Verdict::Retry:
                        problem = judged.reason;
                        retryAfter = judged.retryAfterSeconds;
                        break;
                }
            }
        } catch (const std::exception& e) {
            // Only the text is kept here, because co_await is not allowed inside a catch handler;
            // the wait follows after the block. Catching everything also keeps one bad attempt
            // from ending the loop.
            problem = e.what();
        } catch (...) {
            problem = "unknown failure";
        }
        ++failures;
        // Created anew for each failure, so changed options apply from the next wait on.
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

// Compares folders to notice a change of user. The old outbox is committed before it is replaced,
// otherwise rows staged in this frame would be lost with it. The limits are read only when an
// outbox is opened.
std::shared_ptr<ResearchOutbox> TrelisOutboxSender::Current() {
    auto& s = State();
    const std::string folder = LocalStorageFiles::BaseFolder();
    if (!s.outbox || s.outbox->UserFolder() != folder) {
        // Rows saved under the previous user stay in that user's folder.
        if (s.outbox) s.outbox->Commit();
        s.outbox = std::make_shared<ResearchOutbox>(folder, s.options.limits, s.keyPrefix);
    }
    return s.outbox;
}

engine::Task<SaveAnswer> TrelisOutboxSender::Enqueue(OutboxRow row) {
    auto outbox = Current();
    // Kept for the refusal message, since the row is moved away on the next line.
    const std::string table = row.table_name;
    const OutboxRow* stored = outbox->Add(std::move(row));
    ScheduleCommit();
    Start();
    if (!stored)
        return Refuse("The research outbox is full: a " + table +
                      " row was not stored (rows refused so far: " + std::to_string(outbox->DroppedRows()) +
                      ")");
    engine::TaskCompletionSource<SaveAnswer> source;
    // Registering after Start is early enough: the row is not sent before the commit at the end of
    // this frame.
    State().waiters.emplace(stored->key, source);
    return source.GetTask();
}

void TrelisOutboxSender::Start() {
    auto& s = State();
    if (s.routine.IsRunning()) return;
    s.routine = engine::Routine::Start([] { return Pump(); });
}

bool TrelisOutboxSender::IsRunning() {
    return State().routine.IsRunning();
}

// This also lowers commitScheduled, so a row added later in the same frame books another commit.
void TrelisOutboxSender::CommitNow() {
    CommitCurrent();
}

void TrelisOutboxSender::Shutdown(bool commitStaged) {
    auto& s = State();
    // The loop is stopped first, so nothing is sending while the outbox and the waiters are taken
    // down.
    s.routine.Stop();
    s.routine = engine::Routine();
    if (s.outbox && commitStaged) s.outbox->Commit();
    s.outbox.reset();
    s.commitScheduled = false;
    s.firstAcceptLogged = false;
    // Moved out before they are completed, because a continuation may call Enqueue and change the
    // map during the loop below. The clear gives the moved-from map a defined, empty state.
    auto waiters = std::move(s.waiters);
    s.waiters.clear();
    if (waiters.empty()) return;
    // Not a failure: the rows are on disk and the next start sends them. Their saves end with an
    // answer that says so (not a success), and the log says it once, not once per row.
    engine::Log::Info("Research data: " + std::to_string(waiters.size()) +
                      (waiters.size() == 1 ? " row" : " rows") +
                      " not sent yet stay stored and are sent at the next start");
    SaveAnswer pending;
    pending.code = "pending";
    pending.message = "The research outbox was closed; the row stays stored and is sent at the next start";
    for (auto& [key, source] : waiters) source.TrySetResult(pending);
}

}  // namespace Orv::DataCollection
