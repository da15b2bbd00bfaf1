#pragma once
// The first screen of the sign-in panel: the game's name and the two ways on, logging in and
// creating an account. The login flows (and the consent forms they need) start loading when the
// view wakes; both buttons wait for that one load.
#include <memory>

#include "core/UniqueLoader.h"
#include "engine/async/Task.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace Orv::Authentication {

class ConsentFormView;
class ConsentIntroView;
class LoginFlow;
class LoginView;
class ThankYouView;

class WelcomeView : public engine::Component {
public:
    engine::Ref<LoginView> loginView;
    engine::Ref<ConsentIntroView> consentIntroView;
    engine::Ref<ConsentFormView> consentFormView;
    engine::Ref<ThankYouView> thankYouView;
    engine::Ref<engine::ui::Text> headerText;
    engine::Ref<engine::ui::Button> loginButton;
    engine::Ref<engine::ui::Button> createAccountButton;

    // Loads the flows once; later callers share the result.
    UniqueLoader<bool> createAccountFlowLoader{[this] { return LoadFlows(); }};

    // The flows once loaded (the create-account flow is a CreateAccountFlow).
    std::shared_ptr<LoginFlow> loginFlow;
    std::shared_ptr<LoginFlow> createAccountFlow;

    engine::Task<void> ShowLogin();
    engine::Task<void> ShowCreateAccount();

    void Fields(engine::FieldVisitor& visitor) override;

protected:
    void Awake() override;

private:
    engine::Task<bool> LoadFlows();
};

}  // namespace Orv::Authentication
