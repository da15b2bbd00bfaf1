#pragma once
// The stand-alone consent form ("Auth/ConsentForm"), used by Auth::ShowConsent and the
// panel-worker login: it walks through the forms of the current language in the order account,
// tos, game, skips those the platform says were agreed to, and shows each of the others with
// accept and decline. Each accepted form is sent at once. Declining shows why the game cannot go
// on, waits for "Acknowledged" and fails with ConsentFormDeclinedException; nothing is sent for
// the declined form.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "accounts/Form.h"
#include "accounts/IConsentForm.h"
#include "engine/async/Task.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace Orv::Authentication {

class ConsentProgressBar;
class FormSet;

class ConsentForm : public engine::Component, public IConsentForm {
public:
    static constexpr const char* RESOURCE = "Auth/ConsentForm";

    engine::Ref<engine::ui::Text> header;
    engine::Ref<engine::ui::Text> content;
    engine::Ref<engine::ui::Button> acceptButton;
    engine::Ref<engine::ui::Button> denyButton;
    engine::Ref<engine::ui::Scrollbar> scroll;
    // Where the "Auth/Checkmark" rows go.
    engine::Ref<engine::SceneObject> checkmarkParent;

    // Found when it wakes.
    engine::Ref<engine::ui::ScrollRect> scrollRect;
    engine::Ref<engine::ui::Text> acceptButtonText;
    engine::Ref<ConsentProgressBar> progressBar;

    std::optional<Form> form;
    std::vector<std::pair<std::string, engine::Ref<engine::ui::Toggle>>> togglesByName;
    std::vector<std::pair<engine::Ref<engine::ui::Toggle>, bool>> isRequiredByToggle;
    int gameId = 0;
    // A panel worker answers for a worker id instead of an account (the agreement checks and the
    // answers carry it).
    bool isMturk = false;

    engine::Task<void> GetConsentForm(int gameId, bool isMturk) override;
    // The forms of one language, as GetConsentForm shows them once fetched.
    engine::Task<void> ShowForms(FormSet forms);
    // One `ResponseCheckmark` per box of the current form, sent with the stored session.
    engine::Task<void> SendAnswers();

    void Fields(engine::FieldVisitor& visitor) override;

protected:
    void Awake() override;
    void OnEnable() override;

private:
    engine::Task<void> ShowFormStep();
    engine::Task<void> ShowDeclined();
    void Validate(bool isValid);
    void FindParts();
    void ScrollToTop();
    void ShowLoader(bool visible);

    bool accepted_ = false;
    bool declined_ = false;
    // Set while a form is up, so that a late first wake does not hide it again.
    bool showing_ = false;
    bool partsFound_ = false;
    bool haveAcceptColors_ = false;
    engine::ui::ColorBlock acceptColors_;
};

}  // namespace Orv::Authentication
