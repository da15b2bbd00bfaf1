/*
 * An editable text field that turns key, text and pointer events into edits and shows them through
 * a Text component. chars_ holds the content as code points, which caret positions index, and
 * text_ is its UTF-8 copy. Inserted text passes Filter, and user edits end in Replace, which sets
 * the caret, refreshes the label and reports the change. anchor_ and focus_ are the fixed and
 * moving ends of the selection, equal when there is only a caret. ActivateInputField starts an
 * edit and saves original_ for Escape; DeactivateInputField ends it.
 */
#include "engine/ui/InputField.h"

#include <algorithm>
#include <cmath>

#include "engine/async/Time.h"
#include "engine/input/EventSystem.h"
#include "engine/input/Input.h"
#include "engine/render/Picture.h"
#include "engine/scene/FieldVisitor.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIBuilder.h"
#include "engine/ui/Utf8.h"

namespace engine::ui {
namespace {

bool IsAsciiLetter(char32_t c) {
    return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z');
}
bool IsDigit(char32_t c) {
    return c >= U'0' && c <= U'9';
}
bool IsLetter(char32_t c) {
    // Everything from 0xC0 up counts as a letter. That takes in accented Latin and other scripts,
    // but also signs such as U+00D7.
    return IsAsciiLetter(c) || c >= 0xC0;
}
bool IsWordChar(char32_t c) {
    return IsLetter(c) || IsDigit(c) || c == U'_';
}

// The at sign is left out because Filter admits it separately, and only once.
constexpr std::u32string_view kEmailSymbols = U"!#$%&'*+-/=?^_`{|}~.";

// Where the caret sits: x, the line's top and height, in the text's local units.
struct CaretPlace {
    float x = 0.0f;
    float top = 0.0f;
    float height = 0.0f;
};

CaretPlace PlaceOf(const Text& text, int position) {
    const TextLayout& l = text.layout();
    CaretPlace p;
    const RectTransform* rt = text.rectTransform();
    RectF r = rt ? rt->rect() : RectF{};
    // Relies on the alignment values running in rows of three: left, centre, right.
    int column = static_cast<int>(text.alignment) % 3;
    // This place stands when the text is empty; otherwise the character data below replaces x.
    p.x = (column == 0 ? r.x : column == 1 ? r.center().x : r.xMax()) + text.layoutOffset().x;
    p.top = r.yMax();
    p.height = static_cast<float>(text.fontSize) * 1.17f;
    int count = l.characterCount();
    position = std::clamp(position, 0, count);
    // The lines are in text order, so the last one that starts at or before the position holds it.
    std::size_t line = 0;
    for (std::size_t i = 0; i < l.lines.size(); ++i)
        if (l.lines[i].startCharIdx <= position) line = i;
    if (!l.lines.empty()) {
        p.top = l.lines[line].topY;
        p.height = l.lines[line].height;
    }
    if (position < count) {
        p.x = l.characters[static_cast<std::size_t>(position)].cursorPos.x;
        // A caret just after a line break stands at the start of the next line.
    } else if (count > 0) {
        const UICharInfo& last = l.characters.back();
        p.x = last.cursorPos.x + last.charWidth;
        if (!l.visibleText.empty() && l.visibleText.back() == U'\n' && l.lines.size() > line + 1) {
            p.top = l.lines.back().topY;
            p.height = l.lines.back().height;
        }
    }
    return p;
}

}  // namespace

// --- caret -----------------------------------------------------------------------------------

InputFieldCaret::InputFieldCaret() {
    // Lets pointer events pass to what lies beneath the caret.
    raycastTarget = false;
}

void InputFieldCaret::Populate(UIDrawContext& context) {
    InputField* f = field.Get();
    Text* text = f ? f->textComponent.Get() : nullptr;
    if (!f || !text || !f->isFocused()) return;
    Picture white = Picture::White();
    // The boxes are measured in the text's local units, so the text's transform is used, not the
    // caret's own.
    Affine2D toScreen = context.worldToScreen * text->localToWorld();
    auto box = [&](float x0, float y0, float x1, float y1, Color c) {
        // Also keeps the divisions for the pivot from having a zero divisor.
        if (x1 <= x0 || y1 <= y0) return;
        DrawCommand cmd = MakeCommand(DrawKind::Sprite, context);
        cmd.SetPicture(white);
        cmd.transform = toScreen;
        cmd.size = {x1 - x0, y1 - y0};
        // Sets the box at x0, y0 relative to the text's origin: from 10 to 30 the pivot is -0.5.
        cmd.pivot = {-x0 / (x1 - x0), -y0 / (y1 - y0)};
        c.a *= context.alpha;
        cmd.color = c;
        context.out->Add(std::move(cmd));
    };
    int a = std::min(f->anchor_, f->focus_), b = std::max(f->anchor_, f->focus_);
    if (a != b) {
        // One box per line the selection crosses.
        int k = a;
        while (k < b) {
            CaretPlace start = PlaceOf(*text, k);
            int end = k;
            while (end < b && std::fabs(PlaceOf(*text, end + 1).top - start.top) < 1e-3f) ++end;
            // The next position is already on another line, so one step is forced; otherwise the
            // loop would never end. Selecting positions 1 to 4 of "ab", a break and "cd" gives
            // three boxes: the b, a mark 4 units wide for the break, and the c.
            if (end == k) ++end;
            CaretPlace stop = PlaceOf(*text, end);
            float x1 = std::fabs(stop.top - start.top) < 1e-3f ? stop.x : start.x + 4.0f;
            box(start.x, start.top - start.height, x1, start.top, f->selectionColor);
            k = end;
        }
        return;
    }
    if (!f->caretVisible()) return;
    CaretPlace p = PlaceOf(*text, f->focus_);
    float w = std::max(f->caretWidth, 0.5f);
    box(p.x - w * 0.5f, p.top - p.height, p.x + w * 0.5f, p.top, f->caretColor);
}

// --- field -----------------------------------------------------------------------------------

bool InputField::isPassword() const {
    return inputType == InputType::Password || contentType == ContentType::Password ||
           contentType == ContentType::Pin;
}

std::string InputField::displayedText() const {
    if (!isPassword()) return text_;
    // One mark for each code point, so caret positions in chars_ also fit the layout of the masked
    // text.
    return Utf8::Encode(std::u32string(chars_.size(), asteriskChar));
}

std::u32string InputField::Filter(std::u32string_view typed, std::size_t at,
                                  const std::u32string& current) const {
    // A working copy that grows with each accepted character, so the limit and the single-use
    // checks also see what came earlier in the same input. Typing "1.2.3" into an empty decimal
    // field gives "1.23".
    std::u32string text = current;
    std::u32string accepted;
    for (char32_t c : typed) {
        // Stops at the limit but keeps what fitted: with a limit of 3 and "ab" present, typing
        // "cd" adds only the c. Zero or less means no limit.
        if (characterLimit > 0 && text.size() >= static_cast<std::size_t>(characterLimit)) break;
        bool newline = c == U'\n';
        // Drops control characters, tab and carriage return among them. A newline goes on to the
        // next test.
        if ((c < 0x20 && !newline) || c == 0x7F) continue;
        if (newline && lineType != LineType::MultiLineNewline) continue;
        // Where this character would land. A minus sign is accepted only if that is the very
        // start.
        std::size_t pos = at + accepted.size();
        bool ok = true;
        switch (contentType) {
            case ContentType::IntegerNumber:
                ok = IsDigit(c) || (c == U'-' && pos == 0 && text.find(U'-') == std::u32string::npos);
                break;
            case ContentType::DecimalNumber:
                ok = IsDigit(c) || (c == U'-' && pos == 0 && text.find(U'-') == std::u32string::npos) ||
                     (c == U'.' && text.find(U'.') == std::u32string::npos);
                break;
            case ContentType::Alphanumeric:
                ok = IsAsciiLetter(c) || IsDigit(c);
                break;
            case ContentType::Name:
                ok = IsLetter(c) || c == U' ' || c == U'\'' || c == U'-';
                break;
            case ContentType::EmailAddress:
                ok = IsAsciiLetter(c) || IsDigit(c) || kEmailSymbols.find(c) != std::u32string_view::npos ||
                     (c == U'@' && text.find(U'@') == std::u32string::npos);
                break;
            case ContentType::Pin:
                ok = IsDigit(c);
                break;
            default:
                break;
        }
        if (!ok) continue;
        text.insert(text.begin() + static_cast<std::ptrdiff_t>(pos), c);
        accepted.push_back(c);
    }
    return accepted;
}

void InputField::SetText(std::string text) {
    // Filtered as if typed into an empty field, so text set from code obeys the same content type
    // and limit.
    std::u32string filtered = Filter(Utf8::Decode(text), 0, {});
    if (filtered == chars_) return;
    int caret = static_cast<int>(filtered.size());
    Replace(std::move(filtered), caret);
}

void InputField::SetTextWithoutNotify(std::string text) {
    chars_ = Filter(Utf8::Decode(text), 0, {});
    text_ = Utf8::Encode(chars_);
    // The caret stays where it was as far as the new length allows, and any selection collapses.
    anchor_ = focus_ = std::clamp(focus_, 0, static_cast<int>(chars_.size()));
    UpdateLabel();
}

void InputField::Replace(std::u32string next, int caret) {
    // Must be compared before the move below gives the contents of `next` away.
    bool changed = next != chars_;
    chars_ = std::move(next);
    text_ = Utf8::Encode(chars_);
    anchor_ = focus_ = std::clamp(caret, 0, static_cast<int>(chars_.size()));
    // Restarts the blink, so the caret shows right after an edit.
    blinkStart_ = Time::unscaledTime();
    UpdateLabel();
    // Comes last, so that a handler finds the text, caret and label already up to date.
    if (changed) onValueChanged.Invoke(text_);
}

void InputField::UpdateLabel() {
    if (Text* t = textComponent.Get()) {
        // What the player typed is shown as typed, never read as tags.
        t->supportRichText = false;
        // A single line is left unwrapped and clipped to its rectangle, so KeepCaretVisible can
        // slide it sideways.
        if (!multiLine()) {
            t->horizontalOverflow = HorizontalWrapMode::Overflow;
            t->SetClipToRect(true);
        }
        t->SetText(displayedText());
    }
    // The placeholder shows only while the field is empty.
    if (Graphic* p = placeholder.Get()) p->SetEnabled(chars_.empty());
    KeepCaretVisible();
}

void InputField::KeepCaretVisible() {
    Text* t = textComponent.Get();
    if (!t || multiLine()) return;
    const RectTransform* rt = t->rectTransform();
    if (!rt) return;
    RectF r = rt->rect();
    Vector2 offset = t->layoutOffset();
    // Text that fits, or is not being edited, goes back to showing its start.
    if (!focused_ || t->layout().width <= r.width) {
        if (offset.x != 0.0f) t->SetLayoutOffset({0.0f, offset.y});
        return;
    }
    // Moves the text by no more than the caret needs. With the right edge at 100 and the caret at
    // 130, the offset changes by -31, which brings the caret to 99, one unit inside.
    float x = PlaceOf(*t, focus_).x;
    if (x > r.xMax())
        offset.x -= x - r.xMax() + 1.0f;
    else if (x < r.x)
        offset.x += r.x - x;
    // A positive offset would open a gap before the first character.
    offset.x = std::min(offset.x, 0.0f);
    t->SetLayoutOffset(offset);
}

void InputField::DeleteSelection() {
    int a = std::min(anchor_, focus_), b = std::max(anchor_, focus_);
    if (a == b) return;
    std::u32string next = chars_;
    next.erase(static_cast<std::size_t>(a), static_cast<std::size_t>(b - a));
    Replace(std::move(next), a);
}

void InputField::Insert(std::u32string_view typed) {
    if (readOnly || typed.empty()) return;
    // The selection goes first, so its characters no longer count towards the limit and focus_ is
    // the insertion point. Typing over a selection therefore runs Replace twice, once to delete
    // and once to insert.
    DeleteSelection();
    std::u32string accepted = Filter(typed, static_cast<std::size_t>(focus_), chars_);
    if (accepted.empty()) return;
    std::u32string next = chars_;
    next.insert(static_cast<std::size_t>(focus_), accepted);
    Replace(std::move(next), focus_ + static_cast<int>(accepted.size()));
}

void InputField::Backspace() {
    if (readOnly) return;
    if (anchor_ != focus_) return DeleteSelection();
    if (focus_ == 0) return;
    // Edits are made on a copy, because Replace compares the new text with chars_ to decide
    // whether to notify.
    std::u32string next = chars_;
    next.erase(static_cast<std::size_t>(focus_ - 1), 1);
    Replace(std::move(next), focus_ - 1);
}

void InputField::ForwardDelete() {
    if (readOnly) return;
    if (anchor_ != focus_) return DeleteSelection();
    if (focus_ >= static_cast<int>(chars_.size())) return;
    std::u32string next = chars_;
    next.erase(static_cast<std::size_t>(focus_), 1);
    Replace(std::move(next), focus_);
}

void InputField::SetCaretPosition(int position) {
    SetSelection(position, position);
}

void InputField::SetSelection(int anchor, int focus) {
    int n = static_cast<int>(chars_.size());
    // Both ends are clamped, so the rest of the code can index chars_ from them. The order is
    // free: the anchor may lie after the focus.
    anchor_ = std::clamp(anchor, 0, n);
    focus_ = std::clamp(focus, 0, n);
    blinkStart_ = Time::unscaledTime();
    KeepCaretVisible();
}

void InputField::SelectAll() {
    SetSelection(0, static_cast<int>(chars_.size()));
}

void InputField::MoveTextEnd(bool shift) {
    int n = static_cast<int>(chars_.size());
    // With shift the anchor stays and the selection grows; without it both ends meet at the end of
    // the text.
    SetSelection(shift ? anchor_ : n, n);
}

void InputField::MoveTextStart(bool shift) {
    SetSelection(shift ? anchor_ : 0, 0);
}

bool InputField::caretVisible() const {
    if (caretBlinkRate <= 0.0f) return true;
    // The rate is in blinks per second: a rate of 2 gives a period of 0.5 s, with the caret shown
    // for the first 0.25 s. Zero or less keeps it shown.
    double period = 1.0 / caretBlinkRate;
    return std::fmod(Time::unscaledTime() - blinkStart_, period) < period * 0.5;
}

void InputField::EnsureCaret() {
    // The caret object is made once, on the first activation, and reused for later edits.
    if (caret_) return;
    Text* t = textComponent.Get();
    if (!t) return;
    // A child of the text, stretched over it. Its `field` link lets Populate read the selection.
    RectTransform* rt = UIBuilder::CreateStretched("Caret", t->transform());
    auto* caret = rt->gameObject()->AddComponent<InputFieldCaret>();
    caret->field = this;
    caret_ = caret;
}

void InputField::ActivateInputField() {
    // An edit already under way is left alone, so its original_ is not overwritten.
    if (focused_ || !isActiveAndEnabled() || !textComponent.Get()) return;
    focused_ = true;
    wasCanceled_ = false;
    original_ = chars_;
    EnsureCaret();
    // Everything starts selected, so typing replaces the old text. A pointer press sets its own
    // caret afterwards.
    SelectAll();
    UpdateLabel();
}

void InputField::DeactivateInputField() {
    // Makes onEndEdit fire once for an edit, even when several paths (Return, deselection,
    // disabling) try to end it.
    if (!focused_) return;
    focused_ = false;
    dragging_ = false;
    anchor_ = focus_;
    // Runs after focused_ is cleared, so that KeepCaretVisible scrolls a single line back to its
    // start.
    UpdateLabel();
    onEndEdit.Invoke(text_);
}

void InputField::EndEdit(bool submit) {
    // onSubmit comes before onEndEdit. If its handler already ends the edit, the call below does
    // nothing.
    if (submit) onSubmit.Invoke(text_);
    DeactivateInputField();
}

// Returns true when the key ended the edit, which tells OnUpdateSelected to drop the rest of the
// frame's events.
bool InputField::HandleKey(const InputEvent& e) {
    bool ctrl = e.control || e.command;
    bool shift = e.shift;
    int n = static_cast<int>(chars_.size());
    const std::string& key = e.key;
    if (key == "Backspace") {
        Backspace();
    } else if (key == "Delete") {
        ForwardDelete();
    } else if (key == "LeftArrow" || key == "RightArrow") {
        bool left = key == "LeftArrow";
        int to = focus_;
        // A plain arrow with a selection goes to the selection's edge on that side, without
        // stepping further.
        if (!shift && anchor_ != focus_) {
            to = left ? std::min(anchor_, focus_) : std::max(anchor_, focus_);
        } else if (ctrl) {
            // A word at a time.
            if (left) {
                while (to > 0 && !IsWordChar(chars_[static_cast<std::size_t>(to - 1)])) --to;
                while (to > 0 && IsWordChar(chars_[static_cast<std::size_t>(to - 1)])) --to;
            } else {
                while (to < n && !IsWordChar(chars_[static_cast<std::size_t>(to)])) ++to;
                while (to < n && IsWordChar(chars_[static_cast<std::size_t>(to)])) ++to;
            }
        } else {
            to = std::clamp(to + (left ? -1 : 1), 0, n);
        }
        // The anchor stays only with shift, so every other move leaves a bare caret.
        SetSelection(shift ? anchor_ : to, to);
    } else if (key == "Home" || (key == "UpArrow" && !multiLine())) {
        MoveTextStart(shift);
    } else if (key == "End" || (key == "DownArrow" && !multiLine())) {
        MoveTextEnd(shift);
    } else if (key == "Return" || key == "KeypadEnter") {
        // Other line types, and a read-only field, take Return as the end of the edit.
        if (lineType == LineType::MultiLineNewline && !readOnly) {
            Insert(U"\n");
        } else {
            EndEdit(true);
            return true;
        }
    } else if (key == "Escape") {
        // Set before the text is restored, so it already holds when the handlers called from
        // Replace and DeactivateInputField run.
        wasCanceled_ = true;
        std::u32string original = original_;
        if (original != chars_) Replace(original, static_cast<int>(original.size()));
        DeactivateInputField();
        return true;
    } else if (ctrl && key == "A") {
        SelectAll();
    } else if (ctrl && (key == "C" || key == "X")) {
        // A password never leaves the field.
        if (isPassword() || anchor_ == focus_) return false;
        int a = std::min(anchor_, focus_), b = std::max(anchor_, focus_);
        Clipboard::SetText(
            Utf8::Encode(chars_.substr(static_cast<std::size_t>(a), static_cast<std::size_t>(b - a))));
        // In a read-only field a cut only copies.
        if (key == "X" && !readOnly) DeleteSelection();
    } else if (ctrl && key == "V") {
        std::u32string pasted = Utf8::Decode(Clipboard::GetText());
        // Filter would drop these characters and join the words around them. As spaces they
        // survive where the content type allows: "a", a break and "b" become "a b".
        if (!multiLine())
            std::replace_if(
                pasted.begin(), pasted.end(),
                [](char32_t c) { return c == U'\n' || c == U'\r' || c == U'\t'; }, U' ');
        Insert(pasted);
    }
    return false;
}

void InputField::OnUpdateSelected(BaseEventData& e) {
    if (!focused_) return;
    // Text and keys are handled in the order they came, so a letter typed before Backspace in the
    // same frame is there to be deleted.
    for (const InputEvent& ev : Input::frameEvents()) {
        if (ev.type == InputEventType::TextInput) {
            Insert(Utf8::Decode(ev.text));
        } else if (ev.type == InputEventType::KeyDown) {
            if (HandleKey(ev)) break;
        }
        // A handler called during the edit may have ended it.
        if (!focused_) break;
    }
    e.Use();
}

void InputField::OnSelect(BaseEventData& e) {
    Selectable::OnSelect(e);
    ActivateInputField();
}

void InputField::OnDeselect(BaseEventData& e) {
    // Ends the edit before the base class handles the deselection.
    DeactivateInputField();
    Selectable::OnDeselect(e);
}

void InputField::OnSubmit(BaseEventData&) {
    if (!focused_ && isActiveAndEnabled() && IsInteractable()) ActivateInputField();
}

int InputField::PositionAt(Vector2 screen) const {
    Text* t = textComponent.Get();
    // Without a usable place the present focus is returned, so a drag leaves the selection as it
    // is.
    if (!t || !t->rectTransform()) return focus_;
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(
            *t->rectTransform(), screen, RectTransformUtility::EventCameraFor(*t->rectTransform()), local))
        return focus_;
    const TextLayout& l = t->layout();
    if (l.lines.empty()) return 0;
    // Local y grows upwards, so the last line whose top is at or above the point is the one. A
    // point above the text falls to the first line, one below it to the last.
    std::size_t line = 0;
    for (std::size_t i = 0; i < l.lines.size(); ++i)
        if (local.y <= l.lines[i].topY) line = i;
    int start = l.lines[line].startCharIdx;
    int end = line + 1 < l.lines.size() ? l.lines[line + 1].startCharIdx : l.characterCount();
    // Before the line's own break.
    if (end > start && l.visibleText[static_cast<std::size_t>(end - 1)] == U'\n') --end;
    // The middle of a character divides before from after: for one at 10 that is 8 wide, x = 13
    // gives its own position and x = 15 the next.
    for (int k = start; k < end; ++k) {
        const UICharInfo& c = l.characters[static_cast<std::size_t>(k)];
        if (local.x < c.cursorPos.x + c.charWidth * 0.5f) return k;
    }
    return end;
}

void InputField::OnPointerDown(PointerEventData& e) {
    Selectable::OnPointerDown(e);
    if (e.button != PointerEventData::InputButton::Left) return;
    // Still selected after an edit ended with Return: a press edits again.
    if (!focused_ && IsInteractable()) ActivateInputField();
    if (!focused_) return;
    int at = PositionAt(e.position);
    // Replaces the full selection that activation makes. With shift the anchor stays, and the
    // selection runs from it to the pressed place.
    SetSelection(Input::shift() ? anchor_ : at, at);
}

void InputField::OnPointerClick(PointerEventData& e) {
    if (e.button != PointerEventData::InputButton::Left || !focused_ || e.clickCount < 2) return;
    // A double click selects the word under the pointer.
    int n = static_cast<int>(chars_.size());
    // Starts from the caret that the press has set and widens both ways. With no word character on
    // either side, a and b stay equal and only a caret results.
    int a = focus_, b = focus_;
    while (a > 0 && IsWordChar(chars_[static_cast<std::size_t>(a - 1)])) --a;
    while (b < n && IsWordChar(chars_[static_cast<std::size_t>(b)])) ++b;
    SetSelection(a, b);
}

void InputField::OnBeginDrag(PointerEventData& e) {
    dragging_ = focused_ && e.button == PointerEventData::InputButton::Left;
}

void InputField::OnDrag(PointerEventData& e) {
    if (!dragging_ || !focused_) return;
    // The anchor left by the press stays fixed while the focus follows the pointer.
    SetSelection(anchor_, PositionAt(e.position));
}

void InputField::OnEndDrag(PointerEventData&) {
    dragging_ = false;
}

void InputField::OnEnable() {
    Selectable::OnEnable();
    // Brings the label and placeholder in line with the text held when the field is enabled.
    UpdateLabel();
}

void InputField::OnDisable() {
    DeactivateInputField();
    Selectable::OnDisable();
}

void InputField::LateUpdate() {
    Selectable::LateUpdate();
    // Also ends the edit when the selection has moved on without OnDeselect reaching this field.
    if (focused_ && EventSystem::currentSelectedGameObject() != gameObject()) DeactivateInputField();
}

void InputField::Fields(FieldVisitor& v) {
    Selectable::Fields(v);
    // Held back until the end: Filter depends on the content type, line type and limit, and the
    // label on the two components, so those must be read first. It is then applied without raising
    // onValueChanged.
    std::string text = text_;
    v.Field("text", text);
    v.Field("textComponent", textComponent);
    v.Field("placeholder", placeholder);
    v.Field("contentType", contentType);
    v.Field("inputType", inputType);
    v.Field("lineType", lineType);
    v.Field("characterLimit", characterLimit);
    v.Field("readOnly", readOnly);
    std::string asterisk = Utf8::Encode(asteriskChar);
    v.Field("asteriskChar", asterisk);
    std::u32string decoded = Utf8::Decode(asterisk);
    // Only the first code point is used, and an empty string keeps the present mark.
    if (!decoded.empty()) asteriskChar = decoded.front();
    v.Field("caretBlinkRate", caretBlinkRate);
    v.Field("caretWidth", caretWidth);
    v.Field("caretColor", caretColor);
    v.Field("selectionColor", selectionColor);
    if (text != text_) SetTextWithoutNotify(text);
}

}  // namespace engine::ui
