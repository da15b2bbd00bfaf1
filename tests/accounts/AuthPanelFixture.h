/*
 * Builds a throwaway world for each sign-in test and gives the test a player's tools: start the
 * screens, wait, tap and read texts. The layout functions return JSON, which the AuthPanelTest
 * constructor writes as resource files into a temporary folder that the engine then reads from.
 * Requests go to ConsentPlatform, which passes what it doesn't answer to the recording transport
 * and on to the loopback server. Much of the engine's setup is process-wide, so the destructor
 * resets it for the next test. Waiting mixes simulated frames with real time, because the answers
 * arrive over loopback.
 */
#pragma once
// The sign-in panel in a headless world: a small test layout packaged as "Auth/AuthLoginPanel"
// (so the service makes its instance the way the game does), the real translation sheet, settings
// in memory, and a scripted platform on loopback behind a recording transport. A 1280 x 720
// screen at canvas scale 1, so canvas units are pixels and taps land where the layout says.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>

#include "accounts/AccountsComponents.h"
#include "accounts/Auth.h"
#include "accounts/AuthText.h"
#include "accounts/LoaderPanel.h"
#include "accounts/ScreenSwitcher.h"
#include "accounts/StatusView.h"
#include "core/CoreSettings.h"
#include "core/ModuleRegistry.h"
#include "core/ServiceConfiguration.h"
#include "core/SettingsLoader.h"
#include "engine/async/Time.h"
#include "engine/input/EventSystem.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/platform/Device.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/MemoryKeyValueBackend.h"
#include "engine/platform/PersistentData.h"
#include "engine/platform/Resources.h"
#include "engine/render/Picture.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/RenderPipeline.h"
#include "engine/scene/ObjectPath.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIComponents.h"
#include "localization/Localization.h"
#include "localization/LocalizationComponents.h"
#include "tests/accounts/ConsentPlatform.h"
#include "tests/core_webservice/ScriptedServer.h"
#include "tests/support/LogRecorder.h"
#include "tests/support/RecordingTransport.h"
#include "tests/support/TestWorld.h"

namespace accounts_test {

using Orv::Authentication::Auth;
using Orv::Authentication::ScreenType;
using Orv::Authentication::Session;
using Orv::Authentication::StatusView;

// A screen: a full-size fading group.
inline std::string Screen(const std::string& name, const std::string& components = "",
                          const std::string& children = "") {
    // components is pasted right behind the CanvasGroup entry, so a non-empty value has to begin
    // with a comma; children is a plain list without one. Alpha 0 makes a screen start out
    // invisible.
    return R"({"name": ")" + name + R"(", "components": [
        {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
        {"type": "CanvasGroup", "fields": {"alpha": 0}})" +
           components + R"(], "children": [)" + children + "]}";
}

// A tappable button 200 x 60 at (x, y) from the screen's centre, with a label.
inline std::string ButtonAt(const std::string& name, int x, int y) {
    // The centre anchors make the offset count from the middle of the screen: ButtonAt(name, 300,
    // -200) covers x from 200 to 400 and y from -230 to -170, measured from there. The label
    // ignores raycasts, so the button's own Image is what a tap hits.
    return R"({"name": ")" + name + R"(", "components": [
        {"type": "RectTransform", "fields": {"anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5],
         "anchoredPosition": [)" +
           std::to_string(x) + ", " + std::to_string(y) + R"(], "sizeDelta": [200, 60]}},
        {"type": "Image"}, {"type": "Button"}, {"type": "ButtonStyle"}],
      "children": [{"name": "Label", "components": [
        {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
        {"type": "Text", "fields": {"raycastTarget": false}}]}]})";
}

// A text input 400 x 60 at (x, y) with its text display "Text" (masked for a password).
inline std::string FieldAt(const std::string& screen, const std::string& name, int x, int y, bool password) {
    // The text display is referred to by its full path, which is why the screen's name is needed:
    // the field Email on the screen Login points at AuthLoginPanel/Login/Email/Text. The field
    // must therefore be a direct child of that screen. For a field that isn't a password no
    // inputType is written at all.
    return R"({"name": ")" + name + R"(", "components": [
        {"type": "RectTransform", "fields": {"anchoredPosition": [)" +
           std::to_string(x) + ", " + std::to_string(y) + R"(], "sizeDelta": [400, 60]}},
        {"type": "Image"}, {"type": "InputField", "fields": {"textComponent": "AuthLoginPanel/)" +
           screen + "/" + name + R"(/Text")" + (password ? R"(, "inputType": "Password")" : "") + R"(}}],
      "children": [{"name": "Text", "components": [
        {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
        {"type": "Text", "fields": {"raycastTarget": false}}]}]})";
}

// Builds the screens as strings first and joins them under one root at the end. Components refer
// to each other by full path from AuthLoginPanel, so renaming a node means changing each path that
// runs through it.
inline std::string TestPanelLayout() {
    // The three buttons stand side by side at x -300, 0 and 300. Each is 200 wide, so 100 units
    // stay free between neighbours and a tap at the centre of one can't land on another.
    const std::string message =
        Screen("Message", R"(,
        {"type": "StatusView", "fields": {"messageText": "AuthLoginPanel/Message/Text",
         "loadingAnimation": "AuthLoginPanel/Message/Loading",
         "firstButton": "AuthLoginPanel/Message/FirstButton", "secondButton": "AuthLoginPanel/Message/SecondButton",
         "linkButton": "AuthLoginPanel/Message/LinkButton"}})",
               R"({"name": "Text", "components": [{"type": "RectTransform"}, {"type": "Text"}]},
        {"name": "Loading", "components": [{"type": "RectTransform"}]},)" +
                   ButtonAt("FirstButton", -300, -200) + "," + ButtonAt("SecondButton", 0, -200) + "," +
                   ButtonAt("LinkButton", 300, -200));
    // The rows at y 250, 170, 90 and 10 are 80 apart and 60 high, which leaves 20 units between
    // them. BackButton is written out by hand because it carries a LoginFlowBackButton component
    // that ButtonAt has no way to add.
    const std::string login = Screen(
        "Login", R"(,
        {"type": "LoginView", "fields": {"rememberMeToggle": "AuthLoginPanel/Login/RememberMe",
         "email": "AuthLoginPanel/Login/Email", "password": "AuthLoginPanel/Login/Password",
         "statusText": "AuthLoginPanel/Login/Status", "loginButton": "AuthLoginPanel/Login/LoginButton",
         "forgotPasswordButton": "AuthLoginPanel/Login/ForgotPasswordButton",
         "createProfileButton": "AuthLoginPanel/Login/CreateProfileButton",
         "questionMarkButton": "AuthLoginPanel/Login/QuestionMark", "backButton": "AuthLoginPanel/Login/BackButton"}})",
        R"({"name": "RememberMe", "components": [{"type": "RectTransform"}, {"type": "Toggle"}]},
        {"name": "Status", "components": [{"type": "RectTransform"}, {"type": "Text"}]},)" +
            FieldAt("Login", "Email", 0, 250, false) + "," + FieldAt("Login", "Password", 0, 170, true) +
            "," + ButtonAt("LoginButton", 0, 90) + "," + ButtonAt("QuestionMark", 300, 90) + "," +
            ButtonAt("CreateProfileButton", 0, 10) + "," + ButtonAt("ForgotPasswordButton", 300, 10) + "," +
            R"({"name": "BackButton", "components": [
        {"type": "RectTransform", "fields": {"anchoredPosition": [-300, 10], "sizeDelta": [200, 60]}},
        {"type": "Image"}, {"type": "Button"},
        {"type": "LoginFlowBackButton", "fields": {"button": "AuthLoginPanel/Login/BackButton"}}]})");
    // WelcomeView refers to the login, consent and thank-you screens as well as to its own
    // buttons, so those screens must be in the same layout under these names.
    const std::string welcome =
        Screen("Welcome", R"(,
        {"type": "WelcomeView", "fields": {"loginView": "AuthLoginPanel/Login",
         "loginButton": "AuthLoginPanel/Welcome/LoginButton",
         "createAccountButton": "AuthLoginPanel/Welcome/CreateAccountButton",
         "consentIntroView": "AuthLoginPanel/ConsentIntro", "consentFormView": "AuthLoginPanel/ConsentSteps",
         "thankYouView": "AuthLoginPanel/ThankYou"}})",
               ButtonAt("LoginButton", 0, 0) + "," + ButtonAt("CreateAccountButton", 0, -100));
    // The same Steps node goes into ConsentIntro, ConsentSteps and ThankYou. Its path differs by
    // the screen it sits under, so each view refers to its own copy.
    const std::string label =
        R"({"name": "Steps", "components": [{"type": "RectTransform"}, {"type": "Text"}]})";
    const std::string intro =
        Screen("ConsentIntro", R"(,
        {"type": "ConsentIntroView", "fields": {"stepsText": "AuthLoginPanel/ConsentIntro/Steps",
         "backButton": "AuthLoginPanel/ConsentIntro/BackButton", "nextButton": "AuthLoginPanel/ConsentIntro/NextButton"}})",
               label + "," + ButtonAt("BackButton", -300, -200) + "," + ButtonAt("NextButton", 300, -200));
    // The form's text scrolls in a 600 x 200 area; the boxes go in rows below it.
    const std::string steps = Screen(
        "ConsentSteps", R"(,
        {"type": "ConsentFormView", "fields": {"header": "AuthLoginPanel/ConsentSteps/Header",
         "content": "AuthLoginPanel/ConsentSteps/Scroll/Content/Text", "scrollbar": "AuthLoginPanel/ConsentSteps/Scroll",
         "checkmarkParent": "AuthLoginPanel/ConsentSteps/Checkmarks",
         "consentButton": "AuthLoginPanel/ConsentSteps/ConsentButton",
         "consentButtonText": "AuthLoginPanel/ConsentSteps/ConsentButton/Label",
         "stepsText": "AuthLoginPanel/ConsentSteps/Steps", "backButton": "AuthLoginPanel/ConsentSteps/BackButton"}})",
        label + "," + R"({"name": "Header", "components": [{"type": "RectTransform"}, {"type": "Text"}]},
        {"name": "Scroll", "components": [
          {"type": "RectTransform", "fields": {"anchoredPosition": [0, 200], "sizeDelta": [600, 200]}},
          {"type": "Image"}, {"type": "RectMask2D"},
          {"type": "ScrollRect", "fields": {"content": "AuthLoginPanel/ConsentSteps/Scroll/Content",
           "viewport": "AuthLoginPanel/ConsentSteps/Scroll", "horizontal": false, "vertical": true}}],
         "children": [{"name": "Content", "components": [{"type": "RectTransform", "fields": {
           "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "sizeDelta": [0, 200]}}],
           "children": [{"name": "Text", "components": [
             {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [-20, -20]}},
             {"type": "Text", "fields": {"fontSize": 20, "horizontalOverflow": "Wrap", "alignment": "UpperLeft",
              "raycastTarget": false}}]}]}]},
        {"name": "Checkmarks", "components": [{"type": "RectTransform", "fields": {
          "anchoredPosition": [0, 0], "sizeDelta": [600, 150]}}]},)" +
            ButtonAt("BackButton", -300, -200) + "," + ButtonAt("ConsentButton", 300, -200));
    // Title and Body are bare texts with no layout of their own; only PlayButton is given a place
    // at which a tap can be aimed.
    const std::string thankYou =
        Screen("ThankYou", R"(,
        {"type": "ThankYouView", "fields": {"stepsText": "AuthLoginPanel/ThankYou/Steps",
         "titleText": "AuthLoginPanel/ThankYou/Title", "bodyText": "AuthLoginPanel/ThankYou/Body",
         "playButton": "AuthLoginPanel/ThankYou/PlayButton"}})",
               label + "," +
                   R"({"name": "Title", "components": [{"type": "RectTransform"}, {"type": "Text"}]},
        {"name": "Body", "components": [{"type": "RectTransform"}, {"type": "Text"}]},)" +
                   ButtonAt("PlayButton", 0, -200));
    // The loader starts with alpha 0 and blocksRaycasts false; otherwise an invisible group could
    // catch taps meant for the screen beneath. In the panel it is the last child, after all the
    // screens.
    const std::string loader = R"({"name": "Loader", "components": [
        {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
        {"type": "CanvasGroup", "fields": {"alpha": 0, "blocksRaycasts": false}},
        {"type": "LoaderPanel", "fields": {"canvasGroup": "AuthLoginPanel/Loader"}}],
      "children": [{"name": "Symbol", "components": [{"type": "RectTransform"}, {"type": "Image"},
        {"type": "LoadSymbol", "fields": {"loadSymbol": "AuthLoginPanel/Loader/Symbol"}}]}]})";
    // The three consent stages (account, game and terms of service) share the one ConsentSteps
    // screen. MTurk, CreateAccount, ForgotPassword and Consent are empty screens, there so that
    // the switcher's references have something to find. The closing brackets end the children, the
    // panel, the object list and the document, in that order.
    return R"({"objects": [{"name": "AuthLoginPanel", "components": [
        {"type": "RectTransform"},
        {"type": "Canvas", "fields": {"renderMode": "ScreenSpaceOverlay", "sortingOrder": 10}},
        {"type": "CanvasGroup"},
        {"type": "Auth", "fields": {"statusView": "AuthLoginPanel/Message", "loginView": "AuthLoginPanel/Login"}},
        {"type": "ScreenSwitcher", "fields": {"loaderPanel": "AuthLoginPanel/Loader",
          "welcomePanel": "AuthLoginPanel/Welcome", "loginPanel": "AuthLoginPanel/Login",
          "statusPanel": "AuthLoginPanel/Message", "mainCanvas": "AuthLoginPanel", "mTurkPanel": "AuthLoginPanel/MTurk",
          "createAccountPanel": "AuthLoginPanel/CreateAccount", "forgotPasswordPanel": "AuthLoginPanel/ForgotPassword",
          "consentIntroPanel": "AuthLoginPanel/ConsentIntro", "consentAccountPanel": "AuthLoginPanel/ConsentSteps",
          "consentGamePanel": "AuthLoginPanel/ConsentSteps", "termsOfServicePanel": "AuthLoginPanel/ConsentSteps",
          "thankYouPanel": "AuthLoginPanel/ThankYou", "consentPanel": "AuthLoginPanel/Consent"}}],
      "children": [)" +
           welcome + "," + login + "," + message + "," + Screen("MTurk") + "," + Screen("CreateAccount") +
           "," + Screen("ForgotPassword") + "," + intro + "," + steps + "," + thankYou + "," +
           Screen("Consent") + "," + loader + "]}]}";
}

// One checkbox row, 40 high, that toggles where it is tapped.
inline std::string TestCheckmarkLayout() {
    // The row stretches across its parent and hangs from the top edge. Within the 600 x 150
    // Checkmarks area it is thus 600 x 40, and three rows (120 units) fit below each other. The
    // box starts unticked.
    return R"({"objects": [{"name": "Checkmark", "components": [
        {"type": "RectTransform", "fields": {"anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
         "sizeDelta": [0, 40]}},
        {"type": "Image"}, {"type": "Toggle", "fields": {"isOn": false}}],
      "children": [{"name": "Label", "components": [
        {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
        {"type": "Text", "fields": {"raycastTarget": false}}]}]}]})";
}

// The stand-alone consent form ("Auth/ConsentForm"): progress bar, text, boxes, decline and accept.
inline std::string TestConsentFormLayout() {
    // Differs from ButtonAt in having no ButtonStyle and a fixed y of -250; only the name and x
    // vary.
    auto button = [](const std::string& name, int x) {
        return R"({"name": ")" + name + R"(", "components": [
        {"type": "RectTransform", "fields": {"anchoredPosition": [)" +
               std::to_string(x) + R"(, -250], "sizeDelta": [200, 60]}},
        {"type": "Image"}, {"type": "Button"}],
      "children": [{"name": "Label", "components": [
        {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
        {"type": "Text", "fields": {"raycastTarget": false}}]}]})";
    };
    // Paths start at ConsentForm here, since this layout is a root of its own and not a child of
    // the sign-in panel. Measured from the centre, the placed parts keep clear of each other:
    // progress bar 310 to 330, text 100 to 300, boxes -75 to 75, buttons -280 to -220. The bar's
    // animation of 0.2 seconds is well within the 1.0 second that Settle steps.
    return R"({"objects": [{"name": "ConsentForm", "components": [
        {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
        {"type": "ConsentForm", "fields": {"header": "ConsentForm/Header",
         "content": "ConsentForm/Scroll/Content/Text", "acceptButton": "ConsentForm/AcceptButton",
         "denyButton": "ConsentForm/DenyButton", "checkmarkParent": "ConsentForm/Checkmarks"}}],
      "children": [
        {"name": "Progress", "components": [{"type": "RectTransform", "fields": {"anchoredPosition": [0, 320],
          "sizeDelta": [600, 20]}}, {"type": "ConsentProgressBar", "fields": {"animationDuration": 0.2}}],
         "children": [{"name": "Background", "components": [{"type": "RectTransform"}, {"type": "Image"}]},
           {"name": "Fill", "components": [{"type": "RectTransform"}, {"type": "Image"}]}]},
        {"name": "Header", "components": [{"type": "RectTransform"}, {"type": "Text"}]},
        {"name": "Scroll", "components": [
          {"type": "RectTransform", "fields": {"anchoredPosition": [0, 200], "sizeDelta": [600, 200]}},
          {"type": "Image"}, {"type": "RectMask2D"},
          {"type": "ScrollRect", "fields": {"content": "ConsentForm/Scroll/Content",
           "viewport": "ConsentForm/Scroll", "horizontal": false, "vertical": true}}],
         "children": [{"name": "Content", "components": [{"type": "RectTransform", "fields": {
           "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "sizeDelta": [0, 200]}}],
           "children": [{"name": "Text", "components": [
             {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [-20, -20]}},
             {"type": "Text", "fields": {"fontSize": 20, "horizontalOverflow": "Wrap", "raycastTarget": false}}]}]}]},
        {"name": "Checkmarks", "components": [{"type": "RectTransform", "fields": {
          "anchoredPosition": [0, 0], "sizeDelta": [600, 150]}}]},)" +
           button("DenyButton", -300) + "," + button("AcceptButton", 300) + "]}]}";
}

// googletest makes a new instance for each test, so the environment is built in the constructor
// and taken down in the destructor. The data members are initialised before the constructor's body
// and destroyed after the destructor's body, so the server, the transports and the world are
// usable throughout both.
class AuthPanelTest : public ::testing::Test {
public:
    // The order is files first, then the resource root, then the component registrations and the
    // network, and the static sign-in state near the end. The panel isn't opened here, so a test
    // can still change settings, scripted answers or the stored session before it calls
    // StartSignIn.
    AuthPanelTest() {
        // The random suffix gives each instance a folder of its own, as tests may run at the same
        // time in separate processes.
        root = std::filesystem::temp_directory_path() /
               ("velmora-auth-panel-" + std::to_string(std::random_device{}()));
        const auto resources = root / "resources";
        // std::ofstream doesn't create folders, so these have to exist before the layouts and the
        // settings are written.
        std::filesystem::create_directories(resources / "Orv" / "Localization");
        std::filesystem::create_directories(resources / "Auth");
        // The translation sheet and its settings are copied from the project's own resources, so
        // the tests see the texts the game shows. copy_file throws if one of them is missing,
        // which fails the test at once.
        const std::filesystem::path packaged =
            std::filesystem::path(VELMORA_SOURCE_DIR) / "resources" / "Orv";
        std::filesystem::copy_file(packaged / "localization.csv", resources / "Orv" / "localization.csv");
        std::filesystem::copy_file(packaged / "Localization" / "settings.json",
                                   resources / "Orv" / "Localization" / "settings.json");
        // Each stream is a temporary that closes at the end of its statement, so the file is
        // complete before the engine can read it.
        std::ofstream(resources / "Auth" / "AuthLoginPanel.json") << TestPanelLayout();
        std::ofstream(resources / "Auth" / "Checkmark.json") << TestCheckmarkLayout();
        std::ofstream(resources / "Auth" / "ConsentForm.json") << TestConsentFormLayout();
        engine::Resources::SetRoot(resources);
        // A data folder of its own: CTest runs this executable's tests side by side, and a shared
        // folder would let one test meet another's research outbox and its lock.
        engine::PersistentData::SetDataPath(root / "data");
        // These are the default sign-in types; a test that needs others calls WriteSettings again.
        WriteSettings({"wp", "anon"});

        engine::RenderPipeline::Install();
        engine::Picture::ResetForTests();
        engine::RenderComponents::Register();
        engine::ui::UIComponents::Register();
        Orv::LocalizationComponents::Register();
        // Cleared ahead of the registration that follows, so that entries from an earlier test in
        // this process are gone and nothing added next is dropped.
        Orv::ModuleRegistry::Clear();
        Orv::Authentication::AccountsComponents::Register();
        engine::Input::Install();
        engine::Device::SetScreen(1280, 720, 96.0f);
        engine::Application::ResetFacts();
        // A fresh store in memory keeps values saved by one test out of the next and leaves the
        // disk untouched.
        engine::KeyValueStore::SetDefaultBackend(std::make_unique<engine::MemoryKeyValueBackend>());
        Orv::Localization::Reset();

        // The game gets consent as its only transport; the recording transport sits behind it, so
        // both kinds of call enter at one point.
        engine::Http::SetTransport(consent);
        // The lookup captures this and asks the server for its address at the time of the call.
        // The destructor therefore has to reset the configuration before server is destroyed.
        // Names other than the two here give nullopt, that is, no value.
        Orv::ServiceConfiguration::Configure({},
                                             [this](const std::string& name) -> std::optional<std::string> {
                                                 if (name == "VELMORA_PLATFORM_URL") return server.BaseUrl();
                                                 if (name == "VELMORA_API_KEY")
                                                     return std::string("TestGeneralKey01");
                                                 return std::nullopt;
                                             });
        // Answers that are in place without a test scripting them: the game version is neither
        // retired nor blacklisted, and the session check reports a signed-in user.
        server.Script("/gameVersion/sunset",
                      R"({"status": "success", "retired": false, "blacklisted": false})");
        server.Script("/user/loggedIn", R"({"status": "logged_in"})");
        // The game data documents a completed sign-in starts (when the app registered them).
        for (const char* document : {"/api/42/global/json", "/api/42/user/json"})
            server.Script(document, R"({"success": true, "data": "{}"})");

        // Auth keeps these as statics, which outlive a panel, so a value left by one test would
        // steer the next one in the same process.
        Auth::isValidatingSession = false;
        Auth::wasJustLoggedOutOfGame = false;
        Auth::loginSceneID = -1;
        Auth::AnonToken.clear();
        engine::Time::setTargetFrameRate(60);
    }
    // A failed test shows what the game logged and sent: a hang otherwise leaves no trace.
    void TearDown() override {
        // googletest calls this before the destructor, so the log and the recorded requests are
        // still there. The list comes from transport and so lacks the calls that ConsentPlatform
        // answered itself.
        if (!HasFailure()) return;
        std::string trace = "the game's log:\n";
        for (const auto& line : log.lines()) trace += "  " + line.text + "\n";
        trace += "requests sent:\n";
        for (const auto& r : transport->requests) trace += "  " + r.url + "\n";
        std::fprintf(stderr, "%s", trace.c_str());
    }
    // The scene goes first, while the network and the settings its objects may still use are in
    // place. The folder is removed last, once the resource root and the data path no longer point
    // into it.
    ~AuthPanelTest() override {
        engine::SceneManager::Reset();
        engine::Http::SetTransport(nullptr);
        Orv::ModuleRegistry::Clear();
        Orv::SettingsLoader<Orv::Game::CoreSettings>::Reset();
        Orv::ServiceConfiguration::Reset();
        Orv::Localization::Reset();
        engine::Device::ResetFacts();
        engine::Application::ResetFacts();
        engine::KeyValueStore::SetDefaultBackend(nullptr);
        engine::Resources::SetRoot({});
        engine::PersistentData::SetDataPath({});
        std::filesystem::remove_all(root);
    }

    // Replaces the settings file and drops the loaded copy, so the next read sees the new types;
    // without the reset the loader could go on serving the old ones. versionId is the 42 in the
    // scripted /api/42/ paths, so a change to one has to be made in the other.
    void WriteSettings(const std::vector<std::string>& types) {
        nlohmann::json settings = {{"productionSettings",
                                    {{"title", "Velmora"},
                                     {"version", "0.1.0"},
                                     {"versionId", 42},
                                     {"gameId", 7},
                                     {"authTypes", types}}},
                                   {"logLevel", "All"}};
        std::ofstream(root / "resources" / "Orv" / "settings.json") << settings.dump();
        Orv::SettingsLoader<Orv::Game::CoreSettings>::Reset();
    }

    // Steps frames (and lets loopback answers arrive) until the task ends.
    template <class T>
    void Finish(engine::Task<T>& task) {
        // The limit is in real time, since simulated frames say nothing about how long an answer
        // over loopback takes.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!task.IsCompleted() && std::chrono::steady_clock::now() < deadline) Step();
        // ASSERT_TRUE leaves only this function: the failure is recorded but the calling test goes
        // on, so a caller that depends on the result needs a check of its own.
        ASSERT_TRUE(task.IsCompleted());
    }
    // Steps until `done` holds (answers from loopback take real time).
    void StepUntil(const std::function<bool()>& done) {
        // done is called before each step and once more after the loop, so it must be free of side
        // effects and still hold when asked again.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done() && std::chrono::steady_clock::now() < deadline) Step();
        ASSERT_TRUE(done());
    }
    // One frame of game time, then a short real sleep in which answers can arrive. At 200
    // microseconds or more a step, the 10 second limit allows at most 50,000 steps.
    void Step() {
        world.StepFrames(1);
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    // Lets the fades in flight end.
    void Settle() { world.StepSeconds(1.0); }

    // Throws instead of asserting, because the ASSERT macros need a function that returns void and
    // this one returns a reference. googletest reports the exception as a failure of the test.
    Auth& auth() {
        Auth* a = Auth::Instance();
        if (!a) throw std::runtime_error("no sign-in panel");
        return *a;
    }
    Orv::Authentication::ScreenSwitcher& switcher() { return *auth().screenSwitcher(); }
    ScreenType Shown() { return switcher().ShowedScreen(); }

    // Starts the sign-in screens as a caller of ShowLogin does and waits until they are up.
    engine::Task<void> StartSignIn() {
        // The task is handed back and not waited for: it may still be running, and a test can work
        // through the screens first and then pass it to Finish.
        engine::Task<void> shown = Auth::ShowLogin();
        Settle();
        return shown;
    }

    // Paths are written as in the layouts, for example AuthLoginPanel/Login/Email. A wrong one
    // throws with the path in the message, which is easier to trace than a null pointer used
    // later.
    static engine::SceneObject& Object(std::string_view path) {
        engine::SceneObject* o = engine::ObjectPath::FindLoaded(path);
        if (!o) throw std::runtime_error("no object " + std::string(path));
        return *o;
    }
    // The object at the path must carry the Text itself; for a button that means the path of its
    // Label.
    static std::string TextOf(std::string_view path) {
        return Object(path).GetComponent<engine::ui::Text>()->text();
    }
    static std::string MessageText() { return TextOf("AuthLoginPanel/Message/Text"); }
    // Looks only at whether the object and its parents are active. A screen that is active but
    // faded to alpha 0 still counts as visible here.
    static bool Visible(std::string_view path) { return Object(path).activeInHierarchy(); }

    // A tap at the centre of the object's rectangle, routed in the next frame, then the fades.
    void Tap(std::string_view path) {
        // Layout changes may be waiting for the next canvas update, so the update is forced before
        // the corners are read; the tap could otherwise go to an outdated place.
        engine::ui::Canvas::ForceUpdateCanvases();
        auto* rect = dynamic_cast<engine::ui::RectTransform*>(Object(path).transform());
        if (!rect) throw std::runtime_error(std::string(path) + " has no rectangle");
        // Corners 0 and 2 lie opposite each other, so their mean is the centre. For the Welcome
        // screen's LoginButton, 200 x 60 in the middle of the screen, (540, 330) and (740, 390)
        // give (640, 360).
        const auto c = rect->GetWorldCorners();
        ClickAt({(c[0].x + c[2].x) / 2.0f, (c[0].y + c[2].y) / 2.0f});
        Settle();
    }
    // A click routed in the next frame, once no loader catches the pointer there. The panel shows
    // its loader (which takes every tap) while a request is out, and requests run in the
    // background too (the consent forms load as the panel wakes): a player waits for the spinner
    // to go, and so does a test, or its tap is lost whenever the loopback answers come late.
    void ClickAt(engine::Vector2 at) {
        // The loader is looked for at the very point of the tap and again before each step, so the
        // wait ends as soon as that point is clear, even if a loader is still shown elsewhere.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (LoaderAt(at) && std::chrono::steady_clock::now() < deadline) Step();
        // Checked again because the loop also ends at the time limit. ADD_FAILURE marks the test
        // as failed and names the loader, but the click is still sent.
        if (const engine::SceneObject* loader = LoaderAt(at))
            ADD_FAILURE() << "the loader " << engine::ObjectPath::Of(*loader) << " still covers (" << at.x
                          << ", " << at.y << ")";
        engine::Input::SimulateClick(at);
        world.StepFrames(1);
    }
    // The loader that would take a tap at `at`, if one does.
    static const engine::SceneObject* LoaderAt(engine::Vector2 at) {
        // Only the front hit counts, since that is the object which would receive the tap; a
        // loader further down the list doesn't matter. With no hit there is nothing over the
        // point.
        const auto hits = engine::EventSystem::RaycastAll(at);
        if (hits.empty() || !hits.front().gameObject) return nullptr;
        // The hit can be a child, such as the loader's Symbol image, so the search goes up through
        // the parents.
        const auto* loader =
            hits.front().gameObject->GetComponentInParent<Orv::Authentication::LoaderPanel>(true);
        return loader ? loader->gameObject() : nullptr;
    }

    // Counts the requests that reached the loopback server with exactly this path. Calls that
    // ConsentPlatform answers itself don't get that far and aren't counted.
    std::size_t RequestsTo(std::string_view path) {
        std::size_t n = 0;
        for (const auto& r : server.Received()) n += r.path == path ? 1 : 0;
        return n;
    }

    // Sets the session directly, without going through the screens: Store(SignedIn()) lets a test
    // begin with a player who is already signed in.
    static void Store(Session s) { Auth::session(std::move(s)); }
    // The defaults describe a player with a token and consent given; pass false for one without
    // consent. The type wp is one of the two that the constructor writes into the settings.
    static Session SignedIn(std::string token = "valid-token", bool consented = true) {
        Session s("player@example.test", std::move(token), consented);
        s.userId = 31;
        s.authType = "wp";
        return s;
    }
    // Gives a test its expected wording by key from AuthText, so the wording of the translation
    // sheet needn't be repeated in the test.
    static std::string Text(std::string_view key) { return Orv::Authentication::AuthText::Get(key); }

    // Members are built in this order and destroyed in reverse. transport must stay above consent,
    // whose initialiser uses it, and server stays above both so that it outlives the transports
    // that send to it.
    std::filesystem::path root;
    Orv::testing::ScriptedServer server;
    // Kept as a member so that TearDown and the tests can read the requests it recorded.
    std::shared_ptr<test_support::RecordingTransport> transport =
        std::make_shared<test_support::RecordingTransport>();
    // Answers the consent calls; everything else goes on to `transport`.
    std::shared_ptr<ConsentPlatform> consent = std::make_shared<ConsentPlatform>(transport);
    // Steps the frames for Step, Settle and ClickAt. As a member it already exists when the
    // constructor's body installs the engine's parts.
    test_support::TestWorld world;
    // Declared last, so it is built after the other members and is the first to be destroyed;
    // TearDown runs before that and can still print its lines.
    test_support::LogRecorder log;
};

}  // namespace accounts_test
