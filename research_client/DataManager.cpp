/*
 * Carries research data to the service by two paths. SaveRow() stamps a row and hands it to
 * TrelisOutboxSender; the task it returns ends with the sender's answer. The buffered path gathers
 * items with AppendItem(), sends them through SendNow() and SendData(), and puts failed ones in a
 * stored list that a background loop sends again. The session token, parameterization version and
 * upload controller are shared static state, which ResetProcessState() puts back to its start
 * values. Code that has waited looks Instance() up anew, because the manager may be gone by then.
 */
#include "research_client/DataManager.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <exception>
#include <stdexcept>

#include "core/EndpointCollection.h"
#include "core/TaskExtensions.h"
#include "core/WebService.h"
#include "engine/async/Awaitables.h"
#include "engine/async/FrameLoop.h"
#include "engine/async/Routine.h"
#include "engine/async/Scheduler.h"
#include "engine/async/Time.h"
#include "engine/net/Http.h"
#include "engine/platform/Application.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/PersistentData.h"
#include "engine/scene/SceneObject.h"
#include "research_client/SaveBatchCapability.h"
#include "research_client/StoredAuthSession.h"
#include "research_client/TraceUploader.h"
#include "research_client/TrelisOutboxSender.h"
#include "research_client/TrelisSettings.h"

namespace Orv::DataCollection {

namespace {

constexpr std::string_view kAuthType = "Orv.Authentication.Auth";
constexpr std::string_view kAuthModule = "Authentication";
constexpr double kResendIntervalSeconds = 5.0;

// One handle for the process rather than one per manager, so that ResetProcessState() can stop the
// loop without an instance.
engine::Routine& ResendRoutine() {
    static engine::Routine routine;
    return routine;
}

// A std::map keeps its entries in place when others are added, so StageRow() can hand out a
// pointer to an entry's `confirmed`.
std::map<std::string, DataManager::RowTally>& Tallies() {
    static std::map<std::string, DataManager::RowTally> tallies;
    return tallies;
}

// Runs what it wraps outside any routine, so that a stopped routine does not cancel its waits.
class OutsideRoutines {
public:
    OutsideRoutines() : caller_(engine::Scheduler::SwapCurrentContext(nullptr)) {}
    // The destructor puts the caller's context back on every way out of the scope, also when the
    // wrapped call throws.
    ~OutsideRoutines() { engine::Scheduler::SwapCurrentContext(std::move(caller_)); }
    OutsideRoutines(const OutsideRoutines&) = delete;
    OutsideRoutines& operator=(const OutsideRoutines&) = delete;

private:
    std::shared_ptr<engine::RoutineContext> caller_;
};

bool TrelisDisabled() {
    return Trelis::TrelisSettings::Get().trelisDisabled;
}

// The shortest decimal text that reads back as the same float ("0.1", "12.5").
std::string FloatText(float value) {
    char text[32];
    // Nine significant digits are enough to identify any finite float, so the last round settles
    // it. 0.1f stops at six digits; one third needs eight ("0.33333334"), as six and seven read
    // back as a different float.
    for (int digits = 6; digits <= 9; ++digits) {
        std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(value));
        if (std::strtof(text, nullptr) == value) break;
    }
    return text;
}

engine::Task<void> WaitRealtime(double seconds) {
    engine::RealtimeDelay delay(seconds);
    co_await delay;
}

// The message a refusal carries: the client's form request fails with "[Server error] " + it.
std::string RefusalMessage(const std::string& failure) {
    constexpr std::string_view prefix = "[Server error] ";
    // "[Server error] retired" gives "retired". Any other failure, such as a lost connection,
    // gives "", which SendNow() takes to mean that the service refused nothing.
    if (failure.compare(0, prefix.size(), prefix) == 0) return failure.substr(prefix.size());
    return {};
}

std::string FailureText(std::exception_ptr failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown failure";
    }
}

}  // namespace

// ---- Creation and lifecycle -----------------------------------------------------------------

DataManager* DataManager::MakeInstance() {
    EnsureResetHook();
    engine::SceneObject* object = engine::SceneObject::Create("DataManager");
    auto* manager = object->AddComponent<DataManager>();
    // Loads the stored items only if Awake() has already created unsentDataLocalStorage, so it has
    // to come after the component is set up.
    manager->EnableFailedRequestsPeriodicRetrial();
    // Rows an earlier run could not deliver go out now, before any new one is saved.
    if (!TrelisDisabled()) {
        TrelisOutboxSender::Start();
        TraceUploader::Start();
    }
    return manager;
}

void DataManager::Awake() {
    Singleton<DataManager>::Awake();
    // While this is 0, FormatParams() adds the metric data to a request.
    serverCalls_ = 0;
    unsentDataLocalStorage.emplace(LocalStorage<BufferedData>::StorageType::Trelis);
    uploadFC.Reset(UploadFreqMode::Always);
    subscriptions_.push_back(
        engine::Application::OnPause([this](bool paused) { OnApplicationPause(paused); }));
    subscriptions_.push_back(
        engine::Application::OnFocus([this](bool focused) { OnApplicationFocus(focused); }));
    subscriptions_.push_back(engine::Application::OnQuit([this] { OnApplicationQuit(); }));
    subscriptions_.push_back(engine::Application::OnPageUnload([this] { OnUnload("page unload"); }));
}

void DataManager::OnDestroy() {
    // The handlers capture `this`, so they must not outlive the component.
    for (int id : subscriptions_) engine::Application::Unsubscribe(id);
    subscriptions_.clear();
}

void DataManager::EnsureResetHook() {
    static bool registered = false;
    if (registered) return;
    registered = true;
    engine::FrameLoop::OnReset([] { ResetProcessState(true); });
}

void DataManager::ResetProcessState(bool commitStaged) {
    // The loop is stopped before the state it reads is cleared, and the outbox is shut down before
    // the tallies go, because waiting rows hold pointers into them.
    ResendRoutine().Stop();
    ResendRoutine() = engine::Routine();
    TrelisOutboxSender::Shutdown(commitStaged);
    TraceUploader::Shutdown();
    hasLoadedGlobalParameterizationVersionId = false;
    globalParameterizationVersionId.reset();
    sendGlobalParameterizationVersionId = true;
    uploadFC.Reset(UploadFreqMode::Always);
    sessionToken.reset();
    SaveBatchCapability::Reset();
    rejectedByBackend = false;
    // Goes with the stopped routine: left set, it would keep EnableFailedRequestsPeriodicRetrial()
    // from starting a new loop.
    startedContinuouslyTryToResendFailedRequests = false;
    loadingSessionToken = engine::TaskCompletionSource<>();
    isFetchingSessionToken = false;
    Tallies().clear();
}

const std::map<std::string, DataManager::RowTally>& DataManager::RowTallies() {
    return Tallies();
}

// ---- Table-row save -------------------------------------------------------------------------

DataManager::SaveAnswer DataManager::DisabledAnswer() {
    // Counts as a success, so that callers finish normally when research saving is switched off.
    SaveAnswer answer = SaveAnswer::Success();
    answer.code = "trelis disabled";
    answer.message = "trelis disabled";
    answer.data = SaveDataResponse("trelis disabled", "trelis disabled", -1);
    return answer;
}

namespace {

engine::Task<DataManager::SaveAnswer> Failed(std::exception_ptr failure) {
    std::rethrow_exception(failure);
    // Never reached, but it makes this function a coroutine: without it the rethrow would leave
    // the call itself instead of ending up in the task.
    co_return DataManager::SaveAnswer{};
}

}  // namespace

engine::Task<DataManager::SaveAnswer> DataManager::SaveRow(std::string className,
                                                           nlohmann::ordered_json data) {
    // Callers start saves without waiting (Forget): a failure must travel in the task, not out of the call.
    try {
        return StageRow(std::move(className), std::move(data));
    } catch (...) {
        return Failed(std::current_exception());
    }
}

// Not a coroutine: the row is stamped and queued before the call returns, so its times are those
// of the save and not of a later wait. It may therefore throw directly, which SaveRow() turns into
// a failed task.
engine::Task<DataManager::SaveAnswer> DataManager::StageRow(std::string className,
                                                            nlohmann::ordered_json data) {
    if (TrelisDisabled()) return engine::FromResult(DisabledAnswer());
    OutboxRow row;
    row.table_name = std::move(className);
    row.data_json = engine::WriteJson(data);
    row.client_time = GetUnixTimestampMillis();
    row.game_time = CurrentUnPausedGameTime();
    row.game_id = std::to_string(Core::GetGameVersionId());
    row.install_id = installId();
    row.metric_data = MetricData::CurrentText();
    row.trelis_version = Trelis::TrelisSettings::Get().trelisVersion;
    // Tallies are never erased while rows wait (a fresh process state ends the waits first).
    RowTally& tally = Tallies()[row.table_name];
    // Counted before the hand-over, while row.table_name is still there; the move below takes it
    // away. `saved` minus `confirmed` is then the number of rows of this table without a
    // confirmation.
    ++tally.saved;
    engine::TaskCompletionSource<SaveAnswer> result;
    {
        OutsideRoutines outside;
        // The row is counted as confirmed once the service has it, whether or not anyone still
        // waits for its save: the caller may be a routine whose scene is unloaded before the
        // answer comes (a kitchen reload).
        TrelisOutboxSender::Enqueue(std::move(row), result, &tally.confirmed);
    }
    return result.GetTask();
}

// ---- Session token and parameterization -----------------------------------------------------

engine::Task<std::string> DataManager::RequestSessionToken() {
    // Without a stored sign-in there is nothing to open a session for, so this fails before any
    // request. On success it returns the token only; PrefetchSessionToken() is what puts it into
    // sessionToken.
    const auto session = StoredAuthSession::Read();
    if (!session) throw std::runtime_error("Session is not set.. Did you forget to login?");
    Core::Advanced::Log("Generating trelis token");
    const auto version = co_await GetGlobalParameterizationVersionId();
    nlohmann::ordered_json body = nlohmann::ordered_json::object();
    body["game_id"] = std::to_string(Core::GetGameVersionId());
    body["install_id"] = installId();
    body["metric_data"] = MetricData::Current().ToString();
    body["mturk_token"] = session->TokenIfAuthType("mturk_token");
    body["auth_token"] = session->TokenIfAuthType("wp");
    body["anon_token"] = session->TokenIfAuthType("anon");
    // A missing version goes out as "0" here, whereas FormatParams() sends an empty text for it.
    body["gp_version_id"] = version ? std::to_string(*version) : std::string("0");
    body["trelis_version"] = Trelis::TrelisSettings::Get().trelisVersion;

    // The platform client's JSON post, sent here so that a failure can say where and how it failed.
    engine::HttpRequest request;
    request.method = "POST";
    request.url = EndpointCollection::Get(EndpointType::PrefetchTrelisSession);
    request.body = engine::WriteJson(body);
    request.headers.emplace_back("Content-Type", "application/json");
    request.headers.emplace_back("api-key", WebService::UrlToApiKey(request.url));
    request.timeoutSeconds = WebService::kJsonPostTimeoutSeconds;
    // Copied because the request is moved into Send(), and the failure messages below still need
    // the address.
    const std::string url = request.url;
    const engine::HttpResponse response = co_await engine::Http::Send(std::move(request));

    const std::string failed = "Generate session failed: ";
    if (response.networkError || response.status == 0)
        throw std::runtime_error(failed + "no answer from " + url + " (" +
                                 (response.timedOut        ? std::string("no answer within the time-out")
                                  : response.error.empty() ? std::string("no connection")
                                                           : response.error) +
                                 ")");
    std::string error;
    const auto document = engine::TryParseJson(response.body, "research session answer", &error);
    GenerateSessionResponse answer;
    // Readable means a JSON object whose members also convert to GenerateSessionResponse. Wrong
    // member types make get_to() throw and count as unreadable, so the caller gets the message
    // below instead of a JSON error.
    bool readable = document && document->is_object();
    if (readable) {
        try {
            document->get_to(answer);
        } catch (const std::exception&) {
            readable = false;
        }
    }
    // A "success" without a token would make every save open a session of its own.
    if (response.status >= 200 && response.status < 300 && readable && answer.status == "success" &&
        !answer.token.empty()) {
        // Noted under the same token that is returned, since the capability comes from this very
        // answer.
        SaveBatchCapability::Remember(answer.token, SaveBatchCapability::FromTokenAnswer(*document));
        co_return answer.token;
    }
    std::string detail;
    if (readable) {
        // The first non-empty text wins, from the most telling member to the least: {"message":
        // "", "code": "expired", "status": "error"} gives "expired".
        for (const char* member : {"message", "code", "status"})
            if (document->contains(member) && (*document)[member].is_string() &&
                !(*document)[member].get<std::string>().empty()) {
                detail = (*document)[member].get<std::string>();
                break;
            }
    } else {
        detail = "an answer that is not a session answer";
    }
    if (readable && answer.status == "success") detail = "a success without a token";
    throw std::runtime_error(failed + url + " answered HTTP " + std::to_string(response.status) +
                             (detail.empty() ? std::string() : " (" + detail + ")") +
                             (response.status == 401 || response.status == 403
                                  ? ": the service does not accept this game's key"
                                  : ""));
}

// Several callers share one fetch: the first one asks the service and the others wait for its
// signal. Only the first gets the exception when the fetch fails. The others return normally and
// must look at sessionToken. A failure is not remembered, so the next call tries again.
engine::Task<void> DataManager::PrefetchSessionToken() {
    if (TrelisDisabled()) co_return;
    if (!StoredAuthSession::Read()) throw std::runtime_error("Session is not set.. Did you forget to login?");
    if (sessionToken) co_return;
    if (isFetchingSessionToken) {
        // The running fetch decides for everyone; its outcome is read from sessionToken.
        auto running = loadingSessionToken;
        try {
            co_await running;
        } catch (...) {
        }
        co_return;
    }
    isFetchingSessionToken = true;
    loadingSessionToken = engine::TaskCompletionSource<>();
    // The local copy still reaches those who wait on this source if ResetProcessState() puts a new
    // one into loadingSessionToken meanwhile.
    auto signal = loadingSessionToken;
    std::exception_ptr failure;
    try {
        sessionToken = co_await RequestSessionToken();
    } catch (...) {
        failure = std::current_exception();
    }
    // Cleared before the signal: a waiter that resumes and calls again must start a new fetch, not
    // wait on one that has ended.
    isFetchingSessionToken = false;
    // Given on failure too, or the waiting callers would never resume.
    signal.TrySetResult();
    if (failure) std::rethrow_exception(failure);
}

engine::Task<std::optional<int>> DataManager::GetGlobalParameterizationVersionId() {
    // The flag is separate from the value because "no version" is a result worth keeping too:
    // after it, later calls return nullopt without another look-up.
    if (hasLoadedGlobalParameterizationVersionId) co_return globalParameterizationVersionId;
    const ModuleType module =
        Core::GetModule("Orv.GlobalParameterization.GlobalParameterization", "GlobalParameterization", false);
    std::optional<engine::Task<int>> lookup;
    if (module && sendGlobalParameterizationVersionId)
        lookup = module.Invoke<engine::Task<int>()>("VersionId");
    // Empty when the module is absent, when sending the version is switched off, or when the call
    // by name yields nothing.
    if (!lookup) {
        globalParameterizationVersionId.reset();
        hasLoadedGlobalParameterizationVersionId = true;
        co_return std::nullopt;
    }
    const int version = co_await *lookup;
    globalParameterizationVersionId = version;
    // Set only after the wait, so a look-up that throws is tried again by the next caller.
    hasLoadedGlobalParameterizationVersionId = true;
    co_return version;
}

// ---- Identity and time ----------------------------------------------------------------------

std::string DataManager::installId() {
    try {
        // A store that cannot be read looks the same as one without an id: "" makes FormatParams()
        // add the metric data and lets SendNow() take the id from the service's answer.
        return engine::KeyValueStore::Default().GetString(INSTALL_ID_KEY, "");
    } catch (...) {
        return "";
    }
}

// Time since start without the spells in the background; while the window is inactive the result
// stands still. Inactive from 100 s to 130 s: at 120 s it is 120 - 0 - (120 - 100) = 100. After
// the return accumulatedPauseTime is 30, so at 140 s it is 110.
float DataManager::GetUnPausedGameTime() const {
    const float now = static_cast<float>(engine::Time::realtimeSinceStartup());
    float time = now - accumulatedPauseTime;
    if (!IsGameWindowActive()) time -= now - timeAtWindowDeactivation;
    return time;
}

float DataManager::CurrentUnPausedGameTime() {
    if (DataManager* manager = Instance()) return manager->GetUnPausedGameTime();
    // Without a manager no pauses have been counted, so this is the plain time since start.
    return static_cast<float>(engine::Time::realtimeSinceStartup());
}

std::int64_t DataManager::GetUnixTimestampMillis() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

std::string DataManager::GetDateTime() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    const auto millis =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm local{};
    localtime_r(&seconds, &local);
    char text[32];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d.%03d", local.tm_hour, local.tm_min, local.tm_sec,
                  static_cast<int>(millis));
    return text;
}

std::string DataManager::GetSaveEndpoint() {
    return Core::GetTrelisRootApiUrl_NEW() + "save";
}

// ---- The sign-in service, by name -----------------------------------------------------------

ModuleType DataManager::GetAuthType() {
    // The sign-in code is reached by name, so nothing here depends on its headers. Invoke() gives
    // an optional, and the getters below turn an empty one into -1, "" or false.
    return Core::GetModule(kAuthType, kAuthModule, false);
}

int DataManager::GetUserId() {
    return GetAuthType().Invoke<int()>("GetUserId").value_or(-1);
}

std::string DataManager::GetAuthToken() {
    return GetAuthType().Invoke<std::string()>("GetSessionToken").value_or("");
}

std::string DataManager::GetMTurkToken() {
    return GetAuthType().Invoke<std::string()>("GetMTurkToken").value_or("");
}

std::string DataManager::GetAnonToken() {
    return GetAuthType().Invoke<std::string()>("GetAnonToken").value_or("");
}

bool DataManager::IsMTurkLogin() {
    return GetAuthType().Invoke<bool()>("IsMTurkLogin").value_or(false);
}

void DataManager::ValidateAuthSession() {
    if (auto validation = GetAuthType().Invoke<engine::Task<void>()>("SessionValidation"))
        TaskExtensions::Forget(std::move(*validation));
}

void DataManager::LoginViaAuth() {
    if (auto login = GetAuthType().Invoke<engine::Task<void>()>("Login"))
        TaskExtensions::Forget(std::move(*login));
}

// ---- Engine notifications -------------------------------------------------------------------

void DataManager::OnApplicationPause(bool paused) {
    // Read before the flag changes, because OnActivityChanged() compares the state before with the
    // state after.
    const bool wasActive = IsGameWindowActive();
    isApplicationActive = !paused;
    OnActivityChanged(wasActive);
}

void DataManager::OnApplicationFocus(bool focused) {
    const bool wasActive = IsGameWindowActive();
    isApplicationFocused = focused;
    OnActivityChanged(wasActive);
}

void DataManager::OnActivityChanged(bool wasActive) {
    const bool active = IsGameWindowActive();
    const float now = static_cast<float>(engine::Time::realtimeSinceStartup());
    // Only a real change moves the clock. When a lost focus is followed by a pause, the second
    // notification finds the window already inactive and leaves timeAtWindowDeactivation at the
    // first moment; moving it would count the time between the two as played.
    if (wasActive && !active)
        timeAtWindowDeactivation = now;
    else if (!wasActive && active)
        accumulatedPauseTime += now - timeAtWindowDeactivation;
    // Unlike the clock, this part runs on each notification, whether or not the state changed.
    if (active) {
        ValidateAuthSession();
    } else {
        // A backgrounded app or tab may never come back: what this frame saved goes to disk now.
        TrelisOutboxSender::CommitNow();
        TaskExtensions::Forget(SendBufferedData());
    }
}

void DataManager::OnApplicationQuit() {
    // First, because the send after it is only started and nobody waits for its end.
    TrelisOutboxSender::CommitNow();
    TaskExtensions::Forget(SendBufferedData());
}

void DataManager::OnUnload(const std::string& /*message*/) {
    TrelisOutboxSender::CommitNow();
    TaskExtensions::Forget(SendBufferedData());
}

// ---- Buffered save --------------------------------------------------------------------------

DataManager& DataManager::AppendItem(PendingData item) {
    // Items only gather here; they leave with a flush, or when the app loses activity, quits or
    // unloads. The returned reference lets calls be chained.
    if (!bufferedData) bufferedData.emplace();
    bufferedData->list.push_back(std::move(item));
    return *this;
}

// Goes past the buffer: the item travels alone, in the single-item form of FormatParams(), and
// does not take waiting items along.
engine::Task<int> DataManager::SendOne(PendingData item) {
    BufferedData data;
    data.list.push_back(std::move(item));
    return SendDataWithFailSafe(std::move(data));
}

// Waits for every send even after one has failed, then throws the first failure. Otherwise it
// returns the insert id of the last item, not of the last to finish, or -1 for an empty list.
// Failed items have already been kept by SendNow(), so the caller must not send them again.
engine::Task<int> DataManager::SendEach(std::vector<PendingData> items) {
    std::vector<engine::Task<int>> sends;
    sends.reserve(items.size());
    for (auto& item : items) sends.push_back(SendOne(std::move(item)));
    int last = -1;
    std::exception_ptr first;
    for (auto& send : sends) {
        try {
            last = co_await send;
        } catch (...) {
            if (!first) first = std::current_exception();
        }
    }
    if (first) std::rethrow_exception(first);
    co_return last;
}

void DataManager::Flush() {
    // Before the send, which asks the same controller whether it may go.
    uploadFC.SetNextFlush();
    TaskExtensions::Forget(SendBufferedData());
}

engine::Task<int> DataManager::SendBufferedData() {
    // The buffer is emptied before the send starts, so items appended during the wait form a new
    // batch and none goes out twice.
    BufferedData data = bufferedData ? std::move(*bufferedData) : BufferedData{};
    bufferedData.reset();
    return SendDataWithFailSafe(std::move(data));
}

engine::Task<int> DataManager::FlushAsync() {
    BufferedData data = bufferedData ? std::move(*bufferedData) : BufferedData{};
    bufferedData.reset();
    // Does not ask the upload controller, so the items are not put off as they can be in
    // SendBufferedData().
    return SendNow(std::move(data), false);
}

engine::Task<int> DataManager::SendDataWithFailSafe(BufferedData data) {
    return SendNow(std::move(data), true);
}

// Ends in one of three ways: the insert id on success, -1 when the controller puts the send off,
// or an exception once the failed items have been kept. Callers that start it without waiting thus
// lose the error but not the items.
engine::Task<int> DataManager::SendNow(BufferedData data, bool askController) {
    if (askController) {
        // Counts attempts, including those put off, and shares its counter with the resend loop.
        ++uploadFC.commitUploadCounter;
        if (!uploadFC.ShouldSend()) {
            // Not this time: the items wait in the buffer for the next send instead of being lost.
            KeepForNextSend(std::move(data.list));
            co_return -1;
        }
    }
    SaveAnswer response;
    // Held instead of handled at once, because a thrown failure and an answer without `success`
    // take the same way out below.
    std::exception_ptr failure;
    try {
        // SendData() takes its argument by value: the copy goes out, and the items stay here in
        // case they have to be kept.
        response = co_await SendData(data);
    } catch (...) {
        failure = std::current_exception();
    }
    std::string refusal;
    if (!failure) {
        if (!offline()) {
            const std::string stored = installId();
            // An id once stored is never replaced here. With `stored` empty, the last test only
            // rules out an empty id in the answer.
            if (stored.empty() && response.data.install_id && *response.data.install_id != stored) {
                engine::KeyValueStore::Default().SetString(INSTALL_ID_KEY, *response.data.install_id);
                engine::KeyValueStore::Default().Save();
            }
            // Taken only when no token is held, so an answer cannot replace the one
            // PrefetchSessionToken() fetched. This also runs for a refusal, as its answer may
            // carry these fields too.
            if (!sessionToken && response.data.session_token && !response.data.session_token->empty())
                sessionToken = response.data.session_token;
        }
        if (response.success) {
            uploadFC.Reset(UploadFreqMode::Always);
            co_return response.data.insert_id;
        }
        refusal = response.message;
        // Worded like the request's own failure, so callers see a refusal in one form whichever
        // way it came.
        failure = std::make_exception_ptr(std::runtime_error("[Server error] " + refusal));
        Core::Minimal::LogWarning("Failed request to trelis data. Server error: " + refusal);
    } else {
        refusal = RefusalMessage(FailureText(failure));
        if (!refusal.empty())
            Core::Minimal::LogWarning("Failed request to trelis data. Server error: " + refusal);
    }
    // These two refusals are final: from here on SendData() answers without a request, until
    // ResetProcessState() clears the flag.
    if (refusal == "blacklisted" || refusal == "retired") rejectedByBackend = true;
    // Kept before the rethrow. A caller that catches the failure must not queue the same items
    // again, or they would be sent twice.
    KeepFailedItems(std::move(data.list), false);
    Core::Minimal::LogWarning("Failed request to trelis data. Will try again later. Error: " +
                              FailureText(failure));
    uploadFC.Reset(UploadFreqMode::Always);
    std::rethrow_exception(failure);
}

void DataManager::KeepForNextSend(std::vector<PendingData> items) {
    if (items.empty()) return;
    DataManager* manager = Instance();
    if (!manager) return;
    if (!manager->bufferedData) manager->bufferedData.emplace();
    auto& list = manager->bufferedData->list;
    // Behind whatever is in the buffer by now.
    list.insert(list.end(), std::make_move_iterator(items.begin()), std::make_move_iterator(items.end()));
}

void DataManager::KeepFailedItems(std::vector<PendingData> items, bool atFront) {
    DataManager* manager = Instance();
    if (!manager || items.empty()) return;
    auto& list = manager->dataThatFailedToBeSent.list;
    // With [C] in the list, a failed resend of [A, B] goes to the front and gives [A, B, C]; a
    // fresh failure D goes to the end.
    list.insert(atFront ? list.begin() : list.end(), std::make_move_iterator(items.begin()),
                std::make_move_iterator(items.end()));
    // On disk at once: the retry loop's next turn may be 5 s away, and a crash in between would lose them.
    if (manager->unsentDataLocalStorage)
        manager->unsentDataLocalStorage->Store(manager->dataThatFailedToBeSent);
}

engine::Task<DataManager::SaveAnswer> DataManager::SendData(BufferedData data) {
    if (TrelisDisabled()) co_return DisabledAnswer();
    SaveAnswer answer = SaveAnswer::Success();
    answer.data = SaveDataResponse(std::nullopt, std::nullopt, -1);
    // Nothing to send, or the service has turned this game away for good: a success without a
    // request.
    if (data.list.empty() || rejectedByBackend) co_return answer;
    // Must come before FormatParams(), which cannot wait and reads the version from its static
    // field.
    co_await GetGlobalParameterizationVersionId();
    TextDictionary fields = FormatParams(data);
    if (offline()) {
        answer.message = "Success";
        if (logToFile()) {
            const std::string path(OFFLINE_LOG_DIR);
            // The whole log is read and written back with one more JSON line; a missing file
            // counts as empty.
            std::string log = engine::PersistentData::ReadText(path).value_or("");
            log += engine::WriteJson(nlohmann::ordered_json(fields)) + "\n";
            if (engine::PersistentData::WriteText(path, log)) answer.message = "Saved to data log";
        }
        co_return answer;
    }
    RequestPackage package(GetSaveEndpoint(), std::move(fields));
    SaveAnswer response = co_await WebService::Request<SaveAnswer>(package);
    // Reached only when the request did not throw; an answer that refuses the data counts too.
    // Until then FormatParams() keeps adding the metric data.
    if (DataManager* manager = Instance()) ++manager->serverCalls_;
    co_return response;
}

TextDictionary DataManager::FormatParams(const BufferedData& data) {
    TextDictionary fields;
    // A single item fills the request's own fields. Several are wrapped into one row of the table
    // "DataManager", whose data is {"list": [...]} and whose times are those of the send; three
    // items thus make one request. SendData() returns earlier for an empty list, so that case does
    // not get here.
    if (data.list.size() == 1) {
        const PendingData& item = data.list.front();
        fields["table_name"] = item.table_name;
        fields["data"] = item.data;
        fields["client_time"] = std::to_string(item.client_time);
        fields["game_time"] = FloatText(item.game_time);
        fields["overwrite_existing"] = item.overwrite_existing ? "True" : "False";
    } else {
        fields["table_name"] = "DataManager";
        fields["data"] = engine::WriteJson(nlohmann::ordered_json(data));
        fields["client_time"] = std::to_string(GetUnixTimestampMillis());
        fields["game_time"] = FloatText(static_cast<float>(engine::Time::realtimeSinceStartup()));
    }
    fields["gp_version_id"] =
        globalParameterizationVersionId ? std::to_string(*globalParameterizationVersionId) : "";
    fields["game_id"] = std::to_string(Core::GetGameVersionId());
    fields["install_id"] = installId();
    fields["session_token"] = sessionToken.value_or("");
    // One of the three tokens is filled and the other two go out empty. The order of the tests
    // decides, not that of the list: with {"anon", "wp"} only auth_token is set. With none of the
    // types the exception ends up in SendNow(), which keeps the items.
    const auto& types = Core::GetAuthTypes();
    auto has = [&types](const char* type) {
        return std::find(types.begin(), types.end(), type) != types.end();
    };
    std::string mturk, auth, anon;
    if (has("mturk_token"))
        mturk = GetMTurkToken();
    else if (has("wp"))
        auth = GetAuthToken();
    else if (has("anon"))
        anon = GetAnonToken();
    else
        throw std::runtime_error("This game version has no authentication type set");
    fields["mturk_token"] = mturk;
    fields["auth_token"] = auth;
    fields["anon_token"] = anon;
    DataManager* manager = Instance();
    // Sent until this manager has had its first answer, and for as long as no install id is
    // stored.
    if (!manager || manager->serverCalls_ == 0 || installId().empty())
        fields["metric_data"] = MetricData::Current().ToString();
    fields["trelis_version"] = Trelis::TrelisSettings::Get().trelisVersion;
    return fields;
}

// ---- Unsent-data storage and its retry loop -------------------------------------------------

void DataManager::EnableFailedRequestsPeriodicRetrial() {
    try {
        if (unsentDataLocalStorage) {
            auto stored = unsentDataLocalStorage->Load();
            dataThatFailedToBeSent = stored ? std::move(*stored) : BufferedData{};
        }
    } catch (const std::exception& e) {
        Core::Minimal::LogWarning(std::string("Failed to load local storage of unsent requests: ") +
                                  e.what());
        // An unreadable store must not keep the manager from starting, so the list begins empty.
        dataThatFailedToBeSent = BufferedData{};
    }
    // The flag belongs to the process, so a later manager starts no second loop; the running one
    // finds it through Instance().
    if (!startedContinuouslyTryToResendFailedRequests)
        ResendRoutine() = engine::Routine::Start([] { return ContinuouslyTryToResendFailedRequests(); });
}

// Runs until its routine is stopped. Each turn sends the kept items as one batch, if there are any
// and the controller agrees, and then waits five seconds.
engine::Task<void> DataManager::ContinuouslyTryToResendFailedRequests() {
    if (startedContinuouslyTryToResendFailedRequests) co_return;
    startedContinuouslyTryToResendFailedRequests = true;
    while (true) {
        DataManager* manager = Instance();
        if (manager && !manager->dataThatFailedToBeSent.list.empty()) {
            // Written while the list still holds the batch; it is emptied below for the time of
            // the send.
            if (manager->unsentDataLocalStorage)
                manager->unsentDataLocalStorage->Store(manager->dataThatFailedToBeSent);
            ++uploadFC.commitUploadCounter;
            if (!uploadFC.ShouldSend()) {
                co_await WaitRealtime(kResendIntervalSeconds);
                continue;
            }
            Core::Debug::Log("Trying to send failed trelis data requests again...");
            BufferedData batch;
            // Taken out of the list, so that items which fail during the wait gather there
            // separately and are not mixed with this batch.
            batch.list = std::move(manager->dataThatFailedToBeSent.list);
            manager->dataThatFailedToBeSent.list.clear();
            bool failed = false;
            try {
                // Calls SendData() and not SendNow(), which would put the failed items at the end
                // of the list by itself and so change their order.
                co_await SendData(batch);
            } catch (...) {
                failed = true;
            }
            // Older than anything that failed meanwhile: back to the front, so the order holds.
            if (failed) KeepFailedItems(std::move(batch.list), true);
            // The manager may have been destroyed or replaced during the send, so the old pointer
            // must not be used any more.
            manager = Instance();
        }
        // Also written when the list is empty: that is how delivered items leave the store and are
        // not sent again by the next run.
        if (manager && manager->unsentDataLocalStorage)
            manager->unsentDataLocalStorage->Store(manager->dataThatFailedToBeSent);
        co_await WaitRealtime(kResendIntervalSeconds);
    }
}

}  // namespace Orv::DataCollection
