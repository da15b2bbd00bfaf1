/*
 * Loads the signed-in player's profile, shows it in a panel and sends edits back. Show fetches the
 * data behind a loader, fills the labels and dropdowns, fades the panel in and ends when
 * CloseProfile completes its task. EditProfile swaps each row's label for its input and stores in
 * action what the save button runs; SaveProfileChanges copies the inputs back before it gathers
 * and posts the fields. The panel can be closed during a request, so resumed code finds the view
 * again through a Ref.
 */
#include "accounts/ProfileView.h"

#include <algorithm>
#include <cctype>
#include <exception>
#include <stdexcept>
#include <utility>

#include "accounts/Auth.h"
#include "accounts/AuthText.h"
#include "accounts/LoaderPanel.h"
#include "accounts/LocalizedDropdown.h"
#include "accounts/ProfileDayDropdown.h"
#include "accounts/ProfileMonthDropdown.h"
#include "accounts/ProfileYearDropdown.h"
#include "accounts/SmoothCanvasGroupSwitcher.h"
#include "accounts/UserData.h"
#include "accounts/UserProfileResponse.h"
#include "core/Core.h"
#include "core/EndpointCollection.h"
#include "core/ModuleRegistry.h"
#include "core/TaskExtensions.h"
#include "core/WebService.h"
#include "engine/platform/Application.h"
#include "engine/scene/FieldVisitor.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/SceneObject.h"
#include "localization/SceneLocalization.h"

namespace Orv::Authentication {

namespace {

// How the platform may write the gender a player keeps to themselves.
constexpr const char* kNoTellReported = "Do not wish to tell";
// GetUserProfile puts this in place of any gender text that contains the phrase above.
constexpr const char* kNoTell = "no-tell";

// Built anew for each request, so it carries the token of the session current at that moment.
TextDictionary SessionBody() {
    return TextDictionary{{"sessionToken", Auth::session().token}};
}

// A reference with nothing behind it reads as an empty string, so callers need no null check of
// their own.
std::string TextOf(const engine::Ref<engine::ui::Text>& text) {
    const auto* t = text.Get();
    return t ? t->text() : std::string();
}

std::string TextOf(const engine::Ref<engine::ui::InputField>& field) {
    const auto* f = field.Get();
    return f ? f->text() : std::string();
}

void SetText(const engine::Ref<engine::ui::Text>& text, const std::string& value) {
    if (auto* t = text.Get()) t->SetText(value);
}

std::string Trimmed(const std::string& s) {
    // The lambdas take unsigned char because std::isspace is undefined for negative char values.
    const auto first = std::find_if_not(s.begin(), s.end(), [](unsigned char c) { return std::isspace(c); });
    const auto last = std::find_if_not(s.rbegin(), s.rend(), [](unsigned char c) { return std::isspace(c); });
    // For " ab " first is at index 1 and last.base() at index 3, which gives "ab". In an all-blank
    // string first reaches the end and last.base() the beginning, so the test fails and the result
    // is empty.
    return first < last.base() ? std::string(first, last.base()) : std::string();
}

// A row's input field (its direct child) and its shown text (the second child).
engine::ui::InputField* InputOf(engine::SceneObject& row) {
    // Only direct children are searched, and the first one with an input field wins.
    for (std::size_t i = 0; i < row.transform()->childCount(); ++i)
        if (auto* f = row.transform()->GetChild(i)->gameObject()->GetComponent<engine::ui::InputField>())
            return f;
    return nullptr;
}

engine::ui::Text* ShownTextOf(engine::SceneObject& row) {
    // The child order of a row matters: the label must be the second child. The count is tested
    // first so that GetChild(1) is not asked for a child that does not exist.
    if (row.transform()->childCount() < 2) return nullptr;
    return row.transform()->GetChild(1)->gameObject()->GetComponent<engine::ui::Text>();
}

// Returns a row from editing to display. With takeInput the typed text replaces the label
// (saving); without it the label keeps its text (quitting).
void ShowText(engine::SceneObject& row, bool takeInput) {
    engine::ui::InputField* input = InputOf(row);
    engine::ui::Text* shown = ShownTextOf(row);
    if (shown && input && takeInput) shown->SetText(input->text());
    if (shown) shown->gameObject()->SetActive(true);
    if (input) input->gameObject()->SetActive(false);
}

}  // namespace

// Run-time state such as inEdit, action and savedDictionary is not visited.
void ProfileView::Fields(engine::FieldVisitor& v) {
    Component::Fields(v);
    v.Field("email", email);
    v.Field("fullname", fullname);
    v.Field("lastname", lastname);
    v.Field("firstnameHeader", firstnameHeader);
    v.Field("lastnameHeader", lastnameHeader);
    v.Field("nickname", nickname);
    v.Field("postcode", postcode);
    v.Field("city", city);
    v.Field("birthdate", birthdate);
    v.Field("nationality", nationality);
    v.Field("country", country);
    v.Field("gender", gender);
    v.Field("employment", employment);
    v.Field("displayname", displayname);
    v.Field("education", education);
    v.Field("postCodeInput", postCodeInput);
    v.Field("displayNameInput", displayNameInput);
    v.Field("cityInput", cityInput);
    v.Field("firstNameInput", firstNameInput);
    v.Field("lastNameInput", lastNameInput);
    v.Field("genderDrop", genderDrop);
    v.Field("educationDrop", educationDrop);
    v.Field("employmentDrop", employmentDrop);
    v.Field("countriesDrop", countriesDrop);
    v.Field("nationalityDrop", nationalityDrop);
    v.Field("dayDrop", dayDrop);
    v.Field("monthDrop", monthDrop);
    v.Field("yearDrop", yearDrop);
    v.Field("closeButton", closeButton);
    v.Field("profileButton", profileButton);
    v.Field("editProfileButton", editProfileButton);
    v.Field("saveProfileButton", saveProfileButton);
    v.Field("columnLeft", columnLeft);
    v.Field("columnRight", columnRight);
    v.Field("canvasGroup", canvasGroup);
    v.Field("loaderPanel", loaderPanel);
    v.Field("websiteUrl", websiteUrl);
}

// ---- The panel ----------------------------------------------------------------------------

ProfileView* ProfileView::MakeInstance() {
    // Callers must expect null: a prefab that fails to load and one without a ProfileView are both
    // logged here and not thrown onwards.
    try {
        const engine::Prefab panel = engine::Prefab::Load(RESOURCE_DIR);
        engine::SceneObject* root = engine::Instantiate(panel);
        ProfileView* view = root->GetComponentInChildren<ProfileView>(true);
        if (!view) {
            Core::Minimal::LogError(std::string("The profile panel ") + RESOURCE_DIR + " has no ProfileView");
            // The copy is already in the scene at this point, so it is removed before giving up.
            engine::Destroy(root);
            return nullptr;
        }
        return view;
    } catch (const std::exception& e) {
        Core::Minimal::LogError(std::string("The profile panel cannot be loaded: ") + e.what());
        return nullptr;
    }
}

void ProfileView::Awake() {
    Singleton<ProfileView>::Awake();
    const engine::Ref<ProfileView> self(this);
    // Wraps a member function as a click handler that looks the view up at the time of the click,
    // so a press after the view has gone does nothing.
    auto on = [self](void (ProfileView::*step)()) {
        return [self, step] {
            if (ProfileView* view = self.Get()) (view->*step)();
        };
    };
    if (auto* b = closeButton.Get()) b->onClick.AddListener(on(&ProfileView::CloseProfile));
    if (auto* b = profileButton.Get()) b->onClick.AddListener(on(&ProfileView::GotoWebsite));
    if (auto* b = editProfileButton.Get()) b->onClick.AddListener(on(&ProfileView::EditProfile));
    if (auto* b = saveProfileButton.Get())
        b->onClick.AddListener([self] {
            ProfileView* view = self.Get();
            // action is empty until EditProfile sets it; a press before that does nothing.
            if (view && view->action) {
                // Run from a copy: the call may replace action or destroy the view, and either
                // would destroy the function object while it is still executing.
                const std::function<void()> run = view->action;
                run();
            }
        });
}

// Each time the panel is enabled it starts in view mode, whatever mode it was left in.
void ProfileView::OnEnable() {
    SetIsEditMode(false);
}

void ProfileView::ShowLoader(bool visible) {
    if (LoaderPanel* loader = loaderPanel.Get()) loader->SetVisible(visible);
}

engine::Task<void> ProfileView::Show() {
    const engine::Ref<ProfileView> self(this);
    profileClosedCompletionSource.emplace();
    // The task is taken before anything is awaited, so a close during loading is not missed, and
    // the final wait needs no member of a view that may be gone by then.
    engine::Task<void> closed = profileClosedCompletionSource->GetTask();
    // The loader is on screen during the requests, so it is localized ahead of the rest; the whole
    // panel follows once its data is in place.
    if (LoaderPanel* loader = loaderPanel.Get()) SceneLocalization::Localize(*loader->gameObject());
    if (auto* group = canvasGroup.Get()) group->SetAlpha(0.0f);
    ShowLoader(true);

    std::exception_ptr failure;
    try {
        // The enum data comes first, so userProfileEnumData is already set when
        // DisplayUserProfileElements fills the dropdowns.
        engine::Task<void> enums = FetchEnumData();
        co_await enums;
        engine::Task<UserProfile> read = GetUserProfile();
        const UserProfile profile = co_await read;
        if (ProfileView* view = self.Get()) {
            view->DisplayUserProfileElements(profile);
            SceneLocalization::Localize(*view->gameObject());
        }
    } catch (...) {
        // Kept, not handled here, so that the loader is hidden in one place for success and
        // failure alike before the exception goes on to the caller.
        failure = std::current_exception();
    }
    ProfileView* view = self.Get();
    if (view) view->ShowLoader(false);
    if (failure) std::rethrow_exception(failure);
    // The panel was closed while loading: there is nothing left to fade in.
    if (!view) co_return;

    // No other group takes part in the fade. The switcher is a local of the coroutine, so it lives
    // until the fade has been awaited.
    SmoothCanvasGroupSwitcher fade(nullptr, view->canvasGroup);
    engine::Task<void> shown = fade.Switch();
    co_await shown;
    co_await closed;
}

// Completes the task that Show waits on, then destroys the whole panel from its root, since the
// view may sit on a child of the prefab. Show touches no member after that wait, so it can finish
// even though the view is gone. If Show never ran there is no completion source, and that step is
// skipped.
void ProfileView::CloseProfile() {
    if (inEdit) QuitEdit();
    if (profileClosedCompletionSource) profileClosedCompletionSource->TrySetResult();
    ForgetInstance();
    engine::Destroy(gameObject()->transform()->root()->gameObject());
}

void ProfileView::GotoWebsite() {
    // An address set on the component wins over the one for the current environment.
    const std::string url =
        websiteUrl.empty() ? WebService::GetWebsiteURL(Core::GetEnvironment()) : websiteUrl;
    engine::Application::OpenURL(url);
}

// ---- The platform -------------------------------------------------------------------------

engine::Task<void> ProfileView::FetchEnumData() {
    const engine::Ref<ProfileView> self(this);
    RequestPackage package(EndpointCollection::Get(EndpointType::UserProfileEnumData), SessionBody());
    engine::Task<UserProfileEnumData> request = WebService::Request<UserProfileEnumData>(package);
    UserProfileEnumData data = co_await request;
    // If the view went away during the request, the data is dropped.
    if (ProfileView* view = self.Get()) view->userProfileEnumData = std::move(data);
}

engine::Task<UserProfile> ProfileView::GetUserProfile() {
    RequestPackage package(EndpointCollection::Get(EndpointType::UserProfile), SessionBody());
    engine::Task<UserProfileResponse> request = WebService::Request<UserProfileResponse>(package);
    UserProfileResponse reply = co_await request;
    // Any status but "success" becomes an exception, so callers never receive a profile from a
    // refused request.
    if (reply.status != "success")
        throw std::runtime_error("Error while fetching user profile: " + reply.status);
    // A substring search, so the phrase is also recognised with other text around it. The change
    // is made before the profile is returned, so the display and the completeness check both see
    // the short form.
    if (reply.userProfile.gender.find(kNoTellReported) != std::string::npos)
        reply.userProfile.gender = kNoTell;
    co_return reply.userProfile;
}

engine::Task<UserProfile> ProfileView::UpdateOnlineProfile(TextDictionary body) {
    const engine::Ref<ProfileView> self(this);
    ShowLoader(true);
    // Declared outside the try block because it is read after it. It is certain to hold a value at
    // the final return, as a failed request has been rethrown by then.
    std::optional<UserProfileResponse> reply;
    std::exception_ptr failure;
    try {
        RequestPackage package(EndpointCollection::Get(EndpointType::UpdateUserProfile), std::move(body));
        engine::Task<UserProfileResponse> request = WebService::Request<UserProfileResponse>(package);
        reply = co_await request;
        if (reply->status != "success")
            throw std::runtime_error("Error while updating user profile: " + reply->status);
    } catch (...) {
        failure = std::current_exception();
    }
    if (ProfileView* view = self.Get()) view->ShowLoader(false);
    if (failure) std::rethrow_exception(failure);
    co_return reply->userProfile;
}

engine::Task<bool> ProfileView::IsUserProfileFilledOut() {
    engine::Task<UserProfile> read = GetUserProfile();
    const UserProfile profile = co_await read;
    std::map<std::string, std::string> shown = FormatUserProfile(profile);
    // The picture is optional, and the full name is only derived from the first and last names,
    // which are checked themselves.
    shown.erase("profile_pic_url");
    shown.erase("fullname");
    if (shown.empty()) co_return false;
    // Blank counts as missing: a city of " " makes the answer false. The empty map is answered
    // above because all_of would return true for it.
    co_return std::all_of(shown.begin(), shown.end(),
                          [](const auto& entry) { return !Trimmed(entry.second).empty(); });
}

bool ProfileView::IsAvailable() {
    const Session s = Auth::session();
    // All three conditions must hold. The "mturk_token" sessions that MTurkView stores do not
    // qualify.
    return !Auth::IsMTurkLogin() && !s.token.empty() && s.authType == "wp";
}

// ---- Showing and editing ------------------------------------------------------------------

std::string ProfileView::GetFullNameFromFirstAndLastNames(const std::string& first, const std::string& last) {
    // The space is added only between two non-empty names: "Ann" and "Smith" give "Ann Smith",
    // "Ann" alone gives "Ann", and two empty names give an empty string.
    if (!first.empty() && !last.empty()) return first + " " + last;
    return first.empty() ? last : first;
}

// Every key is present even when its value is blank. DisplayUserProfileElements reads the map with
// at(), which throws for a missing key, so a key removed or renamed here must be changed there
// too.
std::map<std::string, std::string> ProfileView::FormatUserProfile(const UserProfile& p) {
    return {{"profile_pic_url", p.profile_pic_url},
            {"city", p.city},
            {"email", p.email},
            {"nickname", p.nickname},
            {"gender", p.gender},
            {"postcode", p.postcode},
            {"birth_day", p.birth_day},
            {"birth_month", p.birth_month},
            {"birth_year", p.birth_year},
            {"nationality", p.nationality},
            {"country", p.country},
            {"education", p.education},
            {"employment", p.employment},
            {"displayname", p.user_login},
            {"first_name", p.first_name},
            {"last_name", p.last_name},
            {"fullname", GetFullNameFromFirstAndLastNames(p.first_name, p.last_name)}};
}

std::vector<LocalizedDropdown*> ProfileView::Dropdowns() const {
    std::vector<LocalizedDropdown*> all;
    // The casts give the braced list a single element type; the day, month and year dropdowns have
    // types of their own, and the loop could not deduce one otherwise. Unset dropdowns are left
    // out, so callers get no null pointers.
    for (LocalizedDropdown* d :
         {genderDrop.Get(), educationDrop.Get(), employmentDrop.Get(), countriesDrop.Get(),
          nationalityDrop.Get(), static_cast<LocalizedDropdown*>(dayDrop.Get()),
          static_cast<LocalizedDropdown*>(monthDrop.Get()), static_cast<LocalizedDropdown*>(yearDrop.Get())})
        if (d) all.push_back(d);
    return all;
}

void ProfileView::DisplayUserProfileElements(const UserProfile& profile) {
    // The options go in before the selections further down, which choose among them.
    for (LocalizedDropdown* d : Dropdowns()) d->InitializeAndFillOptions();
    savedDictionary = FormatUserProfile(profile);
    userProfile = profile;
    const auto& shown = savedDictionary;
    SetText(city, shown.at("city"));
    SetText(email, shown.at("email"));
    SetText(fullname, shown.at("fullname"));
    SetText(postcode, shown.at("postcode"));
    // The first name goes into its input and not a label, because the fullname label shows the
    // joined name. SetIsEditMode reads it from there when editing starts.
    if (auto* f = firstNameInput.Get()) f->SetTextWithoutNotify(shown.at("first_name"));
    SetText(lastname, shown.at("last_name"));
    SetText(displayname, shown.at("nickname"));
    const std::pair<LocalizedDropdown*, const char*> selections[] = {
        {genderDrop.Get(), "gender"},       {nationalityDrop.Get(), "nationality"},
        {educationDrop.Get(), "education"}, {employmentDrop.Get(), "employment"},
        {countriesDrop.Get(), "country"},   {dayDrop.Get(), "birth_day"},
        {monthDrop.Get(), "birth_month"},   {yearDrop.Get(), "birth_year"}};
    for (const auto& [dropdown, key] : selections)
        if (dropdown) dropdown->SetSelectedValueTo(shown.at(key));
    // The birth date's label shows all three parts: refresh it once all three are chosen.
    if (auto* d = dayDrop.Get()) d->UpdateLabel();
}

// The fullname label has two roles. In view mode it shows the joined name, such as "Ann Smith",
// under a single header; in edit mode it shows "Ann" alone, with the last name on its own label.
// Both forms are built from the name inputs, so these must be up to date before a switch.
void ProfileView::SetIsEditMode(bool edit) {
    inEdit = edit;
    if (edit) {
        SetText(fullname, TextOf(firstNameInput));
        SetText(firstnameHeader, AuthText::Get("FirstName"));
        SetText(lastnameHeader, AuthText::Get("LastName"));
    } else {
        SetText(fullname, GetFullNameFromFirstAndLastNames(TextOf(firstNameInput), TextOf(lastNameInput)));
        SetText(firstnameHeader, AuthText::Get("Name"));
        SetText(lastnameHeader, "");
    }
    // In view mode the last name is part of the full name.
    if (auto* t = lastname.Get()) t->gameObject()->SetActive(edit);
    for (LocalizedDropdown* d : Dropdowns()) edit ? d->SwitchToEditMode() : d->SwitchToViewMode();
}

std::vector<engine::Ref<engine::SceneObject>> ProfileView::EditableRows() const {
    std::vector<engine::Ref<engine::SceneObject>> rows;
    for (const auto& column : {columnLeft, columnRight}) {
        engine::SceneObject* c = column.Get();
        if (!c) continue;
        // The inputs are inactive in view mode, so the search has to include inactive objects or
        // EditProfile would find no rows to open. The parent of each input is its row.
        for (auto* field : c->GetComponentsInChildren<engine::ui::InputField>(true))
            if (engine::Transform* parent = field->transform()->parent())
                rows.emplace_back(parent->gameObject());
    }
    return rows;
}

void ProfileView::EnableEdit(engine::ui::InputField& inputField, engine::ui::Text& currentText) {
    const std::string shown = currentText.text();
    const std::string value = shown == " " ? currentText.transform()->parent()->gameObject()->name() : shown;
    // The placeholder need not be a Text; one of another kind is left as it is.
    if (auto* hint = inputField.placeholder.Get())
        if (auto* hintText = dynamic_cast<engine::ui::Text*>(hint)) hintText->SetText(value);
    inputField.SetTextWithoutNotify(value);
    currentText.gameObject()->SetActive(false);
    inputField.gameObject()->SetActive(true);
}

void ProfileView::EditProfile() {
    // This must come before the rows are opened: EnableEdit copies each label into its input, and
    // the fullname label has to hold the first name alone by then, not the joined name.
    SetIsEditMode(true);
    const std::vector<engine::Ref<engine::SceneObject>> rows = EditableRows();
    for (const auto& r : rows) {
        engine::SceneObject* row = r.Get();
        engine::ui::InputField* input = row ? InputOf(*row) : nullptr;
        engine::ui::Text* shown = row ? ShownTextOf(*row) : nullptr;
        // A row that lacks either an input or a label stays as it is.
        if (input && shown) EnableEdit(*input, *shown);
    }
    const engine::Ref<ProfileView> self(this);
    // Saving works on the rows collected when editing began. They are held as Refs, so a row that
    // has gone by then is skipped, as is the whole save if the view has gone.
    action = [self, rows] {
        if (ProfileView* view = self.Get()) TaskExtensions::Forget(view->SaveProfileChanges(rows));
    };
    if (auto* b = editProfileButton.Get()) b->gameObject()->SetActive(false);
    if (auto* b = saveProfileButton.Get()) b->gameObject()->SetActive(true);
}

engine::Task<void> ProfileView::SaveProfileChanges(std::vector<engine::Ref<engine::SceneObject>> rows) {
    if (auto* b = editProfileButton.Get()) b->gameObject()->SetActive(true);
    if (auto* b = saveProfileButton.Get()) b->gameObject()->SetActive(false);
    // The order matters from here on. The inputs are copied to the labels first, because
    // GetUserDataFromFields reads postcode and city from labels and would otherwise send the old
    // text. SetIsEditMode then replaces the bare first name on the fullname label with the joined
    // name.
    for (const auto& r : rows)
        if (engine::SceneObject* row = r.Get()) ShowText(*row, true);
    SetIsEditMode(false);
    // The panel is back in view mode before the request starts. A failed update leaves this
    // coroutine as an exception, after UpdateOnlineProfile has hidden the loader.
    engine::Task<UserProfile> sent = UpdateOnlineProfile(GetUserDataFromFields());
    co_await sent;
}

// Closes the rows without copying the typed text to their labels, and sends nothing. CloseProfile
// calls it when the panel is closed in the middle of an edit.
void ProfileView::QuitEdit() {
    for (const auto& r : EditableRows())
        if (engine::SceneObject* row = r.Get()) ShowText(*row, false);
    if (auto* b = editProfileButton.Get()) b->gameObject()->SetActive(true);
    if (auto* b = saveProfileButton.Get()) b->gameObject()->SetActive(false);
    SetIsEditMode(false);
}

TextDictionary ProfileView::GetUserDataFromFields() {
    UserData data;
    // Both names come from the inputs, since in view mode the fullname label holds them joined.
    data.first_name = TextOf(firstNameInput);
    data.last_name = TextOf(lastNameInput);
    data.nickname = TextOf(nickname);
    data.postcode = TextOf(postcode);
    data.city = TextOf(city);
    auto key = [](const engine::Ref<LocalizedDropdown>& d) {
        LocalizedDropdown* dropdown = d.Get();
        // A missing dropdown gives an empty string, so its field is still part of the data.
        return dropdown ? dropdown->GetSelectedOption() : std::string();
    };
    data.gender = key(genderDrop);
    data.education = key(educationDrop);
    data.employment = key(employmentDrop);
    data.country = key(countriesDrop);
    data.nationality = key(nationalityDrop);
    // A missing dropdown sends 0, the same number that the day and month dropdowns give when
    // nothing is chosen.
    data.birth_day = dayDrop.Get() ? dayDrop.Get()->GetDay() : 0;
    data.birth_month = monthDrop.Get() ? monthDrop.Get()->GetMonth() : 0;
    data.birth_year = yearDrop.Get() ? yearDrop.Get()->GetYear() : 0;
    TextDictionary body = SessionBody();
    // The body holds text values, so the profile travels as one serialized JSON string beside the
    // session token, not as a nested object.
    body["userData"] = data.ToJson().dump();
    return body;
}

// ---- By name ------------------------------------------------------------------------------

void ProfileView::RegisterModule() {
    ModuleRegistry::Register<ProfileView>("Orv.Authentication.ProfileView", "Authentication")
        .Derives<Singleton<ProfileView>>()
        .Operation("Show",
                   []() -> engine::Task<void> {
                       // This lambda is a plain function that passes on the task from Show, so a
                       // missing panel throws at the call itself and not when the task is awaited.
                       ProfileView* view = Instance();
                       if (!view) throw std::runtime_error("The profile panel cannot be shown");
                       return view->Show();
                   })
        .Operation("IsUserProfileFilledOut", &ProfileView::IsUserProfileFilledOut)
        .Operation("IsAvailable", &ProfileView::IsAvailable);
}

}  // namespace Orv::Authentication
