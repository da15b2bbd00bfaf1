/*
 * Adds a thin image as a child of a text and refits it on every update. Start finds the text and
 * stores both references; Update reads them back, copies the colour and places the image from the
 * text's cached layout. Without a text, Start makes no image and Update returns early.
 */
#include "accounts/Underline.h"

#include <cmath>

#include "engine/scene/FieldVisitor.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIBuilder.h"

namespace Orv::Authentication {

using engine::Vector2;

void Underline::Fields(engine::FieldVisitor& v) {
    Component::Fields(v);
    v.Field("text", text);
    v.Field("line", line);
}

void Underline::Start() {
    engine::ui::Text* t = text.Get();
    if (!t) t = GetComponent<engine::ui::Text>();
    if (!t) return;
    text = t;
    const Vector2 pivot = t->rectTransform()->pivot();
    engine::ui::RectTransform* rect = engine::ui::UIBuilder::CreateAt(
        "Underline", t->transform(), pivot, Vector2{0.0f, 0.0f}, Vector2{0.0f, 0.0f});
    auto* image = rect->gameObject()->AddComponent<engine::ui::Image>();
    image->color = t->color;
    image->raycastTarget = false;
    line = image;
}

void Underline::Update() {
    engine::ui::Text* t = text.Get();
    engine::ui::Image* image = line.Get();
    if (!t || !image) return;
    image->color = t->color;
    const engine::ui::TextLayout& laidOut = t->cachedTextGenerator();
    // An empty layout has no first character or line to measure, so the image keeps its last
    // place.
    if (laidOut.characters.empty() || laidOut.lines.empty()) return;
    const engine::ui::Canvas* canvas = t->canvas();
    const float scale = canvas ? canvas->scaleFactor() : 1.0f;
    // Layout positions are multiplied by the inverse canvas scale: at scale 2, cursors at x 10 and
    // 210 give a centre of 55 and a width of 100.
    const float s = scale > 0.0f ? 1.0f / scale : 1.0f;
    const Vector2 first = laidOut.characters.front().cursorPos;
    const Vector2 last = laidOut.characters.back().cursorPos;
    const float lineHeight = laidOut.lines.front().height;
    auto* rect = static_cast<engine::ui::RectTransform*>(image->rectTransform());
    rect->SetAnchoredPosition({s * (first.x + last.x) / 2.0f, s * (first.y - lineHeight)});
    rect->SetSizeDelta({s * std::fabs(first.x - last.x), lineHeight / 10.0f});
}

}  // namespace Orv::Authentication
