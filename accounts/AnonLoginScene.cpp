#include "accounts/AnonLoginScene.h"

#include <exception>

#include "accounts/Auth.h"
#include "core/Core.h"
#include "engine/async/Awaitables.h"
#include "engine/platform/LaterResources.h"
#include "engine/scene/FieldVisitor.h"
#include "engine/scene/SceneManager.h"
#include "research_client/TrelisSettings.h"

namespace Orv::Authentication {

void AnonLoginScene::Fields(engine::FieldVisitor& v) {
    Component::Fields(v);
    v.Field("sceneName", sceneName);
    v.Field("spinni", spinni);
}

void AnonLoginScene::Awake() {
    StartRoutine([this] { return SignInAndLoad(); });
}

void AnonLoginScene::Update() {
    // Away from the viewer: clockwise as seen.
    if (engine::Transform* t = spinni.Get()) t->SetLocalRotation(t->localRotation() - 1.0f);
}

engine::Task<void> AnonLoginScene::SignInAndLoad() {
    const std::string next = sceneName;
    if (!Trelis::TrelisSettings::Get().trelisDisabled) {
        try {
            engine::Task<Session> login = Auth::AnonymousLogin();
            co_await login;
        } catch (const std::exception& e) {
            Core::Minimal::LogError(std::string("The anonymous sign-in failed: ") + e.what());
            co_return;
        }
    }
    // The next scene's pictures and sounds may still be on their way (the browser's second
    // package): the busy sign goes on turning meanwhile.
    co_await engine::WaitUntil([] {
        engine::LaterResources::Request();
        return engine::LaterResources::Ready();
    });
    engine::SceneManager::LoadScene(next);
}

}  // namespace Orv::Authentication
