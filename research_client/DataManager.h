#pragma once
// The client of the research data service.
//
//   Table rows:   DataManager::Save(row) wraps a declared research row (a TrelisMysqlTable) in
//                 its upload envelope and posts it as JSON to the save endpoint, one row per
//                 request. The row is kept in a durable outbox from the moment of the call until
//                 the service has it (TrelisOutboxSender): nothing is lost to a failed request, a
//                 crash or a closed tab, and the service stores each row once.
//   Buffered:     Save(obj) / Save(label, value) send one Writable item at once, Append(...) then
//                 Flush() send several together, as a form request; failed items are kept in
//                 "trelis.data" and resent every 5 s.
//
// Around these it keeps the research session token (fetched once, shared by concurrent saves),
// the installation id, the game time without pauses, and reaches the sign-in service and an
// optional parameterization module only by name (Core::GetModule): with no sign-in module every
// token is empty.
//
// A scene component and an Orv::Singleton: the first use makes a "DataManager" object in the
// active scene (MakeInstance), which also starts the resend of unsent items and rows.
#include <array>
#include <concepts>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "core/Core.h"
#include "core/ModuleUserSettings.h"
#include "core/RequestPackage.h"
#include "core/ServerResponse.h"
#include "engine/async/Task.h"
#include "engine/async/TaskCompletionSource.h"
#include "engine/async/WhenAll.h"
#include "engine/scene/FieldJsonWriter.h"
#include "engine/scene/Singleton.h"
#include "engine/scene/TypeName.h"
#include "research_client/BufferedData.h"
#include "research_client/GenerateSessionResponse.h"
#include "research_client/LocalStorage.h"
#include "research_client/MetricData.h"
#include "research_client/OutboxRow.h"
#include "research_client/PendingData.h"
#include "research_client/SaveDataResponse.h"
#include "research_client/SaveOptions.h"
#include "research_client/TrelisMysqlTable.h"
#include "research_client/TrelisRequestObject.h"
#include "research_client/UploadFreqController.h"
#include "research_client/Writable.h"

namespace Orv::DataCollection {

class DataManager : public Orv::Singleton<DataManager> {
public:
    using BufferedData = DataCollection::BufferedData;
    using MetricData = DataCollection::MetricData;
    using SaveOptions = DataCollection::SaveOptions;
    using TrelisRequestObject = DataCollection::TrelisRequestObject;
    using GenerateSessionResponse = DataCollection::GenerateSessionResponse;
    using SaveAnswer = ServerResponse<SaveDataResponse>;

    static constexpr std::string_view OFFLINE_LOG_DIR = "Assets/Resources/Orv/DataCollection/Log.txt";
    static constexpr std::string_view INSTALL_ID_KEY = "DataManager_installId";

    // ---- Process-wide state ---------------------------------------------------------------
    static inline bool hasLoadedGlobalParameterizationVersionId = false;
    static inline std::optional<int> globalParameterizationVersionId;
    static inline bool sendGlobalParameterizationVersionId = true;
    static inline UploadFreqController uploadFC{UploadFreqMode::Always};
    static inline std::optional<std::string> sessionToken;
    static inline bool rejectedByBackend = false;
    static inline ModuleUserSettings userSettings{"DataCollection"};
    static inline bool startedContinuouslyTryToResendFailedRequests = false;
    static inline engine::TaskCompletionSource<> loadingSessionToken;
    static inline bool isFetchingSessionToken = false;

    // ---- Per instance ---------------------------------------------------------------------
    std::optional<BufferedData> bufferedData;
    BufferedData dataThatFailedToBeSent;
    std::optional<LocalStorage<BufferedData>> unsentDataLocalStorage;
    bool isApplicationActive = true;
    bool isApplicationFocused = true;
    float accumulatedPauseTime = 0.0f;
    float timeAtWindowDeactivation = 0.0f;

    int serverCalls() const { return serverCalls_; }

    // ---- Table-row save -------------------------------------------------------------------
    // The row's columns are captured now: changing the row afterwards does not change what is sent.
    template <class Row>
    requires std::derived_from<Row, Trelis::TrelisMysqlTable>
    static engine::Task<SaveAnswer> Save(const Row& row) {
        // Worked out from the type once, not for every row.
        static const std::string tableName = engine::ShortTypeName<Row>();
        return SaveRow(tableName, RowJson(row));
    }

    // Table rows of this process by table name: handed to Save, and confirmed (the service has
    // stored them). Scripted play reports them; a fresh process state starts them at zero.
    struct RowTally {
        long saved = 0;
        long confirmed = 0;
    };
    static const std::map<std::string, RowTally>& RowTallies();

    // ---- Buffered save --------------------------------------------------------------------
    template <class T>
    requires std::derived_from<T, Writable>
    static engine::Task<int> Save(const T& obj, SaveOptions options = {}) {
        return SendOne(PendingData(obj, options));
    }
    template <class T>
    requires std::derived_from<T, Writable>
    static engine::Task<int> Save(const std::vector<T>& list, SaveOptions options = {}) {
        std::vector<PendingData> items;
        for (const auto& obj : list) items.emplace_back(obj, options);
        return SendEach(std::move(items));
    }
    template <class T, std::size_t N>
    requires std::derived_from<T, Writable>
    static engine::Task<int> Save(const std::array<T, N>& array, SaveOptions options = {}) {
        return Save(std::vector<T>(array.begin(), array.end()), options);
    }
    static engine::Task<int> Save(std::string label, std::string value, SaveOptions options = {}) {
        return SendOne(PendingData(std::move(label), std::move(value), options));
    }
    static engine::Task<int> Save(std::string label, const char* value, SaveOptions options = {}) {
        return Save(std::move(label), std::string(value ? value : ""), options);
    }
    static engine::Task<int> Save(std::string label, int value, SaveOptions options = {}) {
        return Save(std::move(label), std::to_string(value), options);
    }
    template <class V>
    requires(!std::is_convertible_v<const V&, std::string> &&
             !std::is_arithmetic_v<V>) static engine::Task<int> Save(std::string label, const V& value,
                                                                     SaveOptions options = {}) {
        return Save(std::move(label), TextOf(value), options);
    }

    template <class T>
    requires std::derived_from<T, Writable> DataManager& Append(const T& obj, SaveOptions options = {}) {
        return AppendItem(PendingData(obj, options));
    }
    template <class T>
    requires std::derived_from<T, Writable> DataManager& Append(const std::vector<T>& list,
                                                                SaveOptions options = {}) {
        for (const auto& obj : list) AppendItem(PendingData(obj, options));
        return *this;
    }
    template <class T, std::size_t N>
    requires std::derived_from<T, Writable> DataManager& Append(const std::array<T, N>& array,
                                                                SaveOptions options = {}) {
        for (const auto& obj : array) AppendItem(PendingData(obj, options));
        return *this;
    }
    DataManager& Append(std::string label, std::string value, SaveOptions options = {}) {
        return AppendItem(PendingData(std::move(label), std::move(value), options));
    }
    DataManager& Append(std::string label, const char* value, SaveOptions options = {}) {
        return Append(std::move(label), std::string(value ? value : ""), options);
    }
    DataManager& Append(std::string label, int value, SaveOptions options = {}) {
        return Append(std::move(label), std::to_string(value), options);
    }
    template <class V>
    requires(!std::is_convertible_v<const V&, std::string> &&
             !std::is_arithmetic_v<V>) DataManager& Append(std::string label, const V& value,
                                                           SaveOptions options = {}) {
        return Append(std::move(label), TextOf(value), options);
    }

    // Switches the controller to flush mode and sends the buffer (not awaited).
    void Flush();
    // Sends the buffer now, leaving the controller's mode alone.
    engine::Task<int> FlushAsync();
    // Takes the buffer (clearing it) and sends it through the fail-safe send.
    engine::Task<int> SendBufferedData();

    // The buffered path's send with its bookkeeping: counts the upload, asks the controller,
    // keeps failed items for the retry loop. The result is the service's insert_id, or -1.
    static engine::Task<int> SendDataWithFailSafe(BufferedData data);
    // One form request to the save endpoint (no bookkeeping).
    static engine::Task<SaveAnswer> SendData(BufferedData data);
    // The form fields of a buffered send, in the order the service reads them.
    static TextDictionary FormatParams(const BufferedData& data);

    // ---- Session, identity and time -------------------------------------------------------
    // This run's research session token, asked for once and shared by concurrent callers.
    static engine::Task<void> PrefetchSessionToken();
    // One "/trelis/generateSession" request; the token, or a failure that names the address and
    // the HTTP status or transport error.
    static engine::Task<std::string> RequestSessionToken();
    static engine::Task<std::optional<int>> GetGlobalParameterizationVersionId();
    static void SetSendGlobalParameterizationVersionId(bool send) {
        sendGlobalParameterizationVersionId = send;
    }
    static std::string installId();
    static UploadFreqController& UploadFC() { return uploadFC; }
    static bool offline() { return userSettings.Read("offline", false); }
    static void offline(bool value) { userSettings.Write("offline", value); }
    static bool logToFile() { return userSettings.Read("logToFile", false); }
    static void logToFile(bool value) { userSettings.Write("logToFile", value); }

    float GetUnPausedGameTime() const;
    bool IsGameWindowActive() const { return isApplicationActive && isApplicationFocused; }
    // The current data manager's unpaused game time (making one if needed).
    static float CurrentUnPausedGameTime();
    static std::int64_t GetUnixTimestampMillis();
    static std::string GetDateTime();
    static std::string GetSaveEndpoint();

    // ---- The sign-in service, by name -----------------------------------------------------
    static ModuleType GetAuthType();
    static int GetUserId();
    static std::string GetAuthToken();
    static std::string GetMTurkToken();
    static std::string GetAnonToken();
    static bool IsMTurkLogin();
    static void ValidateAuthSession();
    static void LoginViaAuth();

    // ---- Engine notifications -------------------------------------------------------------
    void OnApplicationPause(bool paused);
    void OnApplicationFocus(bool focused);
    void OnApplicationQuit();
    void OnUnload(const std::string& message);

    // ---- Unsent-data storage and its retry loop -------------------------------------------
    void EnableFailedRequestsPeriodicRetrial();
    static engine::Task<void> ContinuouslyTryToResendFailedRequests();

    static DataManager* MakeInstance();

    // Back to the state of a fresh process (a fresh frame loop calls it): loops stopped, token,
    // version, controller and flags reset; the outbox closed (`commitStaged` false drops this
    // frame's rows, as a crash would).
    static void ResetProcessState(bool commitStaged = true);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    template <class Row>
    static nlohmann::ordered_json RowJson(const Row& row) {
        if constexpr (requires(Row & r, engine::FieldVisitor & v) { r.Fields(v); })
            return engine::FieldJsonWriter::Write(row);
        else
            return nlohmann::ordered_json(row);
    }
    template <class V>
    static std::string TextOf(const V& value) {
        if constexpr (requires {
                          { value.ToString() } -> std::convertible_to<std::string>;
                      })
            return value.ToString();
        else
            return engine::WriteJson(nlohmann::ordered_json(value));
    }

    static engine::Task<SaveAnswer> SaveRow(std::string className, nlohmann::ordered_json data);
    static engine::Task<SaveAnswer> StageRow(std::string className, nlohmann::ordered_json data);
    static engine::Task<int> SendOne(PendingData item);
    static engine::Task<int> SendEach(std::vector<PendingData> items);
    static engine::Task<int> SendNow(BufferedData data, bool askController);
    // Items the controller held back join the current manager's buffer.
    static void KeepForNextSend(std::vector<PendingData> items);
    DataManager& AppendItem(PendingData item);
    void OnActivityChanged(bool wasActive);
    // Keeps the failed items in the current manager's list and on disk at once.
    static void KeepFailedItems(std::vector<PendingData> items, bool atFront);
    static SaveAnswer DisabledAnswer();
    static void EnsureResetHook();

    int serverCalls_ = 0;
    std::vector<int> subscriptions_;
};

}  // namespace Orv::DataCollection
