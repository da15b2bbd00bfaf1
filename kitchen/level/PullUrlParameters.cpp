#include "kitchen/level/PullUrlParameters.h"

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
        engine::Log::Info("Launch parameter " + name + " = \"" + value + "\"");
}

}  // namespace Game::Scripts::V2
