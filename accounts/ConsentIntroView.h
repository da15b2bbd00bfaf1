#pragma once
// The consent introduction: the step counter, back (leaves the flow) and next (the first form).
#include <memory>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace Orv::Authentication {

class LoginFlow;

class ConsentIntroView : public engine::Component {
public:
    std::shared_ptr<LoginFlow> loginFlow;
    engine::Ref<engine::ui::Text> stepsText;
    engine::Ref<engine::ui::Button> backButton;
    engine::Ref<engine::ui::Button> nextButton;

    void OnShow();
    void OnBackPressed();
    void OnNextButtonPressed();

    void Fields(engine::FieldVisitor& visitor) override;

protected:
    void Awake() override;
};

}  // namespace Orv::Authentication
