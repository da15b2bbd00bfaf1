/*
 * Fetches consent forms per language and the player's agreement status. Fetch walks the language
 * table and stores each FetchForLanguage result under its language code; forms() later picks the
 * entry for whatever language is current at that moment. UpdateConsentStatus is separate: it runs
 * three ConsentFormUserStatus queries together and copies the answers into the flags of an
 * existing object, so it has to be awaited before those flags mean anything.
 */
#include "accounts/ConsentFormData.h"

#include <exception>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

#include "accounts/Auth.h"
#include "accounts/ConsentFormUserStatus.h"
#include "accounts/FormPackage.h"
#include "accounts/InternalErrorException.h"
#include "accounts/ScreenSwitcher.h"
#include "core/Core.h"
#include "core/EndpointCollection.h"
#include "core/RequestPackage.h"
#include "core/WebService.h"
#include "engine/async/WhenAll.h"
#include "localization/Localization.h"

namespace Orv::Authentication {

namespace {

void ShowLoader(bool visible) {
    Auth* auth = Auth::Instance();
    if (ScreenSwitcher* switcher = auth ? auth->screenSwitcher() : nullptr) switcher->ShowLoader(visible);
}

engine::Task<bool> Ask(std::string type) {
    engine::Task<bool> asked = ConsentFormUserStatus(std::move(type)).HasConsented();
    co_return co_await asked;
}

}  // namespace

engine::Task<ConsentFormData> ConsentFormData::Fetch() {
    ConsentFormData data;
    // The index is cast straight to LocalizationLanguage, so the name table and the enum must stay
    // in step, counting from zero.
    for (int i = 0; i < static_cast<int>(kLocalizationLanguageNames.size()); ++i) {
        const auto language = static_cast<LocalizationLanguage>(i);
        engine::Task<FormSet> fetched = FetchForLanguage(language);
        data.languageToForms[Localization::LanguageToCode(language)] = co_await fetched;
    }
    co_return data;
}

engine::Task<FormSet> ConsentFormData::FetchForLanguage(LocalizationLanguage language) {
    const int gameId = Core::GetGameVersionId();
    const std::string code = Localization::LanguageToCode(language);
    ShowLoader(true);
    TextDictionary body{{"gameId", std::to_string(gameId)}, {"language", code}, {"useUnityHtml", "True"}};
    RequestPackage package(EndpointCollection::Get(EndpointType::GetConsentForm), std::move(body));
    Core::Minimal::Log("fetching consents from: " + package.url);
    std::optional<FormPackage> reply;
    // The exception is parked here rather than handled in the catch block, so the single
    // ShowLoader(false) below runs on success and failure alike.
    std::exception_ptr failure;
    try {
        engine::Task<FormPackage> request = WebService::Request<FormPackage>(package);
        reply = co_await request;
    } catch (...) {
        failure = std::current_exception();
    }
    ShowLoader(false);
    if (failure) {
        Core::Minimal::Log("Error while getting the consent forms for id " + std::to_string(gameId) +
                           " language " + code +
                           ". The game/language combination probably has no consent form text assigned.");
        throw InternalErrorException(121, failure);
    }
    // A missing package is checked before the status, because the status is only read from a reply
    // that was received.
    if (!reply || !reply->received) throw InternalErrorException(129, nullptr);
    if (reply->status != "success")
        throw InternalErrorException(132, std::make_exception_ptr(std::runtime_error(reply->status)));
    co_return reply->consents;
}

engine::Task<void> ConsentFormData::UpdateConsentStatus() {
    // The push order fixes the indices read below: 0 is account, 1 is game, 2 is tos. Reordering
    // one side alone would swap the flags. They are assigned after the wait, so if it throws they
    // keep their old values.
    std::vector<engine::Task<bool>> asks;
    asks.push_back(Ask("account"));
    asks.push_back(Ask("game"));
    asks.push_back(Ask("tos"));
    engine::Task<std::vector<bool>> all = engine::WhenAll(std::move(asks));
    const std::vector<bool> answers = co_await all;
    hasConsentedToAccount = answers.at(0);
    hasConsentedToGame = answers.at(1);
    hasConsentedToTermsOfService = answers.at(2);
}

FormSet ConsentFormData::forms() const {
    auto it = languageToForms.find(Localization::LanguageToCode(Localization::language()));
    return it == languageToForms.end() ? FormSet{} : it->second;
}

}  // namespace Orv::Authentication
