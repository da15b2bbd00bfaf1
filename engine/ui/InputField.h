#pragma once
// InputField: one line (or several) of text the player types.
//
// Selecting it (a click, Tab, Select()) starts editing; the caret shows where typing goes and a
// selection (shift with the arrows, Home/End, a drag, ctrl+A) is replaced by what is typed. Typed
// text comes from the frame's text input; Backspace, Delete, the arrows, Home and End edit; ctrl
// (or command) with A, C, X, V selects all, copies, cuts and pastes through the clipboard.
//
// Return (or keypad Enter) ends the edit of a single-line field: onSubmit, then onEndEdit, and the
// field stays selected; a multi-line field with MultiLineNewline takes Return as a line break.
// Escape ends the edit and restores the text it had when the edit began. Leaving the field
// (deselecting) ends the edit too. onEndEdit always comes with the text as it now is; Input's key
// state still shows the key that ended it.
//
// Password and Pin fields show one asterisk per character and never hand their text to the
// clipboard (copy and cut do nothing). The text component only ever holds what is shown.
//
// The placeholder shows while the text is empty.
#include <string>

#include "engine/input/InputEvents.h"
#include "engine/json/EnumNames.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine::ui {

class Text;
class InputField;

enum class ContentType {
    Standard = 0,
    Autocorrected = 1,
    IntegerNumber = 2,
    DecimalNumber = 3,
    Alphanumeric = 4,
    Name = 5,
    EmailAddress = 6,
    Password = 7,
    Pin = 8,
};
ENGINE_ENUM_NAMES(ContentType, {ContentType::Standard, "Standard"},
                  {ContentType::Autocorrected, "Autocorrected"},
                  {ContentType::IntegerNumber, "IntegerNumber"},
                  {ContentType::DecimalNumber, "DecimalNumber"}, {ContentType::Alphanumeric, "Alphanumeric"},
                  {ContentType::Name, "Name"}, {ContentType::EmailAddress, "EmailAddress"},
                  {ContentType::Password, "Password"}, {ContentType::Pin, "Pin"})

enum class InputType { Standard = 0, AutoCorrect = 1, Password = 2 };
ENGINE_ENUM_NAMES(InputType, {InputType::Standard, "Standard"}, {InputType::AutoCorrect, "AutoCorrect"},
                  {InputType::Password, "Password"})

enum class LineType { SingleLine = 0, MultiLineSubmit = 1, MultiLineNewline = 2 };
ENGINE_ENUM_NAMES(LineType, {LineType::SingleLine, "SingleLine"},
                  {LineType::MultiLineSubmit, "MultiLineSubmit"},
                  {LineType::MultiLineNewline, "MultiLineNewline"})

// Draws an input field's caret and selection over its text (made by the field when it first edits).
class InputFieldCaret : public Graphic {
public:
    Ref<InputField> field;

    InputFieldCaret();
    void Populate(UIDrawContext& context) override;
    bool IsRaycastLocationValid(Vector2) const override { return false; }
};

class InputField : public Selectable,
                   public IUpdateSelectedHandler,
                   public IPointerClickHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public ISubmitHandler {
public:
    Ref<Text> textComponent;
    Ref<Graphic> placeholder;
    ContentType contentType = ContentType::Standard;
    InputType inputType = InputType::Standard;
    LineType lineType = LineType::SingleLine;
    // 0: no limit (characters, not bytes).
    int characterLimit = 0;
    bool readOnly = false;
    char32_t asteriskChar = U'*';
    float caretBlinkRate = 0.85f;
    float caretWidth = 1.0f;
    Color caretColor = Color::FromBytes(50, 50, 50);
    Color selectionColor = Color::FromBytes(168, 206, 255, 192);

    UIEvent<const std::string&> onValueChanged;
    UIEvent<const std::string&> onEndEdit;
    UIEvent<const std::string&> onSubmit;

    InputField() = default;

    const std::string& text() const { return text_; }
    // Replaces the text (filtered by the content type and limit); tells onValueChanged if it changed.
    void SetText(std::string text);
    void SetTextWithoutNotify(std::string text);
    // What the text component shows: the text, or asterisks for a password.
    std::string displayedText() const;
    bool isPassword() const;

    bool isFocused() const { return focused_; }
    // Starts / ends editing (without changing the selected object).
    void ActivateInputField();
    void DeactivateInputField();
    // The last edit ended with Escape.
    bool wasCanceled() const { return wasCanceled_; }

    // Positions in characters, 0 .. length.
    int caretPosition() const { return focus_; }
    void SetCaretPosition(int position);
    int selectionAnchorPosition() const { return anchor_; }
    int selectionFocusPosition() const { return focus_; }
    void SetSelection(int anchor, int focus);
    void SelectAll();
    void MoveTextEnd(bool shift);
    void MoveTextStart(bool shift);
    bool caretVisible() const;

    void OnSelect(BaseEventData& eventData) override;
    void OnDeselect(BaseEventData& eventData) override;
    void OnUpdateSelected(BaseEventData& eventData) override;
    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerClick(PointerEventData& eventData) override;
    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;
    void OnSubmit(BaseEventData& eventData) override;

    void Fields(FieldVisitor& visitor) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    friend class InputFieldCaret;
    std::u32string Filter(std::u32string_view typed, std::size_t at, const std::u32string& current) const;
    void Insert(std::u32string_view typed);
    void DeleteSelection();
    void Backspace();
    void ForwardDelete();
    void Replace(std::u32string next, int caret);
    void Changed();
    void EndEdit(bool submit);
    void UpdateLabel();
    void KeepCaretVisible();
    int PositionAt(Vector2 screenPoint) const;
    bool HandleKey(const InputEvent& event);
    void EnsureCaret();
    bool multiLine() const { return lineType != LineType::SingleLine; }

    std::string text_;
    std::u32string chars_;
    std::u32string original_;
    int anchor_ = 0;
    int focus_ = 0;
    bool focused_ = false;
    bool wasCanceled_ = false;
    bool dragging_ = false;
    double blinkStart_ = 0.0;
    Ref<InputFieldCaret> caret_;
};

}  // namespace engine::ui
