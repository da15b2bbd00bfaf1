#pragma once
// The signed-in player's profile panel: the details the platform keeps for the account, shown as
// texts (view mode) and edited in place (edit mode: each editable row swaps its text for an input,
// each dropdown's label for the dropdown). Save sends every editable detail at once.
//
// A singleton made on demand from the packaged "Auth/AuthProfilePanel" (Instance() calls
// MakeInstance) and destroyed when it closes; a new Show needs a new instance. Auth::ShowProfile
// reaches it by name ("Orv.Authentication.ProfileView", operation "Show").
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "accounts/UserProfile.h"
#include "accounts/UserProfileEnumData.h"
#include "core/RequestPackage.h"
#include "engine/async/Task.h"
#include "engine/async/TaskCompletionSource.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Singleton.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"

namespace Orv::Authentication {

class LoaderPanel;
class LocalizedDropdown;
class ProfileDayDropdown;
class ProfileMonthDropdown;
class ProfileYearDropdown;

class ProfileView : public Orv::Singleton<ProfileView> {
public:
    static constexpr const char* RESOURCE_DIR = "Auth/AuthProfilePanel";
    static constexpr int MIN_AGE = 16;
    static constexpr int MAX_AGE = 100;

    engine::Ref<engine::ui::Text> email, fullname, lastname, firstnameHeader, lastnameHeader, nickname,
        postcode, city, birthdate, nationality, country, gender, employment, displayname, education;
    engine::Ref<engine::ui::InputField> postCodeInput, displayNameInput, cityInput, firstNameInput,
        lastNameInput;
    engine::Ref<LocalizedDropdown> genderDrop, educationDrop, employmentDrop, countriesDrop, nationalityDrop;
    engine::Ref<ProfileDayDropdown> dayDrop;
    engine::Ref<ProfileMonthDropdown> monthDrop;
    engine::Ref<ProfileYearDropdown> yearDrop;
    engine::Ref<engine::ui::Button> closeButton, profileButton, editProfileButton, saveProfileButton;
    engine::Ref<engine::SceneObject> columnLeft, columnRight;
    engine::Ref<engine::ui::CanvasGroup> canvasGroup;
    engine::Ref<LoaderPanel> loaderPanel;
    // The maker's web site page the profile button opens; the platform's site when empty.
    std::string websiteUrl;

    bool inEdit = false;
    UserProfile userProfile;
    UserProfileEnumData userProfileEnumData;
    std::map<std::string, std::string> savedDictionary;
    std::map<std::string, std::string> savedCountryDictionary;
    // What the save button does now.
    std::function<void()> action;
    std::optional<engine::TaskCompletionSource<void>> profileClosedCompletionSource;

    // The ProfileView of a new "Auth/AuthProfilePanel", or null when it cannot be loaded (logged).
    static ProfileView* MakeInstance();
    // Shows the signed-in player's profile; completes when the panel is closed. A failed read
    // ends it with that failure, the panel left transparent.
    engine::Task<void> Show();
    static engine::Task<bool> IsUserProfileFilledOut();
    // Someone is signed in with an account (an anonymous player or a panel worker has no profile).
    static bool IsAvailable();
    engine::Task<void> FetchEnumData();
    static engine::Task<UserProfile> GetUserProfile();
    engine::Task<UserProfile> UpdateOnlineProfile(TextDictionary body);
    void DisplayUserProfileElements(const UserProfile& profile);
    static std::map<std::string, std::string> FormatUserProfile(const UserProfile& profile);
    TextDictionary GetUserDataFromFields();
    static std::string GetFullNameFromFirstAndLastNames(const std::string& first, const std::string& last);
    void SetIsEditMode(bool edit);
    void EditProfile();
    void EnableEdit(engine::ui::InputField& inputField, engine::ui::Text& currentText);
    engine::Task<void> SaveProfileChanges(std::vector<engine::Ref<engine::SceneObject>> rows);
    void QuitEdit();
    void CloseProfile();
    void GotoWebsite();

    static void RegisterModule();
    void Fields(engine::FieldVisitor& visitor) override;

protected:
    void Awake() override;
    void OnEnable() override;

private:
    // The editable rows: the parents of every input field under the two columns.
    std::vector<engine::Ref<engine::SceneObject>> EditableRows() const;
    std::vector<LocalizedDropdown*> Dropdowns() const;
    void ShowLoader(bool visible);
};

}  // namespace Orv::Authentication
