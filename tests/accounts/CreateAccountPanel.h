/*
 * Builds the panel's layout as JSON text and drives the finished panel through simulated input.
 * The fixture's constructor swaps two plain screens for the full ones and writes the resource
 * file, which has to happen before OpenPanel starts the sign-in. Components find each other by
 * paths that begin with AuthLoginPanel, so the names in the builders, in those paths and in the
 * tests must agree. Type and Choose let frames pass between inputs so that the widgets can react.
 */
#pragma once
// The sign-in test panel with the create-account and forgot-password screens filled in, and the
// input a player gives them: taps, typing over a field, choosing in a dropdown.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "engine/input/Input.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScrollRect.h"
#include "tests/accounts/AuthPanelFixture.h"

namespace accounts_test {

// A dropdown 400 x 60 at (x, y) with its caption, carrying the localized dropdown `kind`.
inline std::string DropdownAt(const std::string& screen, const std::string& name, const std::string& kind,
                              int x, int y, const std::string& options = "") {
    // The path is needed twice: the Dropdown finds its caption through it, and the component
    // `kind` finds the Dropdown. `options` is pasted in as raw JSON, so it must be a complete
    // array; when it is empty the member is left out altogether, as for the year.
    const std::string path = "AuthLoginPanel/" + screen + "/" + name;
    return R"({"name": ")" + name + R"(", "components": [
        {"type": "RectTransform", "fields": {"anchoredPosition": [)" +
           std::to_string(x) + ", " + std::to_string(y) + R"(], "sizeDelta": [400, 60]}},
        {"type": "Image"}, {"type": "Dropdown", "fields": {"captionText": ")" +
           path + R"(/Label"}},
        {"type": ")" +
           kind + R"(", "fields": {"dropdown": ")" + path + R"(", "defaultText": "YearOfBirth")" +
           (options.empty() ? "" : R"(, "options": )" + options) + R"(}}],
      "children": [{"name": "Label", "components": [
        {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
        {"type": "Text", "fields": {"raycastTarget": false}}]}]})";
}

inline std::string CreateAccountScreen() {
    // The view finds its fields, dropdowns, texts and buttons under this prefix. Each path must
    // match a child built further down, so a child is renamed in both places or not at all.
    const std::string c = "AuthLoginPanel/CreateAccount/";
    // The first piece begins with a comma because it continues a list of components; the second
    // holds the children. The gender list starts with its placeholder, which makes no-tell choice
    // 1 and female choice 2.
    return Screen("CreateAccount",
                  R"(,
        {"type": "CreateAccountView", "fields": {"emailField": ")" +
                      c + R"(Email", "passwordField": ")" + c +
                      R"(Password",
         "reenterPasswordField": ")" +
                      c + R"(ReenterPassword", "nameField": ")" + c + R"(Name",
         "yearOfBirthDropdown": ")" +
                      c + R"(Year", "genderDropdown": ")" + c + R"(Gender",
         "stepsText": ")" +
                      c + R"(Steps", "statusText": ")" + c + R"(Status", "createButton": ")" + c +
                      R"(CreateButton",
         "backButton": ")" +
                      c + R"(BackButton"}})",
                  R"({"name": "Steps", "components": [{"type": "RectTransform"}, {"type": "Text"}]},
        {"name": "Status", "components": [{"type": "RectTransform"}, {"type": "Text"}]},)" +
                      FieldAt("CreateAccount", "Email", 0, 300, false) + "," +
                      FieldAt("CreateAccount", "Password", -220, 220, true) + "," +
                      FieldAt("CreateAccount", "ReenterPassword", 220, 220, true) + "," +
                      FieldAt("CreateAccount", "Name", 0, 140, false) + "," +
                      DropdownAt("CreateAccount", "Year", "CreateAccountYearDropdown", -220, 60) + "," +
                      DropdownAt("CreateAccount", "Gender", "CreateAccountGenderDropdown", 220, 60,
                                 R"(["gender", "no-tell", "female", "male", "other"])") +
                      "," + ButtonAt("CreateButton", 300, -280) + "," + ButtonAt("BackButton", -300, -280));
}

inline std::string ForgotPasswordScreen() {
    return Screen("ForgotPassword", R"(,
        {"type": "ForgotPasswordView", "fields": {"email": "AuthLoginPanel/ForgotPassword/Email",
         "sendButton": "AuthLoginPanel/ForgotPassword/SendButton",
         "backButton": "AuthLoginPanel/ForgotPassword/BackButton"}})",
                  FieldAt("ForgotPassword", "Email", 0, 100, false) + "," +
                      ButtonAt("SendButton", 300, -200) + "," + ButtonAt("BackButton", -300, -200));
}

// Three language toggles on the panel's root, above every screen.
inline std::string LanguageToggles() {
    // Anchored to the top right corner, so a negative x counts inwards from the right edge. The
    // toggles are 50 wide and 70 apart, which leaves a gap of 20 between them.
    auto toggle = [](const std::string& name, int x) {
        return R"({"name": ")" + name + R"(", "components": [
            {"type": "RectTransform", "fields": {"anchorMin": [1, 1], "anchorMax": [1, 1],
             "anchoredPosition": [)" +
               std::to_string(x) + R"(, -30], "sizeDelta": [50, 40]}},
            {"type": "Image"}, {"type": "Toggle", "fields": {"isOn": false}}]})";
    };
    // All three toggles are off in the layout. The one for the current language is turned on when
    // the panel runs, which the language test checks.
    return R"({"name": "Languages", "components": [
        {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
        {"type": "LanguageChanger", "fields": {"enToggle": "AuthLoginPanel/Languages/EN",
         "dkToggle": "AuthLoginPanel/Languages/DA", "esToggle": "AuthLoginPanel/Languages/ES"}}],
      "children": [)" +
           toggle("EN", -200) + "," + toggle("DA", -130) + "," + toggle("ES", -60) + "]}";
}

// Throws when the text is not found. A change to the base layout then stops the test during setup,
// instead of leaving the plain screen in place and failing later on an object that is not there.
inline std::string ReplaceOnce(std::string text, const std::string& from, const std::string& to) {
    const auto at = text.find(from);
    if (at == std::string::npos) throw std::logic_error("the test panel has no " + from);
    return text.replace(at, from.size(), to);
}

class CreateAccountPanelTest : public AuthPanelTest {
public:
    CreateAccountPanelTest() {
        std::string layout = TestPanelLayout();
        // The plain screen is looked up by the text that Screen itself makes, so it must match the
        // base layout character for character.
        layout = ReplaceOnce(layout, Screen("CreateAccount"), CreateAccountScreen());
        layout =
            ReplaceOnce(layout, Screen("ForgotPassword"), ForgotPasswordScreen() + "," + LanguageToggles());
        // Opening the stream this way replaces what the file held. The stream is a temporary that
        // closes at the end of the statement, so the file is complete before a test opens the
        // panel.
        std::ofstream(root / "resources" / "Auth" / "AuthLoginPanel.json") << layout;
    }

    void OpenPanel() {
        started = StartSignIn();
        Finish(started);
        ASSERT_EQ(Shown(), ScreenType::Welcome);
    }
    // Taps the field, selects what it holds and types over it.
    void Type(std::string_view field, std::string_view text) {
        Tap(field);
        // Control is held while A is pressed, which selects everything, and let go before the
        // typing so that the text is not taken for shortcuts. The frame after it lets the
        // selection take effect.
        engine::Input::SimulateKeyDown("LeftControl");
        engine::Input::SimulateKeyPress("A");
        engine::Input::SimulateKeyUp("LeftControl");
        world.StepFrames(1);
        // Typing nothing would leave the selected text in place, so emptying a field takes a
        // Backspace.
        if (text.empty())
            engine::Input::SimulateKeyPress("Backspace");
        else
            engine::Input::SimulateText(text);
        world.StepFrames(1);
    }
    // Opens the dropdown and taps its choice `index` (0 is the first choice shown).
    void Choose(std::string_view dropdown, int index) {
        Tap(dropdown);
        auto* d = Object(dropdown).GetComponent<engine::ui::Dropdown>();
        ASSERT_TRUE(d->IsExpanded()) << dropdown;
        // Scrolled (as a wheel would) so that the choice shows: the list opens at the selected one.
        if (auto* scroll = d->list()->GetComponent<engine::ui::ScrollRect>()) {
            const auto n = d->options.size();
            // Position 1 is the top of the list and 0 the bottom. Of five choices, index 0 gives
            // 1, index 2 gives 0.5 and index 4 gives 0. A single choice would divide by zero and
            // gets 1 instead.
            scroll->SetVerticalNormalizedPosition(
                n > 1 ? 1.0f - static_cast<float>(index) / static_cast<float>(n - 1) : 1.0f);
            world.StepFrames(1);
        }
        // The colon ends the number, so choice 1 does not match "Item 10: " as well.
        const std::string prefix = "Item " + std::to_string(index) + ": ";
        for (auto* item : d->list()->GetComponentsInChildren<engine::ui::DropdownItem>(false))
            if (item->gameObject()->name().rfind(prefix, 0) == 0) {
                // Scrolling has moved the items, so their places are brought up to date before the
                // corners are read; otherwise the tap could land on another choice.
                engine::ui::Canvas::ForceUpdateCanvases();
                const auto c = dynamic_cast<engine::ui::RectTransform*>(item->transform())->GetWorldCorners();
                ClickAt({(c[0].x + c[2].x) / 2.0f, (c[0].y + c[2].y) / 2.0f});
                Settle();
                return;
            }
        FAIL() << "no choice " << index << " in " << dropdown;
    }
    static std::string CreateStatus() { return TextOf("AuthLoginPanel/CreateAccount/Status"); }

    engine::Task<void> started;
};

}  // namespace accounts_test
