#pragma once
// The consent forms of this game version in every language of the localization, and what the
// signed-in player has already agreed to (false until UpdateConsentStatus refreshes it).
//
//     ConsentFormData data = co_await ConsentFormData::Fetch();
//     co_await data.UpdateConsentStatus();
//     if (!data.hasConsentedToGame && data.forms().game && data.forms().game->showToUser) ...
#include <map>
#include <string>

#include "accounts/FormSet.h"
#include "engine/async/Task.h"
#include "localization/LocalizationLanguage.h"

namespace Orv::Authentication {

class ConsentFormData {
public:
    std::map<std::string, FormSet> languageToForms;
    bool hasConsentedToAccount = false;
    bool hasConsentedToGame = false;
    bool hasConsentedToTermsOfService = false;

    // One language after the other, in the order the localization declares them; a failure for
    // any language fails the whole fetch.
    static engine::Task<ConsentFormData> Fetch();
    // Error 121 when the request fails, 129 without a package, 132 for a status other than
    // "success". The loader shows while the request runs.
    static engine::Task<FormSet> FetchForLanguage(LocalizationLanguage language);
    // Asks for the three form types at the same time.
    engine::Task<void> UpdateConsentStatus();
    // The forms of the current language (empty when there are none).
    FormSet forms() const;
};

}  // namespace Orv::Authentication
