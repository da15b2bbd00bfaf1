#pragma once
// The create-account screen: e-mail, password twice, display name, year of birth and gender.
// Create checks the details in a fixed order (the first failing rule is shown in the status text,
// as a localized text), keeps them in the create-account flow and goes on to the consent
// introduction; nothing is created on the server here. The only call it makes is the check
// whether the e-mail already has an account.
//
// Its buttons (create, back) are wired when it wakes; the screen switcher runs OnShow.
#include <cstdint>
#include <exception>
#include <memory>
#include <stdexcept>
#include <string>

#include "core/ServerResponse.h"
#include "engine/async/Task.h"
#include "engine/json/Json.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"

namespace Orv::Authentication {

class CreateAccountFlow;
class CreateAccountYearDropdown;
class LocalizedDropdown;

class CreateAccountView : public engine::Component {
public:
    static constexpr std::size_t kMinPasswordLength = 8;

    // One reading of the screen (not "Fields": that name is the engine's field visitor).
    struct FieldValues {
        std::string email;
        std::string password;
        std::string passwordReentered;
        std::string name;
        std::int32_t yearOfBirth = 0;
        std::string gender;
    };
    struct IsEmailTakenResponse {
        std::string status;
        // Taken unless the platform says otherwise.
        bool taken = true;
    };
    // A field error; the message is the localization key of its text.
    class InvalidFieldException : public std::runtime_error {
    public:
        InvalidFieldException() : std::runtime_error("") {}
        explicit InvalidFieldException(const std::string& message) : std::runtime_error(message) {}
        InvalidFieldException(const std::string& message, std::exception_ptr inner)
            : std::runtime_error(message), innerException(std::move(inner)) {}
        std::exception_ptr innerException;
    };

    engine::Ref<engine::ui::InputField> emailField;
    engine::Ref<engine::ui::InputField> passwordField;
    engine::Ref<engine::ui::InputField> reenterPasswordField;
    engine::Ref<engine::ui::InputField> nameField;
    engine::Ref<CreateAccountYearDropdown> yearOfBirthDropdown;
    engine::Ref<LocalizedDropdown> genderDropdown;
    engine::Ref<engine::ui::Text> stepsText;
    engine::Ref<engine::ui::Text> statusText;
    engine::Ref<engine::ui::Button> createButton;
    engine::Ref<engine::ui::Button> backButton;

    // Given by the welcome view once the flows are loaded.
    std::shared_ptr<CreateAccountFlow> createAccountFlow;

    void OnShow();
    void Initialize();
    void OnBackPressed();
    void OnCreateAccountButtonPressed();
    engine::Task<void> SaveAccountInformationThenMoveToNextScreen();
    // Reads and checks the fields and keeps them in the flow; a field error is shown and false.
    engine::Task<bool> SaveAccountInformation();
    // Raises InvalidFieldException for the first rule the fields break.
    engine::Task<void> ValidateFields(FieldValues fields);
    // InternalErrorException 135 when the platform cannot say (134 inside for a refused check).
    static engine::Task<bool> IsEmailTaken(std::string email);
    void SetStatusText(const std::string& text);

    void Fields(engine::FieldVisitor& visitor) override;

protected:
    void Awake() override;

private:
    FieldValues ReadFields();
    bool busy_ = false;
};

inline void from_json(const nlohmann::json& j, CreateAccountView::IsEmailTakenResponse& r) {
    detail::ReadEnvelopeMember(j, "status", r.status);
    detail::ReadEnvelopeMember(j, "taken", r.taken);
}

}  // namespace Orv::Authentication
