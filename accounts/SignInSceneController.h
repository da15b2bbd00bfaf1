#pragma once
// The sign-in scene's one job: sign the player in the way the run's sign-in types say
// (Auth::Login: the panel for "wp", an anonymous sign-in for "anon"), wait until the sign-in
// screens have closed, then load the next scene (the start menu). The service remembers this
// scene as its login scene (the active scene when the panel first wakes), so a logout from the
// game comes back here and signs in again.
//
// A failed anonymous sign-in shows its message on the panel with a retry button; an account
// sign-in shows its own failures (and quits from them) inside the service.
#include <functional>
#include <optional>
#include <string>

#include "engine/async/Task.h"
#include "engine/scene/Component.h"

namespace Orv::Authentication {

class SignInSceneController : public engine::Component {
public:
    std::string nextScene = "StartMenuScene";

    // Set by the start-up when the build binds the launch-parameter login: signs a panel worker
    // in from the launch parameters and answers whether it could (there was a usable "pid"). The
    // consent forms follow at once; a declined form leaves the player on the panel-worker screen.
    static inline std::function<engine::Task<bool>()> launchParameterLogin;

    void Fields(engine::FieldVisitor& visitor) override;

protected:
    void Start() override;

private:
    engine::Task<void> SignIn();
    // Shows why the sign-in failed and waits until the player asks to try again.
    engine::Task<void> ShowFailure(std::string message);
    // The launch-parameter login and the consent forms: nothing once the worker is in, else what
    // the panel-worker screen is to say (empty: nothing) when the panel takes over.
    engine::Task<std::optional<std::string>> SignInByLaunchParameters();
    void ShowOnWorkerScreen(const std::string& message);
};

}  // namespace Orv::Authentication
