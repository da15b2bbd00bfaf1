/*
 * Exercises a text field from the outside: clicks focus it and place the caret, simulated keys
 * edit it, and the tests read back its text, caret, selection, events and drawn output. Most tests
 * start with Focus(), since typing goes to the focused field. Label and placeholder share one 300
 * x 40 box at (100, 100), and the expected caret and scroll positions are worked out from that box
 * and a letter width of 12.
 */
#include "engine/input/InputEvents.h"
#include "engine/ui/InputField.h"
#include "tests/engine_ui/UIFixture.h"

using namespace engine;
using namespace engine::ui;
using ui_test::UIFixture;

namespace {

class InputFieldTest : public UIFixture {
protected:
    // The clipboard outlives a single test, so it is emptied here and again in the destructor to
    // keep copied text from reaching the next one.
    InputFieldTest() {
        auto* box = ImageAt("Password", {100, 100}, {300, 40});
        field = box->gameObject()->AddComponent<InputField>();
        label = TextIn(box->transform(), "", 20);
        auto* hint = TextIn(box->transform(), "Password", 20);
        field->textComponent = label;
        field->placeholder = hint;
        Clipboard::SetBackend({}, {});
        Clipboard::SetText("");
    }
    ~InputFieldTest() override { Clipboard::SetText(""); }

    // The click also puts the caret near x = 120, so a test that wants to append to existing text
    // presses End afterwards.
    void Focus() { Click({120, 120}); }
    void Ctrl(const char* key) {
        Input::SimulateKeyDown("LeftControl");
        Input::SimulateKeyPress(key);
        Input::SimulateKeyUp("LeftControl");
        world.StepFrames(1);
    }

    InputField* field = nullptr;
    Text* label = nullptr;
};

TEST_F(InputFieldTest, APasswordIsShownMaskedAndNeverLeavesTheField) {
    field->inputType = InputType::Password;
    Focus();
    EXPECT_TRUE(field->isFocused());
    Type("s3cr");
    // In UTF-8 é takes two bytes. The mask has to count characters: six asterisks, where counting
    // bytes would give seven.
    Type("ét");
    EXPECT_EQ(field->text(), "s3crét");
    EXPECT_EQ(label->text(), "******");
    EXPECT_FALSE(field->placeholder->enabled());
    for (const DrawCommand* c : Frame().OfKind(DrawKind::Text))
        EXPECT_EQ(c->text.find("s3cr"), std::string::npos);

    // Everything is selected first, so copy and cut have something to take; the empty clipboard
    // and unchanged text then show that both were refused.
    Ctrl("A");
    Ctrl("C");
    Ctrl("X");
    EXPECT_EQ(Clipboard::GetText(), "");
    EXPECT_EQ(field->text(), "s3crét");

    // The masked field still takes pasted text.
    Clipboard::SetText("pw");
    // The selection made by Ctrl+A is still in place, which is why the paste replaces the whole
    // text and does not add to it.
    Ctrl("V");
    EXPECT_EQ(field->text(), "pw");
    EXPECT_EQ(label->text(), "**");
}

TEST_F(InputFieldTest, KeysEditAtTheCaretAndReplaceTheSelection) {
    Focus();
    Type("hello");
    // The caret goes from 5 to 3, Backspace removes the second l and leaves it at 2, and Delete
    // then removes the remaining l after it.
    Key("LeftArrow");
    Key("LeftArrow");
    Key("Backspace");
    EXPECT_EQ(field->text(), "helo");
    EXPECT_EQ(field->caretPosition(), 2);
    Key("Delete");
    EXPECT_EQ(field->text(), "heo");
    Input::SimulateKeyDown("LeftShift");
    Input::SimulateKeyPress("Home");
    Input::SimulateKeyUp("LeftShift");
    world.StepFrames(1);
    EXPECT_EQ(field->selectionAnchorPosition(), 2);
    EXPECT_EQ(field->selectionFocusPosition(), 0);
    // The selection covers "he", so the typed letter replaces both and only the o remains.
    Type("X");
    EXPECT_EQ(field->text(), "Xo");
    Key("End");
    Ctrl("A");
    Ctrl("C");
    EXPECT_EQ(Clipboard::GetText(), "Xo");
    // A single-line field turns pasted line breaks into spaces.
    Clipboard::SetText("a\nb");
    // End drops the Ctrl+A selection; without it the paste would replace "Xo".
    Key("End");
    Ctrl("V");
    EXPECT_EQ(field->text(), "Xoa b");

    struct Case {
        ContentType type;
        int limit;
        std::string typed, kept;
    };
    // Characters that do not fit are dropped one by one and the rest kept: a minus is accepted
    // only in front, and a second point or @ is left out. A limit of 0 cuts nothing, while 3 keeps
    // the first three letters.
    for (const auto& c : std::vector<Case>{{ContentType::IntegerNumber, 0, "-1a2-3", "-123"},
                                           {ContentType::DecimalNumber, 0, "3.1.4", "3.14"},
                                           {ContentType::EmailAddress, 0, "a b@c@d.e", "ab@cd.e"},
                                           {ContentType::Pin, 0, "12ab34", "1234"},
                                           {ContentType::Standard, 3, "abcdef", "abc"}}) {
        field->contentType = c.type;
        field->characterLimit = c.limit;
        field->SetText("");
        Type(c.typed.c_str());
        EXPECT_EQ(field->text(), c.kept) << c.typed;
    }
}

TEST_F(InputFieldTest, ReturnSubmitsAndEndsTheEditEscapeRestoresTheText) {
    // All three events write to one list, so the comparison checks their order as well as their
    // arguments.
    std::vector<std::string> seen;
    bool returnDown = false;
    field->onValueChanged.AddListener([&](const std::string& t) { seen.push_back("changed " + t); });
    field->onSubmit.AddListener([&](const std::string& t) { seen.push_back("submit " + t); });
    field->onEndEdit.AddListener([&](const std::string& t) {
        seen.push_back("end " + t);
        // Read inside the callback, to show that the edit ends while Return still counts as newly
        // pressed.
        returnDown = Input::GetKeyDown("Return");
    });
    Focus();
    Type("ab");
    Key("Return");
    EXPECT_EQ(seen, (std::vector<std::string>{"changed ab", "submit ab", "end ab"}));
    EXPECT_TRUE(returnDown);
    EXPECT_FALSE(field->isFocused());
    // Return ends the edit but keeps the field selected, unlike the click on empty space further
    // down, which clears the selection.
    EXPECT_EQ(EventSystem::currentSelectedGameObject(), field->gameObject());

    seen.clear();
    world.StepSeconds(0.5);  // not a double click
    Focus();
    Key("End");
    Type("cd");
    Key("Escape");
    EXPECT_EQ(field->text(), "ab");
    EXPECT_TRUE(field->wasCanceled());
    // Escape goes back to the text the edit began with. That is itself a change, so a second
    // "changed" comes before "end", and no "submit" is sent.
    EXPECT_EQ(seen, (std::vector<std::string>{"changed abcd", "changed ab", "end ab"}));

    // Clicking elsewhere ends the edit too.
    seen.clear();
    world.StepSeconds(0.5);
    Focus();
    Click({900, 450});
    EXPECT_EQ(seen, (std::vector<std::string>{"end ab"}));
    EXPECT_EQ(EventSystem::currentSelectedGameObject(), nullptr);
}

TEST_F(InputFieldTest, AClickPutsTheCaretBetweenTheNearestCharacters) {
    field->SetText("abcdef");
    Focus();
    // Size 20: 12 pixels per letter from the field's left edge at x = 100. (Clicks half a second
    // apart: quicker ones are a double click, which selects the word.)
    struct Case {
        float x;
        int caret;
    };
    // The split is at half a letter, 6 pixels: 5 past the second boundary stays at 2, 7 past it
    // goes to 3. At 399, far beyond the last letter, the caret stops at 6.
    for (auto c : std::vector<Case>{{100 + 12 * 2 + 5, 2}, {100 + 12 * 2 + 7, 3}, {399, 6}, {101, 0}}) {
        world.StepSeconds(0.5);
        Click({c.x, 120});
        EXPECT_EQ(field->caretPosition(), c.caret) << c.x;
        EXPECT_EQ(field->selectionAnchorPosition(), c.caret) << c.x;
    }
    // The caret is drawn while focused (and blinking on).
    EXPECT_TRUE(field->caretVisible());
    bool caretDrawn = false;
    // The caret is recognised by its colour alone among the drawn sprites.
    for (const DrawCommand* c : Frame().OfKind(DrawKind::Sprite))
        caretDrawn = caretDrawn || c->color == field->caretColor;
    EXPECT_TRUE(caretDrawn);
    // Same point as the last click of the loop and no half-second pause in between, so the two
    // make a double click.
    Click({101, 120});
    EXPECT_EQ(field->selectionFocusPosition(), 6);  // the double click took the word
}

TEST_F(InputFieldTest, ALongLineScrollsToKeepTheCaretInView) {
    Focus();
    Type("abcdefghijklmnopqrstuvwxyz0123456789");  // 36 × 12 = 432 > 300
    // The overhang is 432 - 300 = 132 pixels; the bound of -100 leaves room for the exact margin
    // at the caret.
    EXPECT_LT(label->layoutOffset().x, -100.0f);
    EXPECT_TRUE(label->clipToRect());
    Key("Home");
    EXPECT_EQ(label->layoutOffset().x, 0.0f);
}

}  // namespace
