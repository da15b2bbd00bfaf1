/*
 * Gives callers a value to name a platform API endpoint by, which EndpointCollection::Path turns
 * into a path.
 */
#pragma once
// The platform API's endpoints; EndpointCollection::Get gives each one's URL.
namespace Orv {

// A new value needs its own case in EndpointCollection::Path; without one it gets the empty path,
// and its URL is the bare API root.
enum class EndpointType {
    Login = 0,
    AnonLogin = 1,
    ValidateSession = 2,
    EmailTaken = 3,
    Logout = 4,
    Consent = 5,
    Default = 6,
    Message = 7,
    GetConsentData = 8,
    UserProfile = 9,
    UpdateUserProfile = 10,
    UserProfileEnumData = 11,
    CreateAccount = 12,
    MTurk = 13,
    HasValidatedEmail = 14,
    SendValidationEmail = 15,
    CheckSunsetStatus = 16,
    CreateDistributedSession = 17,
    GetDistributedSessionPayload = 18,
    GetConsentForm = 19,
    HasConsented = 20,
    UpdateConsent = 21,
    CompetitionGet = 22,
    CompetitionList = 23,
    CompetitionStatus = 24,
    CompetitionUpdateHighscore = 25,
    TopScoreGet = 26,
    TopScoreSet = 27,
    SendResetPasswordEmail = 28,
    PrefetchTrelisSession = 29,
};

}  // namespace Orv
