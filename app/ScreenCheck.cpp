/*
 * Inspects the current screen and lists, as readable lines, placeholder pictures, overflowing
 * texts and tap targets that are too small. Each check walks the live components of one kind and
 * appends to a shared list, so the result is grouped by check. The size checks first drop whatever
 * cannot be tapped at its centre, using the same pointer query as the input system. UI controls
 * are measured from their rectangle corners, world colliders after projection through the main
 * camera.
 */
#include "app/ScreenCheck.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/input/EventSystem.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/platform/Device.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/ObjectPath.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace velmora {

namespace {

using engine::SceneObject;

// The upper edges are excluded: on a screen 800 wide, x = 799.5 is on it and x = 800 is not.
bool OnScreen(engine::Vector2 p) {
    return p.x >= 0.0f && p.y >= 0.0f && p.x < static_cast<float>(engine::Device::ScreenWidth()) &&
           p.y < static_cast<float>(engine::Device::ScreenHeight());
}

// The topmost UI object under `point` is `object` or one of its children.
bool TopmostAt(const SceneObject& object, engine::Vector2 point) {
    auto hits = engine::EventSystem::RaycastAll(point);
    if (hits.empty()) return false;
    // Climbs from the object hit towards the root, so a label or icon lying on a button counts as
    // the button itself.
    for (engine::Transform* t = hits.front().gameObject->transform(); t; t = t->parent())
        if (t == object.transform()) return true;
    return false;
}

// The pointer query answers world colliders too: only a canvas in front hides a kitchen object.
bool UnderUi(engine::Vector2 point) {
    // Only the frontmost hit matters. No hit at all means nothing covers the point, so the object
    // is still checked.
    auto hits = engine::EventSystem::RaycastAll(point);
    return !hits.empty() && hits.front().gameObject->GetComponentInParent<engine::ui::Canvas>() != nullptr;
}

// Rounds for display only; the comparisons use exact sizes, so a target of 43.6 against a minimum
// of 44 is reported although it prints as 44.
std::string Size(float w, float h) {
    return std::to_string(static_cast<int>(std::lround(w))) + "×" +
           std::to_string(static_cast<int>(std::lround(h)));
}

void CheckPictures(std::vector<std::string>& problems) {
    // One set serves both loops, so an object with two placeholder pictures is listed once. The
    // insert stands last in the condition, so only objects with a placeholder enter the set.
    std::set<const SceneObject*> seen;
    auto missing = [&](const engine::Component& c, const engine::Picture& picture) {
        if (picture && picture.isPlaceholder() && seen.insert(c.gameObject()).second)
            problems.push_back("missing picture (magenta checker): \"" +
                               engine::ObjectPath::Of(*c.gameObject()) + "\"");
    };
    for (auto* r : engine::FindObjectsByType<engine::SpriteRenderer>(false))
        if (r->enabled()) missing(*r, r->sprite);
    for (auto* i : engine::FindObjectsByType<engine::ui::Image>(false))
        if (i->enabled()) missing(*i, i->sprite);
}

// A UI object whose rectangle reaches the screen (a panel slid away is not shown).
bool Shown(const SceneObject& object) {
    auto* rect = dynamic_cast<engine::ui::RectTransform*>(object.transform());
    // An object without a UI rectangle cannot be tested this way and counts as shown.
    if (!rect) return true;
    const auto c = rect->GetWorldCorners();
    const float w = static_cast<float>(engine::Device::ScreenWidth()),
                h = static_cast<float>(engine::Device::ScreenHeight());
    // Corners 0 and 2 are opposite, and min and max make the test independent of which is the
    // lower one. A rectangle that only touches the screen's edge is not shown.
    return std::max(c[0].x, c[2].x) > 0.0f && std::min(c[0].x, c[2].x) < w &&
           std::max(c[0].y, c[2].y) > 0.0f && std::min(c[0].y, c[2].y) < h;
}

void CheckTexts(std::vector<std::string>& problems) {
    // The visibility test keeps texts on panels outside the screen out of the report. At most the
    // first 40 bytes of the text are quoted.
    for (auto* t : engine::FindObjectsByType<engine::ui::Text>(false))
        if (t->enabled() && !t->text().empty() && Shown(*t->gameObject()) && t->overflows())
            problems.push_back("text overflows its box: \"" + engine::ObjectPath::Of(*t->gameObject()) +
                               "\" (\"" + t->text().substr(0, 40) + "\")");
}

void CheckControls(std::vector<std::string>& problems, float minimum) {
    for (auto* s : engine::FindObjectsByType<engine::ui::Selectable>(false)) {
        if (!s->enabled() || !s->IsInteractable()) continue;
        auto* rect = dynamic_cast<engine::ui::RectTransform*>(s->gameObject()->transform());
        auto* canvas = s->gameObject()->GetComponentInParent<engine::ui::Canvas>();
        // The corners are used below as screen pixels without a camera, so only controls under an
        // overlay root canvas are measured.
        if (!rect || !canvas || !canvas->rootCanvas()->isOverlay()) continue;
        const auto corners = rect->GetWorldCorners();
        const engine::Vector2 centre{(corners[0].x + corners[2].x) / 2.0f,
                                     (corners[0].y + corners[2].y) / 2.0f};
        // Behind a modal panel or off the screen, a control cannot be tapped at all.
        if (!OnScreen(centre) || !TopmostAt(*s->gameObject(), centre)) continue;
        const float w = std::fabs(corners[2].x - corners[0].x), h = std::fabs(corners[2].y - corners[0].y);
        // One short side is enough: with a minimum of 88, a control of 200×60 is reported.
        if (w < minimum || h < minimum)
            problems.push_back("control smaller than the minimum: \"" +
                               engine::ObjectPath::Of(*s->gameObject()) + "\" " + Size(w, h) + " px");
    }
}

void CheckKitchenObjects(std::vector<std::string>& problems, float minimum) {
    const engine::Camera* camera = engine::Camera::main();
    // Without a main camera, world bounds cannot be turned into pixels, so nothing is reported.
    if (!camera) return;
    for (auto* c : engine::FindObjectsByType<engine::Collider2D>(false)) {
        if (!c->enabled()) continue;
        const engine::RectF b = c->bounds();
        // Two opposite corners of the bounds are projected. The size below takes absolute
        // differences, so it does not matter which ends up further left or lower.
        const engine::Vector3 a = camera->WorldToScreenPoint({b.x, b.y, 0.0f});
        const engine::Vector3 z = camera->WorldToScreenPoint({b.xMax(), b.yMax(), 0.0f});
        const engine::Vector2 centre{(a.x + z.x) / 2.0f, (a.y + z.y) / 2.0f};
        // Only the centre is tested: a collider partly under a panel is still measured at full
        // size if its middle is free.
        if (!OnScreen(centre) || UnderUi(centre)) continue;
        const float w = std::fabs(z.x - a.x), h = std::fabs(z.y - a.y);
        if (w < minimum || h < minimum)
            problems.push_back("tap target smaller than the minimum: \"" +
                               engine::ObjectPath::Of(*c->gameObject()) + "\" " + Size(w, h) + " px");
    }
}

}  // namespace

std::vector<std::string> ScreenCheck::Run(float pixelsPerCssPixel) {
    // Sizes on screen are in device pixels, so the limit is scaled to match: at 2 device pixels
    // per CSS pixel it doubles.
    const float minimum = kMinimumTargetCssPixels * pixelsPerCssPixel;
    std::vector<std::string> problems;
    CheckPictures(problems);
    CheckTexts(problems);
    CheckControls(problems, minimum);
    CheckKitchenObjects(problems, minimum);
    return problems;
}

}  // namespace velmora
