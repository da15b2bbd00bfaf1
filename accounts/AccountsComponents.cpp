/*
 * Ties the component names written in layout documents to the C++ classes that implement them,
 * then has two of those classes publish operations that other code calls by name. The work falls
 * into two stages inside one function: the component registry is filled first, and the module
 * registrations follow. Nothing is created here; instances come later, when a layout such as the
 * sign-in panel is instantiated.
 */
#include "accounts/AccountsComponents.h"

#include "accounts/AnonLoginScene.h"
#include "accounts/Auth.h"
#include "accounts/ButtonStyle.h"
#include "accounts/CanvasScalerAutomaticMatch.h"
#include "accounts/ConsentForm.h"
#include "accounts/ConsentFormView.h"
#include "accounts/ConsentIntroView.h"
#include "accounts/ConsentProgressBar.h"
#include "accounts/CreateAccountGenderDropdown.h"
#include "accounts/CreateAccountView.h"
#include "accounts/CreateAccountYearDropdown.h"
#include "accounts/ForgotPasswordView.h"
#include "accounts/GameStub.h"
#include "accounts/LanguageChanger.h"
#include "accounts/LoadSymbol.h"
#include "accounts/LoaderPanel.h"
#include "accounts/LocalizedDropdown.h"
#include "accounts/LoginFlowBackButton.h"
#include "accounts/LoginView.h"
#include "accounts/Logo.h"
#include "accounts/MTurkView.h"
#include "accounts/PastableBtn.h"
#include "accounts/ProfileDayDropdown.h"
#include "accounts/ProfileMonthDropdown.h"
#include "accounts/ProfileView.h"
#include "accounts/ProfileYearDropdown.h"
#include "accounts/RememberMeListener.h"
#include "accounts/ScreenScale.h"
#include "accounts/ScreenSwitcher.h"
#include "accounts/SignInSceneController.h"
#include "accounts/StatusView.h"
#include "accounts/TextButton.h"
#include "accounts/ThankYouView.h"
#include "accounts/Underline.h"
#include "accounts/WebGLPasteField.h"
#include "accounts/WelcomeView.h"
#include "engine/scene/ComponentRegistry.h"

namespace Orv::Authentication {

// A layout can only name a type that has an entry here, so a new sign-in component needs both its
// include above and a line below. The string is the key and the template argument is the class,
// which means a class can be renamed in C++ without touching layouts as long as its string stays.
void AccountsComponents::Register() {
    using engine::ComponentRegistry;
    // Auth::MakeInstance searches the instantiated panel for this component and gives up on the
    // panel when it finds none.
    ComponentRegistry::Register<Auth>("Auth");
    ComponentRegistry::Register<ScreenSwitcher>("ScreenSwitcher");
    ComponentRegistry::Register<StatusView>("StatusView");
    ComponentRegistry::Register<LoaderPanel>("LoaderPanel");
    ComponentRegistry::Register<LoadSymbol>("LoadSymbol");
    ComponentRegistry::Register<LoginView>("LoginView");
    ComponentRegistry::Register<WelcomeView>("WelcomeView");
    ComponentRegistry::Register<ConsentIntroView>("ConsentIntroView");
    ComponentRegistry::Register<ConsentFormView>("ConsentFormView");
    ComponentRegistry::Register<ThankYouView>("ThankYouView");
    // Auth::StandAloneConsentForm looks for this type in the consent form's own prefab, so the
    // entry serves that layout as well as the panel.
    ComponentRegistry::Register<ConsentForm>("ConsentForm");
    ComponentRegistry::Register<ConsentProgressBar>("ConsentProgressBar");
    ComponentRegistry::Register<ButtonStyle>("ButtonStyle");
    ComponentRegistry::Register<TextButton>("TextButton");
    ComponentRegistry::Register<Underline>("Underline");
    ComponentRegistry::Register<Logo>("Logo");
    ComponentRegistry::Register<LoginFlowBackButton>("LoginFlowBackButton");
    ComponentRegistry::Register<ScreenScale>("ScreenScale");
    ComponentRegistry::Register<CanvasScalerAutomaticMatch>("CanvasScalerAutomaticMatch");
    ComponentRegistry::Register<RememberMeListener>("RememberMeListener");
    ComponentRegistry::Register<WebGLPasteField>("WebGLPasteField");
    ComponentRegistry::Register<PastableBtn>("PastableBtn");
    ComponentRegistry::Register<SignInSceneController>("SignInSceneController");
    ComponentRegistry::Register<MTurkView>("MTurkView");
    ComponentRegistry::Register<AnonLoginScene>("AnonLoginScene");
    ComponentRegistry::Register<GameStub>("GameStub");
    ComponentRegistry::Register<CreateAccountView>("CreateAccountView");
    ComponentRegistry::Register<ForgotPasswordView>("ForgotPasswordView");
    ComponentRegistry::Register<LocalizedDropdown>("LocalizedDropdown");
    ComponentRegistry::Register<CreateAccountYearDropdown>("CreateAccountYearDropdown");
    ComponentRegistry::Register<CreateAccountGenderDropdown>("CreateAccountGenderDropdown");
    ComponentRegistry::Register<LanguageChanger>("LanguageChanger");
    ComponentRegistry::Register<ProfileView>("ProfileView");
    ComponentRegistry::Register<ProfileDayDropdown>("ProfileDayDropdown");
    ComponentRegistry::Register<ProfileMonthDropdown>("ProfileMonthDropdown");
    ComponentRegistry::Register<ProfileYearDropdown>("ProfileYearDropdown");
    Auth::RegisterModule();
    // Auth::ShowProfile reaches the profile panel by module name alone; without a registration it
    // logs a warning and returns without showing anything.
    ProfileView::RegisterModule();
}

}  // namespace Orv::Authentication
