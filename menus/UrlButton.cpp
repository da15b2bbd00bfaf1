/*
 * Sends a press through the virtual OnPressed, so a subclass can change what it does and still
 * call OpenUrl.
 */
#include "menus/UrlButton.h"

#include "engine/platform/Application.h"
#include "engine/scene/FieldVisitor.h"

void UrlButton::Fields(engine::FieldVisitor& v) {
    Component::Fields(v);
    v.Field("url", url);
}

void UrlButton::OnPointerDown(engine::PointerEventData&) {
    if (isActiveAndEnabled()) OnPressed();
}

void UrlButton::OnPressed() {
    OpenUrl();
}

bool UrlButton::OpenUrl() {
    return engine::Application::OpenURL(url);
}
