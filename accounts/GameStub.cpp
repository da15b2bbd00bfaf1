#include "accounts/GameStub.h"

#include "accounts/Auth.h"
#include "core/Core.h"
#include "core/TaskExtensions.h"
#include "engine/async/Time.h"
#include "engine/platform/Application.h"
#include "engine/scene/FieldVisitor.h"

namespace Orv::Authentication {

void GameStub::Fields(engine::FieldVisitor& v) {
    Component::Fields(v);
    v.Field("text", text);
    v.Field("logoutButton", logoutButton);
    v.Field("exitButton", exitButton);
}

void GameStub::Awake() {
    const engine::Ref<GameStub> self(this);
    if (auto* b = logoutButton.Get())
        b->onClick.AddListener([self] {
            if (GameStub* stub = self.Get()) stub->Logout();
        });
    if (auto* b = exitButton.Get())
        b->onClick.AddListener([self] {
            if (GameStub* stub = self.Get()) stub->Exit();
        });
}

void GameStub::Start() {
    const engine::Ref<GameStub> self(this);
    TaskExtensions::Forget(Auth::ContinuousSessionValidation(
        [self] {
            if (GameStub* stub = self.Get()) stub->OnSessionValidated();
        },
        [self](int seconds) {
            if (GameStub* stub = self.Get()) stub->OnTimeRemainingUntilNextSessionValidation(seconds);
        }));
    UpdateText();
    engine::Time::setTargetFrameRate(30);
}

void GameStub::OnSessionValidated() {
    wasSessionJustValidated = true;
    sessionValidationText = "Session validated!\n";
    UpdateText();
}

void GameStub::OnTimeRemainingUntilNextSessionValidation(int seconds) {
    timeRemainingText =
        "Time remaining until next session validation: " + std::to_string(seconds) + " seconds\n";
    if (wasSessionJustValidated)
        wasSessionJustValidated = false;
    else
        sessionValidationText.reset();
    UpdateText();
}

std::string GameStub::Compose() const {
    return "You are logged in!\n" + Core::GetGameDebugInfo() + timeRemainingText.value_or("") +
           sessionValidationText.value_or("");
}

void GameStub::UpdateText() {
    if (auto* t = text.Get()) t->SetText(Compose());
}

void GameStub::Logout() {
    Auth::LogoutFromGame();
}

void GameStub::Exit() {
    engine::Application::Quit();
}

}  // namespace Orv::Authentication
