/*
 * Gathers the app's own columns for a run's StudyContext row. Complete is the entry that fills the
 * row, calling the helpers for language, commit and device id, while the sign-in type and content
 * digest are worked out beforehand and passed in. The device id is the one value kept between
 * runs, in the key-value store; the others are derived afresh from the build, the settings and the
 * launch parameters.
 */
#include "app/StudyContextSource.h"

#include <algorithm>
#include <random>

#include "app/Sha256.h"
#include "core/WorkerIdCheck.h"
#include "engine/platform/Application.h"
#include "engine/platform/KeyValueStore.h"
#include "kitchen/level/PullUrlParameters.h"
#include "localization/Localization.h"
#include "menus/AccessibilityOptions.h"

#ifndef VELMORA_COMMIT
// Lets the code compile when the build passes no commit; a build that does must define it as a
// quoted string.
#define VELMORA_COMMIT ""
#endif

namespace velmora {

// Only the first entry of `authTypes` decides. An unknown type gives "none", as does an empty list
// or a run that does not sign in.
std::string StudyContextSource::SignInTypeOf(bool signsIn, const std::vector<std::string>& authTypes,
                                             bool pidLogin) {
    if (!signsIn || authTypes.empty()) return "none";
    const std::string& type = authTypes.front();
    if (type == "wp") return "account";
    if (type == "anon") return "anonymous";
    if (type == "mturk_token") return pidLogin ? "pid" : "panel_worker";
    return "none";
}

std::string StudyContextSource::DeviceId(engine::KeyValueStore& store) {
    const auto isId = [](const std::string& id) {
        return id.size() == 32 && std::all_of(id.begin(), id.end(), [](char c) {
                   return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
               });
    };
    // A stored value of the wrong length, or with upper-case digits, counts as missing and is
    // replaced below.
    std::string id = store.GetString(StudyContext::kDeviceIdKey);
    if (isId(id)) return id;
    // Not the seeded game random: two devices must not come out alike.
    std::random_device source;
    static constexpr char kHex[] = "0123456789abcdef";
    id.clear();
    // Each 32-bit draw gives eight hex digits, four bits at a time from the low end, so four draws
    // fill the 32.
    while (id.size() < 32) {
        const std::uint32_t bits = source();
        for (int shift = 0; shift < 32 && id.size() < 32; shift += 4)
            id.push_back(kHex[(bits >> shift) & 0xf]);
    }
    store.SetString(StudyContext::kDeviceIdKey, id);
    store.Save();
    return id;
}

std::string StudyContextSource::ContentDigest(std::string_view content) {
    return "sha256:" + Sha256::Hex(content);
}

std::string StudyContextSource::LanguageCode() {
    const std::string code = Orv::Localization::LanguageToCode(Orv::Localization::language());
    // A code without a dash is kept whole, because find then returns npos and substr takes
    // everything.
    return code.substr(0, code.find('-'));
}

std::string StudyContextSource::Commit() {
    return VELMORA_COMMIT;
}

void StudyContextSource::Complete(StudyContext& context, const std::string& signInType,
                                  const std::string& contentDigest) {
    context.language = LanguageCode();
    context.sign_in_type = signInType;
    if (signInType == "pid") {
        // "pid" is only what the plan hoped for. With no parameters object, no "pid" among them,
        // or one that fails the worker id check, the row says "panel_worker" instead.
        auto* parameters = Game::Scripts::V2::PullUrlParameters::Instance();
        const auto pid = parameters ? parameters->Get("pid") : std::nullopt;
        if (!pid || !Orv::WorkerIdCheck::Check(*pid).ok()) context.sign_in_type = "panel_worker";
    }
    context.game_version = engine::Application::Version();
    context.game_commit = Commit();
    context.content_digest = contentDigest;
    context.device_id = DeviceId(engine::KeyValueStore::Default());
    context.accessibility = AccessibilityOptions::Json();
}

}  // namespace velmora
