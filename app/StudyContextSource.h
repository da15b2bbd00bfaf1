#pragma once
// What the app adds to the StudyContext row the collector writes when a run starts: the language,
// how the run signs in, the build (version and source commit), the digest of the study content in
// use, the device id and the player's accessibility options. Installed as
// TrelisCollector::completeStudyContext before it wakes.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "telemetry/StudyContext.h"

namespace engine {
class KeyValueStore;
}

namespace velmora {

class StudyContextSource {
public:
    using StudyContext = Orv::Trelis::Tov::VelmoraGameDatabase_tov::StudyContext;

    // The kind of sign-in a run's plan makes: "account" (the sign-in panel), "anonymous",
    // "panel_worker" (the panel-worker screen), "pid" (a panel worker signed in by the launch
    // parameter "pid") or "none" (straight into a scene).
    static std::string SignInTypeOf(bool signsIn, const std::vector<std::string>& authTypes, bool pidLogin);
    // The device id under StudyContext::kDeviceIdKey: 32 random lower-case hex digits, made and
    // stored (saved at once) when none is there or what is there is not one.
    static std::string DeviceId(engine::KeyValueStore& store);
    static std::string ContentDigest(std::string_view content);
    // "en" of "en-US": the language in use, as its primary code.
    static std::string LanguageCode();
    // The source commit the build was made from, "" when the build did not know it.
    static std::string Commit();

    // The row's columns of the app for this run. `signInType` as SignInTypeOf gave it; "pid" is
    // kept only when the launch parameters carry a usable pid.
    static void Complete(StudyContext& context, const std::string& signInType,
                         const std::string& contentDigest);
};

}  // namespace velmora
