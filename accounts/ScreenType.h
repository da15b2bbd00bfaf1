/*
 * Gives the sign-in screens explicit numbers and pairs each with a text name through the engine's
 * enum-name macro. Code that shows a screen or asks which one is open uses these values.
 */
#pragma once
// The screens of the sign-in panel; Default is "no screen": showing it closes the panel.
#include "engine/json/EnumNames.h"

namespace Orv::Authentication {

enum class ScreenType {
    Welcome = 0,
    Login = 1,
    CreateAccount = 2,
    Message = 3,
    MTurk = 4,
    ConsentIntro = 5,
    ConsentAccount = 6,
    ConsentGame = 7,
    TermsOfService = 8,
    ThankYou = 9,
    Consent = 10,
    ForgotPassword = 11,
    // The real screens take 0 to 11, so the values run from 0 to 12.
    Default = 12,
};
// Each enumerator is listed once under its own spelling; a screen added above needs its pair here
// too.
ENGINE_ENUM_NAMES(ScreenType, {ScreenType::Welcome, "Welcome"}, {ScreenType::Login, "Login"},
                  {ScreenType::CreateAccount, "CreateAccount"}, {ScreenType::Message, "Message"},
                  {ScreenType::MTurk, "MTurk"}, {ScreenType::ConsentIntro, "ConsentIntro"},
                  {ScreenType::ConsentAccount, "ConsentAccount"}, {ScreenType::ConsentGame, "ConsentGame"},
                  {ScreenType::TermsOfService, "TermsOfService"}, {ScreenType::ThankYou, "ThankYou"},
                  {ScreenType::Consent, "Consent"}, {ScreenType::ForgotPassword, "ForgotPassword"},
                  {ScreenType::Default, "Default"})

}  // namespace Orv::Authentication
