#pragma once
// The panel-worker screen of the sign-in panel: the worker id typed by a player recruited through
// a crowd-work or market-research panel, the stand-alone consent forms for a panel worker, then
// the panel-worker login; the status text says what stopped it.
//
// Its log-in button is wired when it wakes; Return or keypad Enter (at the end of an edit of the
// field, or pressed anywhere on the screen) logs in too, and Tab moves to the control below.
#include <string>

#include "core/APIResponse.h"
#include "engine/async/Task.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"

namespace Orv::Authentication {

class MTurkView : public engine::Component {
public:
    // The platform's answer to the panel-worker login; not read.
    class MTurkLoginResponse : public APIResponse {};

    engine::Ref<engine::ui::Text> statusText;
    engine::Ref<engine::ui::InputField> workerIdField;
    engine::Ref<engine::ui::Button> loginButton;

    // The field's own text display (its child "Text").
    engine::Ref<engine::ui::Text> workerIdText;

    engine::Task<void> Login();
    // After the consent forms: the stored session names the worker (its id as the token, sign-in
    // type "mturk_token"), as the research client reads it, so that the rows saved from now on
    // carry the worker's id.
    static void StoreConsentedWorkerSession();
    // The status text, red for a failure.
    void ShowStatus(const std::string& text, bool error) { SetStatus(text, error); }

    void Fields(engine::FieldVisitor& visitor) override;

protected:
    void Awake() override;
    void Update() override;

private:
    void SetStatus(const std::string& text, bool error);
    // Moves the focus to the control below the focused one; an input field there starts editing.
    void FocusNext();
    // A login in flight ignores further presses (Return would start one per frame otherwise).
    bool loggingIn_ = false;
};

inline void from_json(const nlohmann::json& j, MTurkView::MTurkLoginResponse& r) {
    from_json(j, static_cast<APIResponse&>(r));
}

}  // namespace Orv::Authentication
