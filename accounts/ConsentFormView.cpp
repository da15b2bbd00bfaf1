/*
 * Drives the consent screen from the step it is given. SetStep looks up that step's form, shows
 * its text, rebuilds the checkbox rows with any answers stored in the login flow, and validates.
 * Each toggle change validates again, and accepting stores the answers in the flow before moving
 * its step counter and asking it for the next screen. The static helpers keep no state of their
 * own: the caller passes in the lists of toggles, which must be the same ones on each call so that
 * old rows are found and removed.
 */
#include "accounts/ConsentFormView.h"

#include <algorithm>

#include "accounts/AuthText.h"
#include "accounts/ConsentFormData.h"
#include "accounts/LoginFlow.h"
#include "core/Core.h"
#include "core/TaskExtensions.h"
#include "engine/scene/FieldVisitor.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace Orv::Authentication {

void ConsentFormView::Fields(engine::FieldVisitor& v) {
    Component::Fields(v);
    v.Field("header", header);
    v.Field("content", content);
    v.Field("scrollbar", scrollbar);
    v.Field("checkmarkParent", checkmarkParent);
    v.Field("consentButton", consentButton);
    v.Field("consentButtonText", consentButtonText);
    v.Field("stepsText", stepsText);
    v.Field("backButton", backButton);
}

void ConsentFormView::Awake() {
    // The listeners hold a Ref and look the view up on each click, so a click that arrives once
    // the view is gone does nothing.
    const engine::Ref<ConsentFormView> self(this);
    if (auto* b = consentButton.Get())
        b->onClick.AddListener([self] {
            if (auto* view = self.Get()) view->OnConsentButtonPressed();
        });
    if (auto* b = backButton.Get())
        b->onClick.AddListener([self] {
            if (auto* view = self.Get()) view->OnBackPressed();
        });
}

// Reads the forms afresh on each call, so the result follows the current language. It is empty
// without a flow, in the Finished step, or when the language has no such form.
std::optional<Form> ConsentFormView::CurrentForm() const {
    if (!loginFlow) return std::nullopt;
    const FormSet forms = loginFlow->GetConsentFormData().forms();
    switch (step) {
        case Step::Account:
            return forms.account;
        case Step::Game:
            return forms.game;
        case Step::ToS:
            return forms.tos;
        case Step::Finished:
            break;
    }
    return std::nullopt;
}

void ConsentFormView::ShowContent(engine::ui::Text* text, engine::ui::ScrollRect* scroll,
                                  const std::string& value) {
    if (!text) return;
    text->SetText(Form::ContentAsShown(value));
    if (!scroll) return;
    // The layout has to be brought up to date first, because the view size and the preferred text
    // height are read just below.
    engine::ui::Canvas::ForceUpdateCanvases();
    auto* box = scroll->content.Get();
    auto* view = dynamic_cast<engine::ui::RectTransform*>(scroll->gameObject()->transform());
    if (box && view) {
        // The text fills its content box less a margin; the box grows to the text's height.
        auto* textRect = dynamic_cast<engine::ui::RectTransform*>(text->gameObject()->transform());
        // A text stretched inside its box has a negative sizeDelta equal to its inset, so negating
        // it gives the margin. With a sizeDelta of -20, a view 300 high and text 500 high, the box
        // becomes 520; with text 100 high the sum is 120, and the view's 300 wins, so the box is
        // never shorter than the view.
        const float margin = textRect ? -textRect->sizeDelta().y : 0.0f;
        box->SetSizeWithCurrentAnchors(engine::ui::RectTransform::Axis::Vertical,
                                       std::max(view->size().y, text->preferredHeight() + margin));
    }
    // 1 is the top and 0 the bottom. This comes after the resize because the position is relative
    // to the content height.
    scroll->SetVerticalNormalizedPosition(1.0f);
}

void ConsentFormView::BuildCheckmarks(
    const Form& form, engine::SceneObject* parent, const std::vector<std::pair<std::string, bool>>* restore,
    std::vector<std::pair<std::string, engine::Ref<engine::ui::Toggle>>>& toggles,
    std::vector<std::pair<engine::Ref<engine::ui::Toggle>, bool>>& required,
    const std::function<void()>& onChange) {
    // The rows of the previous form go first, found through the caller's list. Both lists are then
    // cleared even when there is no parent, so validation cannot see toggles of an earlier form.
    for (auto& [name, toggle] : toggles)
        if (auto* t = toggle.Get()) engine::Destroy(t->gameObject());
    toggles.clear();
    required.clear();
    if (!parent) return;
    const engine::Prefab prefab = engine::Prefab::Load(CHECKMARK_RESOURCE);
    float y = 0.0f;
    for (const Checkbox& box : form.checkboxes) {
        engine::SceneObject* made = engine::Instantiate(prefab, parent->transform());
        // Named after its box, so that a script or a test can press one row by path.
        made->SetName("Checkmark " + box.name);
        if (auto* rect = dynamic_cast<engine::ui::RectTransform*>(made->transform()))
            rect->SetAnchoredPosition({0.0f, y});
        // Rows stack downwards from 0, so the first three sit at 0, -58 and -116.
        y -= kCheckmarkRowHeight;
        if (engine::Transform* label = made->transform()->Find("Label"))
            if (auto* text = label->gameObject()->GetComponent<engine::ui::Text>())
                text->SetText(box.required ? "* " + box.label : box.label);
        auto* toggle = made->GetComponent<engine::ui::Toggle>();
        if (!toggle) continue;
        // A box whose name is not among the restored answers starts unchecked, required or not.
        bool on = false;
        if (restore)
            for (const auto& [name, state] : *restore)
                if (name == box.name) on = state;
        // Set without notifying, so restoring does not call onChange while the lists are half
        // built. The caller has to validate once after this method returns.
        toggle->SetIsOnWithoutNotify(on);
        // onChange is captured by copy, because the listener outlives the caller's function
        // object.
        toggle->onValueChanged.AddListener([onChange](bool) {
            if (onChange) onChange();
        });
        toggles.emplace_back(box.name, engine::Ref<engine::ui::Toggle>(toggle));
        required.emplace_back(engine::Ref<engine::ui::Toggle>(toggle), box.required);
    }
}

bool ConsentFormView::AllRequiredChecked(
    const std::vector<std::pair<engine::Ref<engine::ui::Toggle>, bool>>& required) {
    // An empty list passes, so a form without boxes can be accepted at once. A required entry
    // whose toggle no longer exists counts as unchecked, while optional entries pass in either
    // state.
    return std::all_of(required.begin(), required.end(), [](const auto& entry) {
        const auto* toggle = entry.first.Get();
        return !entry.second || (toggle && toggle->isOn());
    });
}

void ConsentFormView::SetStep(Step value) {
    step = value;
    const std::optional<Form> form = CurrentForm();
    if (auto* h = header.Get()) h->SetText(form ? form->title : "");
    ShowContent(content.Get(), scrollbar.Get(), form ? form->content : "");
    if (auto* s = stepsText.Get(); s && loginFlow) s->SetText(loginFlow->stepsManager.GetCurrentStepString());

    std::vector<std::pair<std::string, bool>> saved;
    const std::optional<std::vector<ResponseCheckmark>>* answers = nullptr;
    if (loginFlow) {
        answers = step == Step::Account ? &loginFlow->consentsAccount
                  : step == Step::Game  ? &loginFlow->consentsGame
                  : step == Step::ToS   ? &loginFlow->consentsTermsOfService
                                        : nullptr;
    }
    // A step that was never accepted has no stored vector, and a null restore list is then passed
    // on. A stored but empty vector is passed as an empty list, with the same result: every box
    // starts unchecked.
    if (answers && *answers)
        for (const auto& a : **answers) saved.emplace_back(a.name, a.status);
    const engine::Ref<ConsentFormView> self(this);
    BuildCheckmarks(form ? *form : Form{}, checkmarkParent.Get(), answers && *answers ? &saved : nullptr,
                    togglesByName, isRequiredByToggle, [self] {
                        if (auto* view = self.Get())
                            view->Validate(AllRequiredChecked(view->isRequiredByToggle));
                    });
    // Needed even though each toggle validates on change: restored states are set silently, and a
    // form without boxes has no toggle to trigger it.
    Validate(AllRequiredChecked(isRequiredByToggle));
}

void ConsentFormView::Validate(bool isValid) {
    if (auto* t = consentButtonText.Get()) {
        t->SetText(AuthText::Get(isValid ? "IConsent" : "AcceptAllFields"));
        t->color = isValid ? engine::Color::white() : engine::Color::black();
        t->fontSize = isValid ? 40 : 30;
    }
    if (auto* b = consentButton.Get()) b->SetInteractable(isValid);
}

void ConsentFormView::SaveConsentDetails() {
    if (!loginFlow) return;
    const std::optional<Form> form = CurrentForm();
    std::vector<ResponseCheckmark> answers;
    // Walks the toggles in form order. A toggle that no longer exists is recorded as not agreed
    // rather than left out, so the answers still have one entry per tracked box.
    for (const auto& [name, toggle] : togglesByName) {
        ResponseCheckmark answer;
        answer.name = name;
        answer.status = toggle.Get() && toggle.Get()->isOn();
        answer.gameVersionId = Core::GetGameVersionId();
        answer.type = form ? form->type : "";
        answers.push_back(std::move(answer));
    }
    switch (step) {
        case Step::Account:
            loginFlow->consentsAccount = std::move(answers);
            break;
        case Step::Game:
            loginFlow->consentsGame = std::move(answers);
            break;
        case Step::ToS:
            loginFlow->consentsTermsOfService = std::move(answers);
            break;
        case Step::Finished:
            break;
    }
}

void ConsentFormView::OnConsentButtonPressed() {
    // Checked again here because this method is public and can be called without going through the
    // button's enabled state.
    if (!loginFlow || !AllRequiredChecked(isRequiredByToggle)) return;
    // Saving comes first, since it reads the current step and toggles, and SetStep replaces both.
    SaveConsentDetails();
    loginFlow->stepsManager.Next();
    TaskExtensions::Forget(loginFlow->ShowNextConsent());
}

void ConsentFormView::OnBackPressed() {
    if (!loginFlow) return;
    // Going back does not save, so the flow keeps the answers stored by the last accept of this
    // step.
    loginFlow->stepsManager.Previous();
    TaskExtensions::Forget(loginFlow->ShowPreviousConsent());
}

}  // namespace Orv::Authentication
