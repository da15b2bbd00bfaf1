/*
 * Fills an unset button reference from its own object at Start, then holds one listener until it
 * is destroyed.
 */
#include "menus/EULogoButton.h"

#include "engine/scene/FieldVisitor.h"

void EULogoButton::Fields(engine::FieldVisitor& v) {
    Component::Fields(v);
    v.Field("thisButton", thisButton);
}

void EULogoButton::Start() {
    if (thisButton.IsEmpty()) thisButton = GetComponent<engine::ui::Button>();
    click_.Listen(thisButton.Get(), [] {});
}

void EULogoButton::OnDestroy() {
    click_.Remove();
}
