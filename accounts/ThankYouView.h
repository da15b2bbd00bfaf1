#pragma once
// The last screen of a login flow: the step counter, the flow's title and body, and play (the
// finish).
#include <memory>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace Orv::Authentication {

class LoginFlow;

class ThankYouView : public engine::Component {
public:
    std::shared_ptr<LoginFlow> loginFlow;
    engine::Ref<engine::ui::Text> stepsText;
    engine::Ref<engine::ui::Text> titleText;
    engine::Ref<engine::ui::Text> bodyText;
    engine::Ref<engine::ui::Button> playButton;

    void OnShow();
    void OnPlayButtonPressed();

    void Fields(engine::FieldVisitor& visitor) override;

protected:
    void Awake() override;
};

}  // namespace Orv::Authentication
