#pragma once
// A start without any sign-in screen: signs in anonymously (unless the research data settings
// disable research data, when there is nothing to sign in for), then loads `sceneName`. A failed
// anonymous login is logged and the scene stays, its busy sign turning.
#include <string>

#include "engine/async/Task.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"

namespace Orv::Authentication {

class AnonLoginScene : public engine::Component {
public:
    std::string sceneName = "StartMenuScene";
    // Turned one degree a frame as a busy sign.
    engine::Ref<engine::Transform> spinni;

    void Fields(engine::FieldVisitor& visitor) override;

protected:
    void Awake() override;
    void Update() override;

private:
    engine::Task<void> SignInAndLoad();
};

}  // namespace Orv::Authentication
