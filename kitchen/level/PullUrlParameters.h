#pragma once
// The launch parameters of the session, read once when the holder wakes (before any level is
// chosen) and kept across scene loads. Who reads what:
//   "m"   the module (LevelManager)            "r"  the reminder strategy (tracker, videos)
//   "pid" the panel participant id (telemetry, survey links)
//   "b3"  the panel survey project              "tu" the information video variant
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/scene/GenericSingletonClass.h"
#include "kitchen/tracker/ReminderType.h"

namespace Game::Scripts::V2 {

class PullUrlParameters : public GenericSingletonClass<PullUrlParameters> {
public:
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

    void Fields(engine::FieldVisitor& visitor) override;

protected:
    void Awake() override;

private:
    bool read_ = false;
};

}  // namespace Game::Scripts::V2
