#include "kitchen/level/PullUrlParameters.h"

#include "core/Core.h"
#include "core/EndpointCollection.h"
#include "core/RequestPackage.h"
#include "core/ServerResponse.h"
#include "core/WebService.h"
#include "core/WorkerIdCheck.h"
#include "engine/platform/Log.h"
#include "kitchen/level/PageAddressReader.h"

namespace Game::Scripts::V2 {

std::optional<std::string> PullUrlParameters::Get(std::string_view name) const {
    auto found = urlParameters.find(std::string(name));
    if (found == urlParameters.end()) return std::nullopt;
    return found->second;
}

int PullUrlParameters::ModuleIndexFor(const std::optional<std::string>& m) {
    if (!m) return 0;
    if (*m == module1Key) return 1;
    if (*m == module2Key) return 2;
    if (*m == module3Key) return 3;
    if (*m == module4Key) return 4;
    return 0;
}

ReminderType PullUrlParameters::ReminderTypeFor(const std::optional<std::string>& r) {
    if (r && *r == reminders1Key) return ReminderType::Reminder;
    if (r && *r == reminders2Key) return ReminderType::MultipleReminders;
    return ReminderType::Control;
}

void PullUrlParameters::Fields(engine::FieldVisitor& visitor) {
    GenericSingletonClass::Fields(visitor);
    visitor.Field("ostrelPidPrefix", ostrelPidPrefix);
}

void PullUrlParameters::Awake() {
    GenericSingletonClass::Awake();
    if (isDestroyed) return;
    EnsureRead();
}

void PullUrlParameters::EnsureRead() {
    if (read_) return;
    read_ = true;
    urlParameters = PageAddressReader::Read();
    for (const auto& [name, value] : urlParameters)
        engine::Log::Info("Launch parameter " + Orv::WorkerIdCheck::Escape(name) + " = " +
                          Orv::WorkerIdCheck::ForLog(value));
}

namespace {

void StoreWorkerId(const std::string& id) {
    const auto auth = Orv::Core::GetModule("Orv.Authentication.Auth", "Authentication", false);
    if (!auth.Invoke<void(std::string)>("SetWorkerId", id))
        Orv::Core::Minimal::LogError("Cannot store the worker id: the sign-in service is not registered");
}

}  // namespace

void from_json(const nlohmann::json& j, PullUrlParameters::MTurkLoginResponse& r) {
    from_json(j, static_cast<Orv::APIResponse&>(r));
    if (auto user = j.find("mturkUser"); user != j.end() && user->is_object()) {
        Orv::detail::ReadEnvelopeMember(*user, "ID", r.mturkUser.ID);
        Orv::detail::ReadEnvelopeMember(*user, "token", r.mturkUser.token);
    }
}

engine::Task<void> PullUrlParameters::Login(std::string workerId) {
    const Orv::WorkerIdCheck::Result checked = Orv::WorkerIdCheck::Check(workerId);
    if (!checked.ok()) {
        engine::Log::Error("Something wrong :( the worker id " + Orv::WorkerIdCheck::ForLog(workerId) +
                           " cannot be used (" + Orv::WorkerIdCheck::MessageKey(checked.problem) + ")");
        co_return;
    }
    const std::string id = checked.workerId;
    const std::string prefixed = ostrelPidPrefix + id;
    StoreWorkerId(id);
    try {
        Orv::TextDictionary body{{"mturkToken", prefixed}};
        Orv::RequestPackage package(Orv::EndpointCollection::Get(Orv::EndpointType::MTurk), std::move(body));
        engine::Task<MTurkLoginResponse> request = Orv::WebService::Request<MTurkLoginResponse>(package);
        co_await request;
        StoreWorkerId(prefixed);
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("Something wrong :(") + e.what());
    }
}

}  // namespace Game::Scripts::V2
