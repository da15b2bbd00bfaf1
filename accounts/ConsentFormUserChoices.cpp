/*
 * Posts the answers of one form in a single request, with the loader shown while it runs. The
 * session token, language and worker id are read when the body is built, before the request is
 * awaited, so later changes to them do not affect it.
 */
#include "accounts/ConsentFormUserChoices.h"

#include <exception>
#include <stdexcept>
#include <utility>

#include "accounts/Auth.h"
#include "accounts/FormUpdateResponse.h"
#include "accounts/InternalErrorException.h"
#include "accounts/ScreenSwitcher.h"
#include "core/EndpointCollection.h"
#include "core/RequestPackage.h"
#include "core/WebService.h"
#include "localization/Localization.h"

namespace Orv::Authentication {

engine::Task<void> ConsentFormUserChoices::Send() const {
    TextDictionary body{{"sessionToken", Auth::session().token},
                        {"language", Localization::LanguageToCode(Localization::language())},
                        {"consents", ResponseCheckmark::ToConsentsText(optIns)},
                        {"authType", Auth::GetAuthType()},
                        {"mturkId", Auth::workerId()}};
    auto loader = [](bool visible) {
        Auth* auth = Auth::Instance();
        if (ScreenSwitcher* switcher = auth ? auth->screenSwitcher() : nullptr) switcher->ShowLoader(visible);
    };
    loader(true);
    RequestPackage package(EndpointCollection::Get(EndpointType::UpdateConsent), std::move(body));
    // A bad status is thrown inside the try as well, so it passes the same loader(false) as a
    // failed request. The rethrow leaves the exception as it was: error 130 and request errors
    // reach the caller unwrapped.
    std::exception_ptr failure;
    try {
        engine::Task<FormUpdateResponse> request = WebService::Request<FormUpdateResponse>(package);
        const FormUpdateResponse reply = co_await request;
        if (reply.status != "success")
            throw InternalErrorException(130, std::make_exception_ptr(std::runtime_error(reply.status)));
    } catch (...) {
        failure = std::current_exception();
    }
    loader(false);
    if (failure) std::rethrow_exception(failure);
}

}  // namespace Orv::Authentication
