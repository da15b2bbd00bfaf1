#pragma once
// The consent step screen of a login flow: one form per step (account, game, terms of service)
// with its text (scrolling when long) and one "Auth/Checkmark" per checkbox. Accept is enabled
// once every required box is checked; the answers given are kept in the flow, so going back and
// forth shows them again. There is no decline here: the player agrees or goes back.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "accounts/Form.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace Orv::Authentication {

class LoginFlow;
class ConsentFormData;

class ConsentFormView : public engine::Component {
public:
    enum class Step { Account = 0, Game = 1, ToS = 2, Finished = 3 };
    static constexpr const char* CHECKMARK_RESOURCE = "Auth/Checkmark";
    // Height of one checkbox row under the text (the packaged row is 52 high: two lines of label).
    static constexpr float kCheckmarkRowHeight = 58.0f;

    engine::Ref<engine::ui::Text> header;
    engine::Ref<engine::ui::Text> content;
    engine::Ref<engine::ui::ScrollRect> scrollbar;
    engine::Ref<engine::SceneObject> checkmarkParent;
    engine::Ref<engine::ui::Button> consentButton;
    engine::Ref<engine::ui::Text> consentButtonText;
    engine::Ref<engine::ui::Text> stepsText;
    engine::Ref<engine::ui::Button> backButton;

    std::shared_ptr<LoginFlow> loginFlow;
    Step step = Step::Finished;
    // In the form's order (the order the answers are sent in).
    std::vector<std::pair<std::string, engine::Ref<engine::ui::Toggle>>> togglesByName;
    std::vector<std::pair<engine::Ref<engine::ui::Toggle>, bool>> isRequiredByToggle;

    void SetStep(Step step);
    void Validate(bool isValid);
    void OnConsentButtonPressed();
    void OnBackPressed();
    void SaveConsentDetails();

    // Shared with the stand-alone form: the boxes of `form` under `parent`, each re-validating
    // through `onChange`; `restore` gives a box's earlier state by name (unchecked when none).
    static void BuildCheckmarks(const Form& form, engine::SceneObject* parent,
                                const std::vector<std::pair<std::string, bool>>* restore,
                                std::vector<std::pair<std::string, engine::Ref<engine::ui::Toggle>>>& toggles,
                                std::vector<std::pair<engine::Ref<engine::ui::Toggle>, bool>>& required,
                                const std::function<void()>& onChange);
    static bool AllRequiredChecked(
        const std::vector<std::pair<engine::Ref<engine::ui::Toggle>, bool>>& required);
    // Shows the text and sizes the scrolled content to it, scrolled to the top.
    static void ShowContent(engine::ui::Text* content, engine::ui::ScrollRect* scroll,
                            const std::string& text);

    void Fields(engine::FieldVisitor& visitor) override;

protected:
    void Awake() override;

private:
    std::optional<Form> CurrentForm() const;
};

}  // namespace Orv::Authentication
