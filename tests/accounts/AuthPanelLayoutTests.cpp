// The packaged sign-in panel "Auth/AuthLoginPanel", loaded through the real loader with the
// packaged art and translations: every screen the switcher names is there and shows whole at a
// desktop and a phone size; and the desktop backend draws each screen in English and German into
// test-output/auth/ for a person to look at.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "accounts/AccountsComponents.h"
#include "accounts/Auth.h"
#include "accounts/AuthText.h"
#include "accounts/ConsentForm.h"
#include "accounts/ConsentFormData.h"
#include "accounts/ConsentFormView.h"
#include "accounts/ConsentIntroView.h"
#include "accounts/ConsentProgressBar.h"
#include "accounts/CreateAccountView.h"
#include "accounts/CreateAccountYearDropdown.h"
#include "accounts/ForgotPasswordView.h"
#include "accounts/LanguageChanger.h"
#include "accounts/LoadSymbol.h"
#include "accounts/LoaderPanel.h"
#include "accounts/LocalizedDropdown.h"
#include "accounts/LoginFlow.h"
#include "accounts/LoginView.h"
#include "accounts/ProfileDayDropdown.h"
#include "accounts/ProfileMonthDropdown.h"
#include "accounts/ProfileView.h"
#include "accounts/ProfileYearDropdown.h"
#include "accounts/ScreenSwitcher.h"
#include "accounts/StatusView.h"
#include "accounts/ThankYouView.h"
#include "core/ModuleRegistry.h"
#include "engine/async/Awaitables.h"
#include "engine/backends/sdl/SdlBackend.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/platform/Device.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/MemoryKeyValueBackend.h"
#include "engine/platform/Resources.h"
#include "engine/render/Picture.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/RenderPipeline.h"
#include "engine/scene/ObjectPath.h"
#include "engine/scene/SceneManager.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIComponents.h"
#include "localization/Localization.h"
#include "localization/LocalizationComponents.h"
#include "localization/SceneLocalization.h"
#include "tests/accounts/ConsentPlatform.h"
#include "tests/support/RecordingTransport.h"
#include "tests/support/TestWorld.h"

namespace {

namespace fs = std::filesystem;
using Orv::Localization;
using Orv::Authentication::Auth;
using Orv::Authentication::ConsentForm;
using Orv::Authentication::ConsentFormData;
using Orv::Authentication::ConsentFormView;
using Orv::Authentication::ConsentIntroView;
using Orv::Authentication::Form;
using Orv::Authentication::FormSet;
using Orv::Authentication::LoginFlow;
using Orv::Authentication::ScreenSwitcher;
using Orv::Authentication::ScreenType;
using Orv::Authentication::StatusView;
using Orv::Authentication::ThankYouView;

// Several screen types may name the same object: ConsentAccount, ConsentGame and TermsOfService
// all live in "ConsentSteps". Checks on which group is visible therefore compare object names, not
// types.
struct ScreenCase {
    ScreenType type;
    const char* object;  // its group's object under the panel's root
};

// The object holding a screen's card: the stand-alone consent form is put on its screen.
std::string CardHolder(const ScreenCase& c) {
    // Login gives "AuthLoginPanel/Login", while Consent gives
    // "AuthLoginPanel/Consent/ConsentForm". The caller adds "/Card" to reach the card itself.
    return std::string("AuthLoginPanel/") + c.object + (c.type == ScreenType::Consent ? "/ConsentForm" : "");
}

// The layout test walks this list in order within one loaded panel, so each screen is also tested
// as the successor of the one before it. A new screen added here is picked up by the layout test
// and by the English and German pictures.
const std::vector<ScreenCase> kScreens{
    {ScreenType::Welcome, "Welcome"},
    {ScreenType::Login, "Login"},
    {ScreenType::CreateAccount, "CreateAccount"},
    {ScreenType::Message, "Message"},
    {ScreenType::MTurk, "MTurk"},
    {ScreenType::ConsentIntro, "ConsentIntro"},
    {ScreenType::ConsentAccount, "ConsentSteps"},
    {ScreenType::ConsentGame, "ConsentSteps"},
    {ScreenType::TermsOfService, "ConsentSteps"},
    {ScreenType::ThankYou, "ThankYou"},
    {ScreenType::Consent, "Consent"},
    {ScreenType::ForgotPassword, "ForgotPassword"},
};

// Width first, then height, in pixels. The layout tests and the pictures share these sizes, so a
// change here also changes the picture file names.
const std::vector<std::pair<int, int>> kSizes{{1280, 720}, {390, 844}};

// Sets engine-wide state, to be undone by TearDownEngine. The fixture calls it from its
// constructor, and the picture tests call it inside the backend's start callback, once for each
// picture. The key-value store is a fresh in-memory one on every call, so nothing saved by an
// earlier test or picture carries over.
void SetUpEngine() {
    engine::Resources::SetRoot(fs::path(VELMORA_BINARY_DIR) / "resources");
    engine::RenderComponents::Register();
    engine::ui::UIComponents::Register();
    Orv::LocalizationComponents::Register();
    // The registry is emptied before the accounts components register, so whatever that call may
    // add to it is not wiped again.
    Orv::ModuleRegistry::Clear();
    Orv::Authentication::AccountsComponents::Register();
    engine::KeyValueStore::SetDefaultBackend(std::make_unique<engine::MemoryKeyValueBackend>());
    Localization::Reset();
    // The packaged settings are a panel-worker configuration, so the stand-alone form asks the
    // platform what was agreed to even without an e-mail: nothing was.
    engine::Http::SetTransport(std::make_shared<accounts_test::ConsentPlatform>(
        std::make_shared<test_support::RecordingTransport>()));
}

// Scene objects go first, while the modules, the translations, the store and the transport are
// still in place for anything they do on their way out. The null backend, empty root and null
// transport then drop what SetUpEngine installed.
void TearDownEngine() {
    engine::SceneManager::Reset();
    engine::Tweens::KillAll();
    Orv::ModuleRegistry::Clear();
    Localization::Reset();
    engine::KeyValueStore::SetDefaultBackend(nullptr);
    engine::Resources::SetRoot({});
    engine::Http::SetTransport(nullptr);
}

// Null means either that no such object is loaded or that it carries no CanvasGroup, so callers
// assert on the result before reading its alpha.
engine::ui::CanvasGroup* Group(const std::string& object) {
    engine::SceneObject* o = engine::ObjectPath::FindLoaded("AuthLoginPanel/" + object);
    return o ? o->GetComponent<engine::ui::CanvasGroup>() : nullptr;
}

// A rectangle in screen pixels.
struct Box {
    // The y axis points up: bottom is the smaller value and top the larger, which is what both
    // tests below rely on.
    float left, bottom, right, top;
    // The slack forgives layout rounding. With the default half pixel, a card whose left edge is
    // at -0.4 still counts as inside a screen starting at 0, and one at -0.6 does not.
    bool Inside(const Box& outer, float slack = 0.5f) const {
        return left >= outer.left - slack && bottom >= outer.bottom - slack && right <= outer.right + slack &&
               top <= outer.top + slack;
    }
    // Boxes have to share more than half a pixel on both axes, so neighbours that merely touch
    // pass. If one ends at x = 100 and the next starts at 99.7, then 99.7 < 99.5 is false and they
    // do not overlap; a start at 99 would count, provided they also meet vertically.
    bool Overlaps(const Box& other) const {
        return left < other.right - 0.5f && other.left < right - 0.5f && bottom < other.top - 0.5f &&
               other.bottom < top - 0.5f;
    }
};

// The object must have a RectTransform as its transform. Corners 0 and 2 are taken as opposite
// ones, and min and max put them in order, so a mirrored rectangle still yields left below right
// and bottom below top. The result only bounds rectangles that are not rotated.
Box BoxOf(engine::SceneObject& object) {
    auto* rect = dynamic_cast<engine::ui::RectTransform*>(object.transform());
    const auto c = rect->GetWorldCorners();
    return {std::min(c[0].x, c[2].x), std::min(c[0].y, c[2].y), std::max(c[0].x, c[2].x),
            std::max(c[0].y, c[2].y)};
}

// The message the pictures and the layout check show: every part of the message box at once.
StatusView::Options FullMessage() {
    // The texts are fetched when this is called, so the language has to be chosen beforehand, as
    // Shoot does. The link button and the second button are switched on explicitly; nothing is set
    // here for the first button.
    StatusView::Options options;
    options.text = Orv::Authentication::AuthText::Get("SunsetGame");
    options.linkButtonOptions.show = true;
    options.linkButtonOptions.text = Orv::Authentication::AuthText::Get("DownloadGame");
    options.linkButtonOptions.userChoice = StatusView::UserChoice::LinkButton;
    options.secondButtonOptions.show = true;
    options.showLoadingAnimation = true;
    return options;
}

Form LongForm();
// Declared ahead because the layout test uses it before its definition among the picture helpers.
FormSet StandAloneForms();

// Gives each layout test a clean engine. The constructor resets the process-wide services before
// installing them, since an earlier test in the same process may have left state behind, and the
// destructor takes the panel down before it resets input, device and rendering.
class AuthPanelLayout : public ::testing::Test {
protected:
    AuthPanelLayout() {
        engine::RenderPipeline::Reset();
        engine::RenderPipeline::Install();
        engine::Picture::ResetForTests();
        engine::Input::Reset();
        engine::Input::Install();
        engine::Application::ResetFacts();
        SetUpEngine();
    }
    ~AuthPanelLayout() override {
        TearDownEngine();
        engine::Input::Reset();
        // Undoes the SetScreen calls made by the test bodies, so the last size tried does not leak
        // into other tests.
        engine::Device::ResetFacts();
        engine::RenderPipeline::Reset();
    }

    // As a member, it is built before the constructor's body runs and destroyed after the
    // destructor's body, so it is there during the whole engine setup and teardown. Tests step its
    // clock to let fades finish.
    test_support::TestWorld world;
};

// Checks the references the loader has to fill in from the packaged panel. ASSERT guards pointers
// that later lines follow; EXPECT is used for the leaves, so one run reports as many gaps as
// possible.
TEST_F(AuthPanelLayout, TheRealLoaderFillsEveryFieldOfThePanel) {
    engine::Device::SetScreen(1280, 720, 96.0f);
    Auth* auth = Auth::Instance();
    ASSERT_NE(auth, nullptr) << "Auth/AuthLoginPanel did not load";
    ScreenSwitcher* s = auth->screenSwitcher();
    ASSERT_NE(s, nullptr);
    // Each field is reduced to a name and a flag, so that a failure names the field that stayed
    // empty.
    const std::vector<std::pair<const char*, bool>> switcherFields{
        {"loaderPanel", s->loaderPanel.Get() != nullptr},
        {"welcomePanel", s->welcomePanel.Get() != nullptr},
        {"loginPanel", s->loginPanel.Get() != nullptr},
        {"createAccountPanel", s->createAccountPanel.Get() != nullptr},
        {"statusPanel", s->statusPanel.Get() != nullptr},
        {"mainCanvas", s->mainCanvas.Get() != nullptr},
        {"mTurkPanel", s->mTurkPanel.Get() != nullptr},
        {"consentPanel", s->consentPanel.Get() != nullptr},
        {"consentIntroPanel", s->consentIntroPanel.Get() != nullptr},
        {"consentAccountPanel", s->consentAccountPanel.Get() != nullptr},
        {"consentGamePanel", s->consentGamePanel.Get() != nullptr},
        {"termsOfServicePanel", s->termsOfServicePanel.Get() != nullptr},
        {"thankYouPanel", s->thankYouPanel.Get() != nullptr},
        {"forgotPasswordPanel", s->forgotPasswordPanel.Get() != nullptr},
    };
    for (const auto& [name, set] : switcherFields) EXPECT_TRUE(set) << "ScreenSwitcher." << name;

    StatusView* status = auth->statusView.Get();
    ASSERT_NE(status, nullptr);
    EXPECT_TRUE(status->messageText.Get() && status->loadingAnimation.Get() && status->firstButton.Get() &&
                status->secondButton.Get() && status->linkButton.Get());
    auto* login = auth->loginView.Get();
    ASSERT_NE(login, nullptr);
    EXPECT_TRUE(login->headerText.Get() && login->statusText.Get() && login->email.Get() &&
                login->password.Get() && login->loginButton.Get() && login->forgotPasswordButton.Get() &&
                login->createProfileButton.Get() && login->questionMarkButton.Get() &&
                login->rememberMeToggle.Get());
    EXPECT_EQ(login->password.Get()->inputType, engine::ui::InputType::Password) << "the password is masked";
    // The switcher holds this screen only as a panel, so the view is looked up on the panel's own
    // object. The forgot-password view below is reached the same way.
    auto* create =
        s->createAccountPanel.Get()->gameObject()->GetComponent<Orv::Authentication::CreateAccountView>();
    ASSERT_NE(create, nullptr);
    EXPECT_TRUE(create->emailField.Get() && create->passwordField.Get() &&
                create->reenterPasswordField.Get() && create->nameField.Get() &&
                create->yearOfBirthDropdown.Get() && create->genderDropdown.Get() &&
                create->stepsText.Get() && create->statusText.Get() && create->createButton.Get() &&
                create->backButton.Get());
    EXPECT_EQ(create->passwordField.Get()->inputType, engine::ui::InputType::Password);
    EXPECT_EQ(create->reenterPasswordField.Get()->inputType, engine::ui::InputType::Password);
    // The dropdown wrappers being set is not enough: each has its own reference to the engine's
    // dropdown, which the loader must fill as well.
    EXPECT_TRUE(create->yearOfBirthDropdown.Get()->dropdown.Get() &&
                create->genderDropdown.Get()->dropdown.Get());
    auto* forgot =
        s->forgotPasswordPanel.Get()->gameObject()->GetComponent<Orv::Authentication::ForgotPasswordView>();
    ASSERT_NE(forgot, nullptr);
    EXPECT_TRUE(forgot->email.Get() && forgot->sendButton.Get() && forgot->backButton.Get());
    auto* languages = auth->gameObject()->GetComponentInChildren<Orv::Authentication::LanguageChanger>(true);
    ASSERT_NE(languages, nullptr);
    EXPECT_TRUE(languages->enToggle.Get() && languages->dkToggle.Get() && languages->esToggle.Get());
    ASSERT_NE(s->loaderPanel.Get()->canvasGroup.Get(), nullptr);
    auto* symbol =
        s->loaderPanel.Get()->gameObject()->GetComponentInChildren<Orv::Authentication::LoadSymbol>(true);
    ASSERT_TRUE(symbol && symbol->loadSymbol.Get());
}

// Each screen shows, alone, with its card whole on the screen and no two buttons on top of each
// other, on a desktop and on a phone held upright.
TEST_F(AuthPanelLayout, EveryScreenShowsWholeAtDesktopAndPhoneSizes) {
    // Each size gets its own pass over all screens, with the screen size set before the panel is
    // asked for and the scene cleared at the end of the pass.
    for (const auto& [width, height] : kSizes) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        engine::Device::SetScreen(width, height, 96.0f);
        Auth* auth = Auth::Instance();
        ASSERT_NE(auth, nullptr);
        const Box screenBox{0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height)};
        // Holds the task of every screen shown in this pass, so none is destroyed while its screen
        // is still being checked or faded out by the next one.
        std::vector<engine::Task<void>> shown;
        for (const ScreenCase& c : kScreens) {
            SCOPED_TRACE(c.object);
            // The message box and the stand-alone form are opened through their own calls because
            // they need content to show; the remaining screens need only their type.
            if (c.type == ScreenType::Message)
                shown.push_back(auth->statusView.Get()->Show(FullMessage()));
            else if (c.type == ScreenType::Consent)
                shown.push_back(
                    dynamic_cast<ConsentForm*>(auth->StandAloneConsentForm())->ShowForms(StandAloneForms()));
            else
                shown.push_back(auth->screenSwitcher()->ShowScreen(c.type));
            // One second is well past the 0.4 s cross-fade, so the alphas have settled at 0 or 1.
            // The forced canvas update then brings the layout up to date before any corner is
            // measured.
            world.StepSeconds(1.0);
            engine::ui::Canvas::ForceUpdateCanvases();
            for (const ScreenCase& other : kScreens) {
                engine::ui::CanvasGroup* group = Group(other.object);
                ASSERT_NE(group, nullptr);
                // Compared by object name: with ConsentAccount showing, the entries for
                // ConsentGame and TermsOfService must read 1 too, because they are the same group.
                // The std::string makes this a comparison of text rather than of pointers.
                EXPECT_FLOAT_EQ(group->alpha(), std::string(other.object) == c.object ? 1.0f : 0.0f)
                    << other.object;
            }
            engine::SceneObject* card = engine::ObjectPath::FindLoaded(CardHolder(c) + "/Card");
            ASSERT_NE(card, nullptr);
            // The width floor tested below depends on the screen: min(1280, 640) halved gives 320
            // pixels on the desktop, and min(390, 640) halved gives 195 on the phone.
            const Box cardBox = BoxOf(*card);
            EXPECT_TRUE(cardBox.Inside(screenBox)) << "the card is cut off";
            // Legible: the card is at least 320 pixels wide (a 26-unit text is 14 pixels or more).
            EXPECT_GE(cardBox.right - cardBox.left, 0.5f * std::min(width, 640));
            std::vector<std::pair<std::string, Box>> buttons;
            for (auto* button : card->GetComponentsInChildren<engine::ui::Button>(false))
                buttons.emplace_back(button->gameObject()->name(), BoxOf(*button->gameObject()));
            // Starting j at i + 1 tests each pair once and never a button against itself.
            for (std::size_t i = 0; i < buttons.size(); ++i) {
                EXPECT_TRUE(buttons[i].second.Inside(cardBox)) << buttons[i].first << " leaves its card";
                for (std::size_t j = i + 1; j < buttons.size(); ++j)
                    EXPECT_FALSE(buttons[i].second.Overlaps(buttons[j].second))
                        << buttons[i].first << " and " << buttons[j].first << " overlap";
            }
        }
        // Clears the loaded panel so the next size starts with a new one, and stops tweens still
        // under way so they do not run on into that pass.
        engine::SceneManager::Reset();
        engine::Tweens::KillAll();
    }
}

// ---- Pictures -------------------------------------------------------------------------------

fs::path PictureFolder() {
    // Creating a folder that already exists does nothing, so older pictures stay until the helper
    // about to redraw one removes it.
    fs::path dir = fs::path(VELMORA_BINARY_DIR) / "test-output" / "auth";
    fs::create_directories(dir);
    return dir;
}

// A long account form with required and optional boxes, as a study might write it.
Form LongForm() {
    Form form;
    form.type = "account";
    form.title = "Your account and your data";
    form.showToUser = true;
    // Eight numbered paragraphs make the text long enough to be worth scrolling, which the
    // "ConsentStepsScrolled" picture depends on.
    for (int i = 1; i <= 8; ++i)
        form.content += "<b>" + std::to_string(i) +
                        ".</b> While you play, the game records what you do in the kitchen: which food you "
                        "touch, when you wash your hands and how long things cook.\n\n";
    // Three boxes, as the packaged game form has, one of them long enough for two lines on a phone.
    form.checkboxes = {{"data", "I agree that my answers and play are used for research.", true},
                       {"age", "I am 18 years or older.", true},
                       {"newsletter", "Send me news about the study.", false}};
    return form;
}

// The stand-alone form's three forms: the long account form first.
FormSet StandAloneForms() {
    FormSet set;
    set.account = LongForm();
    Form tos;
    tos.type = "tos";
    tos.title = "Terms of use";
    tos.content = "Play fair.";
    tos.showToUser = true;
    set.tos = tos;
    // A copy of the terms, so the game form shares their content and showToUser; only the type and
    // title are replaced.
    Form game = tos;
    game.type = "game";
    game.title = "The game";
    set.game = game;
    return set;
}

// The stand-alone form up, then declined as a player would once its buttons are live.
engine::Task<void> DeclineStandAloneForm(Auth* auth) {
    // ShowForms is started but not awaited at first: its task finishes with the form, so awaiting
    // it straight away would keep the press below from being reached.
    auto* form = dynamic_cast<ConsentForm*>(auth->StandAloneConsentForm());
    engine::Task<void> shown = form->ShowForms(StandAloneForms());
    // Longer than the 0.4 s cross-fade, yet short enough to fall within the 50 frames Shoot runs,
    // which last beyond 0.8 s. A longer delay could leave the picture showing the form before it
    // was declined.
    co_await engine::Delay(0.6);
    form->denyButton.Get()->Press();
    co_await shown;
}

// Points the consent screens at a login flow with LongForm to agree to.
void StartFlow(Localization::Language language) {
    // Static, so the flow outlives this function and is still there while the frames are drawn.
    // The next call replaces it.
    static std::shared_ptr<LoginFlow> flow;
    auto data = std::make_shared<ConsentFormData>();
    // The form is filed under this one language's code, so the language passed in has to be the
    // one the panel is showing.
    data->languageToForms[Localization::LanguageToCode(language)].account = LongForm();
    auto view = [](const char* name) {
        return engine::ObjectPath::FindLoaded(std::string("AuthLoginPanel/") + name);
    };
    // The objects are looked up in the loaded scene and used directly, so the panel must be up
    // before this runs; Shoot calls Auth::Instance first.
    LoginFlow::Views views{view("ConsentIntro")->GetComponent<ConsentIntroView>(),
                           view("ConsentSteps")->GetComponent<ConsentFormView>(),
                           view("ThankYou")->GetComponent<ThankYouView>()};
    flow = std::make_shared<LoginFlow>(data, views);
    flow->Initialize();
}

// Opens the create-account screen's year list once the screen has faded in.
engine::Task<void> OpenYearList() {
    // If the object is not found, the list simply stays closed and the picture shows the plain
    // screen.
    co_await engine::Delay(0.5f);
    if (auto* year =
            engine::ObjectPath::FindLoaded("AuthLoginPanel/CreateAccount/Card/Face/YearOfBirth/Face"))
        year->GetComponent<engine::ui::Dropdown>()->Show();
}

// One picture: the panel on its own, showing `screen` ("Loader": the welcome screen under the
// loader; "Message": the message box with every part), drawn by the desktop backend off screen.
int Shoot(const std::string& screen, ScreenType type, int width, int height, Localization::Language language,
          const fs::path& file) {
    engine::BackendOptions options;
    options.width = width;
    options.height = height;
    options.offscreen = true;
    options.frames = 50;  // past the 0.4 s cross-fade and the loader's 0.8 s fade
    options.screenshot = file.string();
    // The frames are drawn after the start callback has returned, so the tasks it starts need a
    // longer-lived home than its locals. Clearing drops those of the previous picture.
    static std::vector<engine::Task<void>> running;
    running.clear();
    // With the old file gone, the existence check in ShootAll proves that this run wrote the
    // picture.
    fs::remove(file);
    return engine::SdlBackend::Run(options, [&] {
        SetUpEngine();
        // Set after SetUpEngine, whose Localization::Reset would discard it, and before the panel
        // loads and texts are fetched.
        Localization::language(language);
        Auth* auth = Auth::Instance();
        if (!auth) return;
        // These screens take their content from a login flow, which has to be in place before
        // ShowScreen brings them up. "ConsentStepsScrolled" is covered because its type is
        // ConsentAccount.
        if (type == ScreenType::ConsentIntro || type == ScreenType::ConsentAccount ||
            type == ScreenType::ThankYou)
            StartFlow(language);
        if (type == ScreenType::Message) {
            running.push_back(auth->statusView.Get()->Show(FullMessage()));
        } else if (screen == "ConsentDeclined") {
            // Matched by name ahead of the general Consent case: this shot has the same type and
            // would otherwise be drawn without being declined.
            running.push_back(DeclineStandAloneForm(auth));
        } else if (type == ScreenType::Consent) {
            running.push_back(
                dynamic_cast<ConsentForm*>(auth->StandAloneConsentForm())->ShowForms(StandAloneForms()));
        } else {
            running.push_back(auth->screenSwitcher()->ShowScreen(type));
            // The named extras build on a screen that ShowScreen has already started, so a shot's
            // name selects the extra and its type selects the screen beneath.
            if (screen == "Loader") auth->screenSwitcher()->ShowLoader(true);
            if (screen == "CreateAccountChoosingYear") running.push_back(OpenYearList());
            if (screen == "ConsentStepsScrolled")
                if (auto* view = engine::ObjectPath::FindLoaded("AuthLoginPanel/ConsentSteps"))
                    view->GetComponent<ConsentFormView>()->scrollbar.Get()->SetVerticalNormalizedPosition(
                        0.0f);
        }
    });
}

void ShootAll(const std::vector<std::pair<std::string, ScreenType>>& shots,
              const std::vector<std::pair<Localization::Language, const char*>>& languages) {
    engine::Application::ResetFacts();
    engine::Picture::ResetForTests();
    test_support::TestWorld world;
    const fs::path dir = PictureFolder();
    for (const auto& [language, code] : languages)
        for (const auto& [width, height] : kSizes)
            for (const auto& [name, type] : shots) {
                // For example "Login-en-1280x720.png".
                const fs::path file = dir / (name + "-" + code + "-" + std::to_string(width) + "x" +
                                             std::to_string(height) + ".png");
                // A failed ASSERT returns from the enclosing function, which is why ShootAll must
                // return void. The first backend run that fails ends the series.
                ASSERT_EQ(Shoot(name, type, width, height, language, file), 0) << file;
                EXPECT_TRUE(fs::exists(file)) << file;
                // Shoot sets the engine up anew for each picture, so each one is also torn down
                // here before the next language, size or screen.
                TearDownEngine();
            }
    engine::Device::ResetFacts();
}

TEST(AuthPanelPictures, EveryScreenInEnglishAndGermanAtDesktopAndPhoneSizes) {
    std::vector<std::pair<std::string, ScreenType>> shots;
    // Ten of the twelve screens remain after the filter. With the four extras below that makes 14
    // shots, or 56 pictures over two languages and two sizes.
    for (const ScreenCase& c : kScreens)
        if (c.type != ScreenType::ConsentGame && c.type != ScreenType::TermsOfService)  // the same group
            shots.emplace_back(c.object, c.type);
    // Apart from "Loader", "ConsentStepsScrolled", "ConsentDeclined" and
    // "CreateAccountChoosingYear", names only label the file. These four are also compared in
    // Shoot, so renaming one here means renaming it there.
    shots.emplace_back("Loader", ScreenType::Welcome);
    shots.emplace_back("ConsentStepsScrolled", ScreenType::ConsentAccount);
    shots.emplace_back("ConsentDeclined", ScreenType::Consent);
    shots.emplace_back("CreateAccountChoosingYear", ScreenType::CreateAccount);
    ShootAll(shots, {{Localization::Language::English, "en"}, {Localization::Language::German, "de"}});
}

// The consent road in the two other languages the forms ship in.
TEST(AuthPanelPictures, TheConsentScreensInDanishAndSpanish) {
    ShootAll({{"ConsentIntro", ScreenType::ConsentIntro},
              {"ConsentSteps", ScreenType::ConsentAccount},
              {"ConsentStepsScrolled", ScreenType::ConsentAccount},
              {"ThankYou", ScreenType::ThankYou},
              {"Consent", ScreenType::Consent},
              {"ConsentDeclined", ScreenType::Consent}},
             {{Localization::Language::Danish, "da"}, {Localization::Language::Spanish, "es"}});
}

// ---- The profile panel ----------------------------------------------------------------------

// A profile with every detail, long enough to show how the rows hold longer values.
Orv::Authentication::UserProfile SampleProfile() {
    Orv::Authentication::UserProfile p;
    p.first_name = "Kirsten";
    p.last_name = "Østergaard-Møller";
    p.nickname = "kirsten_cooks";
    p.email = "kirsten.ostergaard@example.test";
    p.postcode = "8000";
    p.city = "Aarhus";
    // Country, nationality, education and employment hold identifiers such as "country-DK" rather
    // than display text. The birth date is three separate strings, with no leading zero in the
    // month.
    p.country = "country-DK";
    p.nationality = "country-DK";
    p.birth_day = "14";
    p.birth_month = "3";
    p.birth_year = "1986";
    p.gender = "female";
    p.education = "education-master";
    p.employment = "employment-employed";
    p.user_login = "kirsten86";
    return p;
}

// The panel made as the game makes it, showing SampleProfile at once (no platform, no fade).
Orv::Authentication::ProfileView* ShowSampleProfile(bool edit) {
    using Orv::Authentication::ProfileView;
    // Null when the panel cannot be loaded; the layout test asserts on that.
    ProfileView* view = ProfileView::Instance();
    if (!view) return nullptr;
    view->DisplayUserProfileElements(SampleProfile());
    Orv::SceneLocalization::Localize(*view->gameObject());
    engine::ui::CanvasGroup* group = view->canvasGroup.Get();
    // Sets directly the state a finished fade would leave. Alpha alone would only make the panel
    // visible, so interaction and raycasts are switched on as well.
    group->SetAlpha(1.0f);
    group->SetInteractable(true);
    group->SetBlocksRaycasts(true);
    // Comes last, so that edit mode opens on a panel already filled with the sample values.
    if (edit) view->EditProfile();
    return view;
}

TEST_F(AuthPanelLayout, TheProfilePanelShowsWholeInViewAndEditModes) {
    for (const auto& [width, height] : kSizes)
        for (bool edit : {false, true}) {
            SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height) + (edit ? " edit" : " view"));
            engine::Device::SetScreen(width, height, 96.0f);
            auto* view = ShowSampleProfile(edit);
            ASSERT_NE(view, nullptr) << "Auth/AuthProfilePanel did not load";
            world.StepSeconds(0.5);
            engine::ui::Canvas::ForceUpdateCanvases();
            EXPECT_TRUE(view->closeButton.Get() && view->editProfileButton.Get() &&
                        view->saveProfileButton.Get() && view->profileButton.Get() &&
                        view->loaderPanel.Get() && view->columnLeft.Get() && view->columnRight.Get() &&
                        view->dayDrop.Get() && view->monthDrop.Get() && view->yearDrop.Get() &&
                        view->genderDrop.Get() && view->countriesDrop.Get() && view->nationalityDrop.Get() &&
                        view->educationDrop.Get() && view->employmentDrop.Get() &&
                        view->firstNameInput.Get() && view->lastNameInput.Get() && view->cityInput.Get() &&
                        view->postCodeInput.Get() && view->displayNameInput.Get());
            const Box screenBox{0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height)};
            engine::SceneObject* card = engine::ObjectPath::FindLoaded("AuthProfilePanel/Card");
            ASSERT_NE(card, nullptr);
            const Box cardBox = BoxOf(*card);
            EXPECT_TRUE(cardBox.Inside(screenBox)) << "the card is cut off";
            std::vector<std::pair<std::string, Box>> shown;
            // Selectable rather than Button, so the input fields and dropdowns of edit mode are
            // measured along with the buttons.
            for (auto* selectable : card->GetComponentsInChildren<engine::ui::Selectable>(false))
                shown.emplace_back(selectable->gameObject()->name(), BoxOf(*selectable->gameObject()));
            // Guards the loops below, which would pass without checking anything if no controls
            // were found. Edit mode must offer at least 14 controls, view mode at least 3.
            EXPECT_GE(shown.size(), edit ? 14u : 3u);
            for (std::size_t i = 0; i < shown.size(); ++i) {
                EXPECT_TRUE(shown[i].second.Inside(cardBox)) << shown[i].first << " leaves its card";
                for (std::size_t j = i + 1; j < shown.size(); ++j)
                    EXPECT_FALSE(shown[i].second.Overlaps(shown[j].second))
                        << shown[i].first << " and " << shown[j].first << " overlap";
            }
            // Every size and mode pair starts from a new panel, so edit mode from one round cannot
            // carry over into the next.
            engine::SceneManager::Reset();
            engine::Tweens::KillAll();
        }
}

TEST(AuthPanelPictures, TheProfilePanelInViewAndEditModesInEnglishAndGerman) {
    engine::Application::ResetFacts();
    engine::Picture::ResetForTests();
    test_support::TestWorld world;
    const fs::path dir = PictureFolder();
    // Two languages, two sizes and two modes give eight pictures, such as
    // "ProfileEdit-de-390x844.png".
    for (const auto& [language, code] :
         {std::pair{Localization::Language::English, "en"}, std::pair{Localization::Language::German, "de"}})
        for (const auto& [width, height] : kSizes)
            for (bool edit : {false, true}) {
                const fs::path file =
                    dir / (std::string(edit ? "ProfileEdit" : "Profile") + "-" + code + "-" +
                           std::to_string(width) + "x" + std::to_string(height) + ".png");
                engine::BackendOptions options;
                options.width = width;
                options.height = height;
                options.offscreen = true;
                // Ten frames are enough here, against 50 in Shoot, because ShowSampleProfile sets
                // the panel to full alpha at once and there is no fade to wait for.
                options.frames = 10;
                options.screenshot = file.string();
                fs::remove(file);
                const bool editMode = edit;
                // A plain copy for the lambda to capture: before C++20 a structured binding such
                // as language cannot be captured.
                const Localization::Language shownLanguage = language;
                ASSERT_EQ(engine::SdlBackend::Run(options,
                                                  [editMode, shownLanguage] {
                                                      // The same order as in Shoot: engine first, then the
                                                      // language, then the panel, because the setup resets
                                                      // the localization.
                                                      SetUpEngine();
                                                      Localization::language(shownLanguage);
                                                      ShowSampleProfile(editMode);
                                                  }),
                          0)
                    << file;
                EXPECT_TRUE(fs::exists(file)) << file;
                TearDownEngine();
            }
    engine::Device::ResetFacts();
}

}  // namespace
