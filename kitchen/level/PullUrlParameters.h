#pragma once
// The launch parameters of the session, read once when the holder wakes (before any level is
// chosen) and kept across scene loads. Who reads what:
//   "m"   the module (LevelManager)            "r"  the reminder strategy (tracker, videos)
//   "pid" the panel participant id (telemetry, survey links)
//   "b3"  the panel survey project              "tu" the information video variant
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "core/APIResponse.h"
#include "engine/async/Task.h"
#include "engine/scene/GenericSingletonClass.h"
#include "kitchen/tracker/ReminderType.h"

namespace Game::Scripts::V2 {

class PullUrlParameters : public GenericSingletonClass<PullUrlParameters> {
public:
    // The platform's answer to the launch-parameter login; not read.
    struct MturkUserApiObject {
        std::int32_t ID = 0;
        std::string token;
    };
    struct MTurkLoginResponse : Orv::APIResponse {
        MturkUserApiObject mturkUser;
    };

    static constexpr std::string_view reminders1Key = "110";
    static constexpr std::string_view reminders2Key = "202";
    static constexpr std::string_view module1Key = "165";
    static constexpr std::string_view module2Key = "291";
    static constexpr std::string_view module3Key = "303";
    static constexpr std::string_view module4Key = "412";

    // Empty until the component wakes.
    std::map<std::string, std::string> urlParameters;
    // Marks a worker id that comes from the market-research panel.
    std::string ostrelPidPrefix = "OSTREL";

    // Reads the parameters unless they were read already. Waking does it; a reader that may wake
    // before the holder (both in one scene) calls it first.
    void EnsureRead();

    // The value of a parameter, nullopt when it was not given.
    std::optional<std::string> Get(std::string_view name) const;

    // Index in the module list chosen by "m": "165" 1, "291" 2, "303" 3, "412" 4, anything else
    // (missing, empty, unknown) 0.
    static int ModuleIndexFor(const std::optional<std::string>& m);
    // "110" Reminder, "202" MultipleReminders, anything else Control.
    static ReminderType ReminderTypeFor(const std::optional<std::string>& r);
    int GetModuleIndex() const { return ModuleIndexFor(Get("m")); }
    ReminderType GetReminderType() const { return ReminderTypeFor(Get("r")); }

    // Signs a panel worker in from the launch parameters: stores the worker id, sends the
    // panel-worker login with the panel's prefix, and on a reply stores the prefixed id. Failures
    // are only logged ("Something wrong :(" ...); an id that fails WorkerIdCheck sends nothing.
    // The id is stored through the sign-in service's "SetWorkerId" (the kitchen does not link it).
    engine::Task<void> Login(std::string workerId);

    void Fields(engine::FieldVisitor& visitor) override;

protected:
    void Awake() override;

private:
    bool read_ = false;
};

void from_json(const nlohmann::json& j, PullUrlParameters::MTurkLoginResponse& r);

}  // namespace Game::Scripts::V2
