#pragma once
// The sign-in stub scene: shows that the player is signed in, the game's debug information, the
// seconds until the next session validation and, for the first countdown second after each
// validation, "Session validated!". Its buttons log out and quit.
#include <optional>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace Orv::Authentication {

class GameStub : public engine::Component {
public:
    engine::Ref<engine::ui::Text> text;
    // Optional: wired to Logout and Exit when set.
    engine::Ref<engine::ui::Button> logoutButton;
    engine::Ref<engine::ui::Button> exitButton;

    std::optional<std::string> sessionValidationText;
    std::optional<std::string> timeRemainingText;
    bool wasSessionJustValidated = false;

    void OnSessionValidated();
    void OnTimeRemainingUntilNextSessionValidation(int seconds);
    // What the text shows.
    std::string Compose() const;
    void Logout();
    void Exit();

    void Fields(engine::FieldVisitor& visitor) override;

protected:
    void Awake() override;
    void Start() override;

private:
    void UpdateText();
};

}  // namespace Orv::Authentication
