#pragma once
// The URL of every platform API endpoint: the API root of the environment in effect (no trailing
// slash) followed by the endpoint's path. Consent, Default, Message and GetConsentData have no
// path of their own: they are the API root alone.
#include <string>
#include <string_view>

#include "core/EndpointType.h"

namespace Orv {

class EndpointCollection {
public:
    static constexpr std::string_view LOGIN_ENDPOINT = "/user/login";
    static constexpr std::string_view ANON_LOGIN_ENDPOINT = "/user/anonLogin";
    static constexpr std::string_view VALIDATE_ENDPOINT = "/user/loggedIn";
    static constexpr std::string_view EMAIL_TAKEN_ENDPOINT = "/user/email/taken";
    static constexpr std::string_view LOGOUT_ENDPOINT = "/user/logout";
    static constexpr std::string_view USER_PROFILE_ENDPOINT = "/user/profile";
    static constexpr std::string_view USER_UPDATE_ONLINE_PROFILE = "/user/profile/update";
    static constexpr std::string_view USER_PROFILE_ENUM_DATA = "/user/profile/options";
    static constexpr std::string_view SIGNUP_ENDPOINT = "/user/new";
    static constexpr std::string_view MTURK_ENDPOINT = "/user/mturkLogin";
    static constexpr std::string_view HAS_VALIDATED_EMAIL_ENDPOINT = "/user/email/hasConfirmed";
    static constexpr std::string_view SEND_VALIDATION_EMAIL_ENDPOINT = "/user/email/sendConfirmEmail";
    static constexpr std::string_view CHECK_SUNSET_STATUS_ENDPOINT = "/gameVersion/sunset";
    static constexpr std::string_view CREATE_DISTRIBUTED_SESSION_ENDPOINT = "/user/distData/create";
    static constexpr std::string_view GET_DISTRIBUTED_SESSION_PAYLOAD_ENDPOINT = "/user/distData/getPayload";
    static constexpr std::string_view GET_CONSENT_FORM_ENDPOINT = "/consent/get";
    static constexpr std::string_view HAS_CONSENTED_ENDPOINT = "/consent/hasConsented";
    static constexpr std::string_view UPDATE_CONSENT_ENDPOINT = "/consent/update";
    static constexpr std::string_view COMPETITION_GET_ENDPOINT = "/competition/get";
    static constexpr std::string_view COMPETITION_LIST_ENDPOINT = "/competition/list";
    static constexpr std::string_view COMPETITION_STATUS_ENDPOINT = "/competition/status";
    static constexpr std::string_view COMPETITION_UPDATE_SCORE_ENDPOINT = "/competition/highscore/update";
    static constexpr std::string_view TOPSCORE_GET_ENDPOINT = "/topscore/get";
    static constexpr std::string_view TOPSCORE_SET_ENDPOINT = "/topscore/set";
    static constexpr std::string_view RESET_LOGIN_ENDPOINT = "/user/password/sendResetEmail";
    static constexpr std::string_view PREFETCH_TRELIS_SESSION = "/trelis/generateSession";

    // The API root of the environment in effect.
    static std::string RootUrl();
    // RootUrl() followed by the endpoint's path.
    static std::string Get(EndpointType type);
    // The endpoint's path; empty for the endpoints that are the API root alone (and for values
    // outside the enumeration).
    static std::string_view Path(EndpointType type);
};

}  // namespace Orv
