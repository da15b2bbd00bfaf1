#pragma once
// The browser's paste hook on a text field of the sign-in panel. The input field reads pasted
// text itself (engine/ui InputField); this hook only inserts empty text at the caret, which keeps
// the field's text and caret as they are.
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/InputField.h"

namespace Orv::Authentication {

class WebGLPasteField : public engine::Component {
public:
    engine::Ref<engine::ui::InputField> field;

    void OnPaste();

    void Fields(engine::FieldVisitor& visitor) override;
};

}  // namespace Orv::Authentication
