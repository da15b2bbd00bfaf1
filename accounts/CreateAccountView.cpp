/*
 * Drives the create-account screen from button press to the consent introduction. A press on
 * create runs SaveAccountInformationThenMoveToNextScreen, which reads the fields once, checks
 * them, stores them in the shared flow and only then steps the flow and switches screen. The kept
 * accountInformation also decides in OnShow whether the form starts blank. The checks wait on a
 * server reply, during which the view may go away, so the coroutines look it up again through a
 * Ref after each such wait. Validation reports by exception, and SaveAccountInformation turns the
 * expected ones into status text.
 */
#include "accounts/CreateAccountView.h"

#include <exception>
#include <utility>

#include "accounts/Auth.h"
#include "accounts/AuthText.h"
#include "accounts/CreateAccountFlow.h"
#include "accounts/CreateAccountYearDropdown.h"
#include "accounts/InternalErrorException.h"
#include "accounts/LocalizedDropdown.h"
#include "accounts/ScreenSwitcher.h"
#include "core/Core.h"
#include "core/EndpointCollection.h"
#include "core/RequestPackage.h"
#include "core/TaskExtensions.h"
#include "core/WebService.h"
#include "engine/scene/FieldVisitor.h"

namespace Orv::Authentication {

namespace {

// The gender dropdown's first key: nothing chosen yet.
constexpr const char* kGenderPlaceholder = "gender";

// Does nothing when there is no Auth or no screen switcher, so callers need not check for either.
engine::Task<void> Show(ScreenType screen) {
    Auth* auth = Auth::Instance();
    if (ScreenSwitcher* switcher = auth ? auth->screenSwitcher() : nullptr) {
        engine::Task<void> shown = switcher->ShowScreen(screen);
        co_await shown;
    }
}

// Sets the text without raising the field's change notification; a field that isn't assigned is
// skipped.
void Empty(const engine::Ref<engine::ui::InputField>& field) {
    if (auto* f = field.Get()) f->SetTextWithoutNotify("");
}

// Characters, not bytes: a password of accented letters is as long as it looks.
std::size_t CharacterCount(const std::string& text) {
    std::size_t n = 0;
    // UTF-8 continuation bytes have the form 10xxxxxx, so only bytes that start a character count.
    // "é" is C3 A9: C3 masks to C0 and adds one, A9 masks to 80 and adds nothing.
    for (unsigned char c : text) n += (c & 0xC0) != 0x80 ? 1 : 0;
    return n;
}

// An unassigned field reads as empty text, so it goes through the same checks as a blank one.
std::string TextOf(const engine::Ref<engine::ui::InputField>& field) {
    const auto* f = field.Get();
    return f ? f->text() : std::string();
}

}  // namespace

void CreateAccountView::Fields(engine::FieldVisitor& v) {
    Component::Fields(v);
    v.Field("emailField", emailField);
    v.Field("passwordField", passwordField);
    v.Field("reenterPasswordField", reenterPasswordField);
    v.Field("nameField", nameField);
    v.Field("yearOfBirthDropdown", yearOfBirthDropdown);
    v.Field("genderDropdown", genderDropdown);
    v.Field("stepsText", stepsText);
    v.Field("statusText", statusText);
    v.Field("createButton", createButton);
    v.Field("backButton", backButton);
}

void CreateAccountView::Awake() {
    // The listeners hold a Ref rather than a bare this and resolve it at each press; when it
    // yields null the press is dropped.
    const engine::Ref<CreateAccountView> self(this);
    if (auto* b = createButton.Get())
        b->onClick.AddListener([self] {
            if (auto* view = self.Get()) view->OnCreateAccountButtonPressed();
        });
    if (auto* b = backButton.Get())
        b->onClick.AddListener([self] {
            if (auto* view = self.Get()) view->OnBackPressed();
        });
}

void CreateAccountView::OnShow() {
    // Kept details mean the player has already passed this screen once, so what was typed stays
    // for correction. Without a flow, or with nothing kept, the dropdowns are refilled and the
    // texts blanked, passwords included.
    if (!createAccountFlow || !createAccountFlow->accountInformation) {
        if (auto* d = genderDropdown.Get()) d->InitializeAndFillOptions();
        if (auto* d = yearOfBirthDropdown.Get()) d->InitializeAndFillOptions();
        Empty(emailField);
        Empty(passwordField);
        Empty(reenterPasswordField);
        Empty(nameField);
    }
    if (auto* steps = stepsText.Get(); steps && createAccountFlow)
        steps->SetText(createAccountFlow->stepsManager.GetCurrentStepString());
    // Cleared on each show, so an error from an earlier attempt does not linger beside kept
    // entries.
    SetStatusText("");
}

void CreateAccountView::Initialize() {
    if (createAccountFlow) createAccountFlow->Initialize();
}

void CreateAccountView::OnBackPressed() {
    // Without a flow there is no step to take back and no return screen to ask for, so Welcome is
    // the fallback.
    if (!createAccountFlow) {
        TaskExtensions::Forget(Show(ScreenType::Welcome));
        return;
    }
    // Undoes one step of the flow, the counterpart of Next() after a successful save.
    createAccountFlow->stepsManager.Previous();
    TaskExtensions::Forget(Show(createAccountFlow->returnScreen == LoginFlow::ReturnScreen::Welcome
                                    ? ScreenType::Welcome
                                    : ScreenType::Login));
}

void CreateAccountView::OnCreateAccountButtonPressed() {
    // A second press while the e-mail check is out would step the flow twice.
    if (busy_) return;
    TaskExtensions::Forget(SaveAccountInformationThenMoveToNextScreen());
}

void CreateAccountView::SetStatusText(const std::string& text) {
    if (auto* status = statusText.Get()) status->SetText(text);
}

// Takes one snapshot of the screen. A missing year dropdown leaves yearOfBirth at 0, which
// ValidateFields refuses just like the placeholder.
CreateAccountView::FieldValues CreateAccountView::ReadFields() {
    FieldValues f;
    f.email = TextOf(emailField);
    f.password = TextOf(passwordField);
    f.passwordReentered = TextOf(reenterPasswordField);
    f.name = TextOf(nameField);
    if (auto* d = yearOfBirthDropdown.Get()) f.yearOfBirth = d->GetYear();
    if (auto* d = genderDropdown.Get()) f.gender = d->GetSelectedOption();
    return f;
}

engine::Task<void> CreateAccountView::SaveAccountInformationThenMoveToNextScreen() {
    const engine::Ref<CreateAccountView> self(this);
    engine::Task<bool> saved = SaveAccountInformation();
    const bool ok = co_await saved;
    CreateAccountView* view = self.Get();
    // A failed save has already shown its message, so the flow must not advance. The view and its
    // flow are looked up again because either may be gone after the wait.
    if (!ok || !view || !view->createAccountFlow) co_return;
    view->createAccountFlow->stepsManager.Next();
    engine::Task<void> shown = Show(ScreenType::ConsentIntro);
    co_await shown;
}

engine::Task<bool> CreateAccountView::SaveAccountInformation() {
    const engine::Ref<CreateAccountView> self(this);
    // The same copy is checked and later stored, so edits made while the e-mail check is out
    // cannot slip in unchecked.
    const FieldValues fields = ReadFields();
    // Set before the first wait and cleared once the checks end, whatever their outcome; while it
    // is true, further presses on create are ignored.
    busy_ = true;
    std::optional<std::string> status;
    std::exception_ptr failure;
    try {
        engine::Task<void> validated = ValidateFields(fields);
        co_await validated;
    } catch (const InvalidFieldException& invalid) {
        // The exception carries a localization key, which is turned into the displayed text here.
        status = AuthText::Get(invalid.what());
    } catch (const InternalErrorException& internal) {
        // Shown as it is, without localization; the inner cause goes only to the log.
        status = internal.what();
        if (!internal.InnerMessage().empty()) Core::Minimal::Log(internal.InnerMessage());
    } catch (...) {
        // Held rather than left to escape at once, so that busy_ is cleared first. Otherwise one
        // unexpected error would leave the create button dead.
        failure = std::current_exception();
    }
    CreateAccountView* view = self.Get();
    if (view) view->busy_ = false;
    // Comes before the null check on the view, so the failure reaches the caller even when the
    // screen is gone.
    if (failure) std::rethrow_exception(failure);
    if (!view) co_return false;
    if (status) {
        view->SetStatusText(*status);
        co_return false;
    }
    if (view->createAccountFlow)
        view->createAccountFlow->accountInformation = CreateAccountFlow::AccountInformation{
            fields.email, fields.password, fields.name, fields.yearOfBirth, fields.gender};
    co_return true;
}

engine::Task<void> CreateAccountView::ValidateFields(FieldValues fields) {
    Auth* auth = Auth::Instance();
    // The syntax check runs first, so a malformed address never costs a request.
    if (!auth || !auth->IsValidEmail(fields.email)) throw InvalidFieldException("IncorrectEmail");
    engine::Task<bool> taken = IsEmailTaken(fields.email);
    if (co_await taken) throw InvalidFieldException("EmailTaken");
    // Counts characters: "pässwörd" is 10 bytes in UTF-8 but 8 characters, and just passes the
    // minimum of 8.
    if (CharacterCount(fields.password) < kMinPasswordLength)
        throw InvalidFieldException("IncorrectPasswordLength");
    if (fields.password != fields.passwordReentered) throw InvalidFieldException("PasswordsDoNotMatch");
    // 0 is what GetYear returns while the placeholder is selected.
    if (fields.yearOfBirth == 0) throw InvalidFieldException("MustChooseYearOfBirth");
    if (fields.gender == kGenderPlaceholder) throw InvalidFieldException("MustChooseGender");
}

engine::Task<bool> CreateAccountView::IsEmailTaken(std::string email) {
    try {
        RequestPackage package(EndpointCollection::Get(EndpointType::EmailTaken),
                               TextDictionary{{"email", std::move(email)}});
        engine::Task<IsEmailTakenResponse> request = WebService::Request<IsEmailTakenResponse>(package);
        const IsEmailTakenResponse reply = co_await request;
        // Thrown inside the try on purpose of nesting: the handler below catches it too, so a
        // refused check arrives as 135 with 134 inside, and the platform's status text inside
        // that.
        if (reply.status != "success")
            throw InternalErrorException(134, std::make_exception_ptr(std::runtime_error(reply.status)));
        co_return reply.taken;
    } catch (...) {
        throw InternalErrorException(135, std::current_exception());
    }
}

}  // namespace Orv::Authentication
