#include "engine/ui/ButtonThatOpensUrl.h"

#include "engine/platform/Application.h"
#include "engine/scene/FieldVisitor.h"

namespace engine::ui {

void ButtonThatOpensUrl::OnPointerDown(PointerEventData&) {
    if (!url.empty()) Application::OpenURL(url);
    if (actionAfterOpeningUrl) {
        // The action may replace itself (or this component's settings) while it runs.
        auto action = actionAfterOpeningUrl;
        action();
    }
}

void ButtonThatOpensUrl::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v.Field("url", url);
}

}  // namespace engine::ui
