/*
 * Places its own rectangle from the label's right edge on every update, so a later change of text
 * is followed.
 */
#include "accounts/RememberMeListener.h"

#include "engine/scene/FieldVisitor.h"

namespace Orv::Authentication {

void RememberMeListener::Fields(engine::FieldVisitor& v) {
    Component::Fields(v);
    v.Field("labelTransform", labelTransform);
}

void RememberMeListener::Update() {
    engine::ui::RectTransform* label = labelTransform.Get();
    auto* self = dynamic_cast<engine::ui::RectTransform*>(transform());
    if (!label || !self) return;
    // A right offset of 120 gives x = 160.
    self->SetAnchoredPosition({label->offsetMax().x + kGap, kY});
}

}  // namespace Orv::Authentication
