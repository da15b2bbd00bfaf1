/*
 * Rebuilds an input field's text around its caret when the paste hook fires, without notifying the
 * field's listeners.
 */
#include "accounts/WebGLPasteField.h"

#include <algorithm>

#include "engine/scene/FieldVisitor.h"
#include "engine/ui/Utf8.h"

namespace Orv::Authentication {

void WebGLPasteField::Fields(engine::FieldVisitor& v) {
    Component::Fields(v);
    v.Field("field", field);
}

void WebGLPasteField::OnPaste() {
    engine::ui::InputField* input = field.Get();
    if (!input) input = GetComponent<engine::ui::InputField>();
    if (!input) return;
    const std::u32string text = engine::ui::Utf8::Decode(input->text());
    // The caret is used as an index into decoded characters, not UTF-8 bytes. Clamping keeps
    // substr from throwing: caret 9 in a 5-character text becomes 5.
    const auto caret =
        static_cast<std::size_t>(std::clamp(input->caretPosition(), 0, static_cast<int>(text.size())));
    const std::u32string pasted;
    input->SetTextWithoutNotify(
        engine::ui::Utf8::Encode(text.substr(0, caret) + pasted + text.substr(caret)));
    input->SetCaretPosition(static_cast<int>(caret + pasted.size()));
}

}  // namespace Orv::Authentication
