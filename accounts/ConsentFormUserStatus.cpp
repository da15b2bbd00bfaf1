/*
 * Asks the platform whether one form type was agreed to in the current language, identifying the
 * player by e-mail and, for a panel worker, by worker id too. A failed request is thrown to the
 * caller after the loader is hidden, so false is never used to stand for an error.
 */
#include "accounts/ConsentFormUserStatus.h"

#include <exception>
#include <utility>

#include "accounts/Auth.h"
#include "accounts/HasConsentedResponse.h"
#include "accounts/ScreenSwitcher.h"
#include "core/Core.h"
#include "core/EndpointCollection.h"
#include "core/RequestPackage.h"
#include "core/WebService.h"
#include "localization/Localization.h"

namespace Orv::Authentication {

engine::Task<bool> ConsentFormUserStatus::HasConsented() const {
    const std::string email = Auth::session().email;
    const bool mturk = Auth::IsMTurkLogin();
    TextDictionary body{{"gameId", std::to_string(Core::GetGameVersionId())},
                        {"email", email},
                        {"language", Localization::LanguageToCode(Localization::language())},
                        {"type", consentFormType}};
    // These two keys are added only for a panel worker; other requests go out without them.
    if (mturk) {
        body["auth_type"] = "mturk";
        body["mturk_id"] = Auth::workerId();
    }
    // Leaving here, before loader(true), means there is no loader to hide. A panel worker with an
    // empty e-mail still goes on, since the worker id identifies them.
    if (email.empty() && !mturk) co_return false;
    auto loader = [](bool visible) {
        Auth* auth = Auth::Instance();
        if (ScreenSwitcher* switcher = auth ? auth->screenSwitcher() : nullptr) switcher->ShowLoader(visible);
    };
    loader(true);
    RequestPackage package(EndpointCollection::Get(EndpointType::HasConsented), std::move(body));
    std::exception_ptr failure;
    bool answer = false;
    try {
        engine::Task<HasConsentedResponse> request = WebService::Request<HasConsentedResponse>(package);
        answer = (co_await request).hasConsented;
    } catch (...) {
        failure = std::current_exception();
    }
    loader(false);
    if (failure) std::rethrow_exception(failure);
    co_return answer;
}

}  // namespace Orv::Authentication
