/*
 * Builds endpoint URLs by joining a root and a path. RootUrl takes the environment from Core and
 * has WebService turn it into a root, while Path picks a constant through one switch. Nothing is
 * cached, so each Get works out the root again.
 */
#include "core/EndpointCollection.h"

#include "core/Core.h"

namespace Orv {

std::string EndpointCollection::RootUrl() {
    return WebService::EnvironmentToWebsiteRootUrl(Core::GetEnvironment());
}

std::string EndpointCollection::Get(EndpointType type) {
    // The conversion is needed because C++20 has no operator+ for a string and a string_view.
    // Login appends "/user/login" and Message appends nothing.
    return RootUrl() + std::string(Path(type));
}

// The views refer to string literals, so they stay valid for the whole run.
std::string_view EndpointCollection::Path(EndpointType type) {
    using E = EndpointType;
    // There is no default label, so a compiler that warns about unhandled enumerators can point
    // out a new EndpointType with no case here.
    switch (type) {
        case E::Login:
            return LOGIN_ENDPOINT;
        case E::AnonLogin:
            return ANON_LOGIN_ENDPOINT;
        case E::ValidateSession:
            return VALIDATE_ENDPOINT;
        case E::EmailTaken:
            return EMAIL_TAKEN_ENDPOINT;
        case E::Logout:
            return LOGOUT_ENDPOINT;
        case E::Consent:
        case E::Default:
        case E::Message:
        case E::GetConsentData:
            return {};
        case E::UserProfile:
            return USER_PROFILE_ENDPOINT;
        case E::UpdateUserProfile:
            return USER_UPDATE_ONLINE_PROFILE;
        case E::UserProfileEnumData:
            return USER_PROFILE_ENUM_DATA;
        case E::CreateAccount:
            return SIGNUP_ENDPOINT;
        case E::MTurk:
            return MTURK_ENDPOINT;
        case E::HasValidatedEmail:
            return HAS_VALIDATED_EMAIL_ENDPOINT;
        case E::SendValidationEmail:
            return SEND_VALIDATION_EMAIL_ENDPOINT;
        case E::CheckSunsetStatus:
            return CHECK_SUNSET_STATUS_ENDPOINT;
        case E::CreateDistributedSession:
            return CREATE_DISTRIBUTED_SESSION_ENDPOINT;
        case E::GetDistributedSessionPayload:
            return GET_DISTRIBUTED_SESSION_PAYLOAD_ENDPOINT;
        case E::GetConsentForm:
            return GET_CONSENT_FORM_ENDPOINT;
        case E::HasConsented:
            return HAS_CONSENTED_ENDPOINT;
        case E::UpdateConsent:
            return UPDATE_CONSENT_ENDPOINT;
        case E::CompetitionGet:
            return COMPETITION_GET_ENDPOINT;
        case E::CompetitionList:
            return COMPETITION_LIST_ENDPOINT;
        case E::CompetitionStatus:
            return COMPETITION_STATUS_ENDPOINT;
        case E::CompetitionUpdateHighscore:
            return COMPETITION_UPDATE_SCORE_ENDPOINT;
        case E::TopScoreGet:
            return TOPSCORE_GET_ENDPOINT;
        case E::TopScoreSet:
            return TOPSCORE_SET_ENDPOINT;
        // The names differ here: this type uses RESET_LOGIN_ENDPOINT,
        // "/user/password/sendResetEmail".
        case E::SendResetPasswordEmail:
            return RESET_LOGIN_ENDPOINT;
        case E::PrefetchTrelisSession:
            return PREFETCH_TRELIS_SESSION;
    }
    // Reached by values outside the enumeration; without this return they would run off the end of
    // the function, which is undefined behaviour.
    return {};
}

}  // namespace Orv
