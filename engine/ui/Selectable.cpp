/*
 * Keeps interaction flags for a control, derives one state from them and tints the target graphic
 * to match. Pointer and selection events set the flags and then call UpdateVisualState, which
 * passes changes on to DoStateTransition; LateUpdate repeats the check each time it runs. Enabled
 * controls share one list, which directional navigation searches for a neighbour. OnEnable adds to
 * that list, and both OnDisable and the destructor remove from it.
 */
#include "engine/ui/Selectable.h"

#include <algorithm>

#include "engine/input/EventSystem.h"
#include "engine/scene/FieldVisitor.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {
namespace {

// A function-local static is built at first use, whatever the order in which other statics are
// initialised. It holds plain pointers and owns nothing.
std::vector<Selectable*>& All() {
    static std::vector<Selectable*> list;
    return list;
}

// Alpha is scaled too, so a multiplier of 0.5 also halves the opacity.
Color Times(Color c, float m) {
    return {c.r * m, c.g * m, c.b * m, c.a * m};
}

// The rectangle's centre in world space, so that the placement of the pivot does not skew
// distances; other transforms give their position.
Vector2 CentreOf(const Selectable& s) {
    if (auto* rt = dynamic_cast<const RectTransform*>(s.transform())) {
        RectF r = rt->rect();
        return rt->TransformPoint(r.center()).xy();
    }
    return s.transform()->position().xy();
}

}  // namespace

void ColorBlock::Fields(FieldVisitor& v) {
    v.Field("normalColor", normalColor);
    v.Field("highlightedColor", highlightedColor);
    v.Field("pressedColor", pressedColor);
    v.Field("selectedColor", selectedColor);
    v.Field("disabledColor", disabledColor);
    v.Field("colorMultiplier", colorMultiplier);
    v.Field("fadeDuration", fadeDuration);
}

void Navigation::Fields(FieldVisitor& v) {
    v.Field("mode", mode);
    v.Field("selectOnUp", selectOnUp);
    v.Field("selectOnDown", selectOnDown);
    v.Field("selectOnLeft", selectOnLeft);
    v.Field("selectOnRight", selectOnRight);
}

Selectable::~Selectable() {
    // Covers destruction while still registered, which would leave a dangling pointer in the list.
    if (registered_) std::erase(All(), this);
}

const std::vector<Selectable*>& Selectable::allSelectables() {
    return All();
}

void Selectable::Awake() {
    RequireRectTransform(*this);
    // A graphic that was already assigned is kept.
    if (targetGraphic.IsEmpty()) targetGraphic = GetComponent<Graphic>();
}

void Selectable::OnEnable() {
    if (!registered_) All().push_back(this);
    registered_ = true;
    // OnDisable cleared the flag, so an object that is still selected has to pick it up again
    // here.
    if (EventSystem::currentSelectedGameObject() == gameObject()) hasSelection_ = true;
    // Instant also skips the comparison with shownState_, which is needed because OnDisable reset
    // the tint without updating that field.
    UpdateVisualState(true);
}

void Selectable::OnDisable() {
    if (registered_) std::erase(All(), this);
    registered_ = false;
    // Clears the press and hover, so that the control does not come back looking pressed when
    // enabled again.
    pointerInside_ = pointerDown_ = false;
    hasSelection_ = false;
    // The graphic may stay visible without its control: back to its own colour.
    if (Graphic* g = targetGraphic.Get()) g->CrossFadeColor(Color::white(), 0.0f, true, true);
}

void Selectable::LateUpdate() {
    // IsInteractable also depends on canvas groups, and nothing in this class is called when one
    // of them changes, so the state is polled.
    UpdateVisualState(false);
}

void Selectable::SetInteractable(bool interactable) {
    if (interactable_ == interactable) return;
    interactable_ = interactable;
    // The flag is already false here, so handlers run by the deselection see the control as
    // disabled.
    if (!interactable && EventSystem::currentSelectedGameObject() == gameObject())
        EventSystem::SetSelectedGameObject(nullptr);
    if (isActiveAndEnabled()) UpdateVisualState(false);
}

bool Selectable::IsInteractable() const {
    return interactable_ && CanvasGroup::AllowsInteraction(*gameObject());
}

// The order of the tests is the priority: a selected control being held shows Pressed, and
// Selected again after release, even with the pointer over it.
SelectionState Selectable::currentSelectionState() const {
    if (!IsInteractable()) return SelectionState::Disabled;
    if (pointerDown_) return SelectionState::Pressed;
    if (hasSelection_) return SelectionState::Selected;
    if (pointerInside_) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

void Selectable::UpdateVisualState(bool instant) {
    SelectionState state = currentSelectionState();
    // Without this, LateUpdate would restart the fade every time.
    if (!instant && state == shownState_) return;
    shownState_ = state;
    DoStateTransition(state, instant);
}

void Selectable::DoStateTransition(SelectionState state, bool instant) {
    if (transition != Transition::ColorTint) return;
    Graphic* g = targetGraphic.Get();
    if (!g) return;
    Color c = colors.normalColor;
    switch (state) {
        case SelectionState::Normal:
            c = colors.normalColor;
            break;
        case SelectionState::Highlighted:
            c = colors.highlightedColor;
            break;
        case SelectionState::Pressed:
            c = colors.pressedColor;
            break;
        case SelectionState::Selected:
            c = colors.selectedColor;
            break;
        case SelectionState::Disabled:
            c = colors.disabledColor;
            break;
    }
    g->CrossFadeColor(Times(c, colors.colorMultiplier), instant ? 0.0f : colors.fadeDuration, true, true);
}

void Selectable::Select() {
    // A request made from within a selection change is dropped rather than nested.
    if (EventSystem::alreadySelecting()) return;
    EventSystem::SetSelectedGameObject(gameObject());
}

void Selectable::OnPointerDown(PointerEventData& e) {
    if (e.button != PointerEventData::InputButton::Left) return;
    if (IsInteractable() && navigation.mode != NavigationMode::None) Select();
    // Set even when not interactable; Disabled outranks it, but the control shows Pressed if it
    // becomes interactable while held.
    pointerDown_ = true;
    UpdateVisualState(false);
}

void Selectable::OnPointerUp(PointerEventData& e) {
    if (e.button != PointerEventData::InputButton::Left) return;
    pointerDown_ = false;
    UpdateVisualState(false);
}

void Selectable::OnPointerEnter(PointerEventData&) {
    pointerInside_ = true;
    UpdateVisualState(false);
}

void Selectable::OnPointerExit(PointerEventData&) {
    pointerInside_ = false;
    UpdateVisualState(false);
}

void Selectable::OnSelect(BaseEventData&) {
    hasSelection_ = true;
    UpdateVisualState(false);
}

void Selectable::OnDeselect(BaseEventData&) {
    hasSelection_ = false;
    UpdateVisualState(false);
}

Selectable* Selectable::FindSelectable(Vector2 dir) const {
    // Unit length makes the dot product below a distance along the direction.
    dir = dir.normalized();
    Vector2 from = CentreOf(*this);
    Selectable* best = nullptr;
    float bestScore = 0.0f;
    for (Selectable* s : All()) {
        if (s == this || !s->IsInteractable() || s->navigation.mode == NavigationMode::None) continue;
        if (!s->gameObject()->activeInHierarchy()) continue;
        Vector2 d = CentreOf(*s) - from;
        float along = Vector2::Dot(dir, d);
        // Drops what is beside or behind, and also a control with the same centre, whose zero
        // distance would otherwise be a divisor.
        if (along <= 0.0f) continue;
        // Favours what is straight ahead and near: cos(angle) / distance.
        float score = along / d.sqrMagnitude();
        // Looking up, a centre at (0, 10) scores 10 / 100 = 0.1 and one at (10, 10) scores 10 /
        // 200 = 0.05, so the first wins. On a tie the control enabled earlier stays.
        if (score > bestScore) {
            bestScore = score;
            best = s;
        }
    }
    return best;
}

Selectable* Selectable::FindSelectableOnUp() const {
    // An explicit link is returned as it is, without the checks of FindSelectable, and an empty
    // one does not fall back to the search. None and Horizontal have no upward neighbour.
    if (navigation.mode == NavigationMode::Explicit) return navigation.selectOnUp.Get();
    if (navigation.mode == NavigationMode::Vertical || navigation.mode == NavigationMode::Automatic)
        return FindSelectable({0.0f, 1.0f});
    return nullptr;
}

// The direction is in world space, so a rotated control still searches straight down.
Selectable* Selectable::FindSelectableOnDown() const {
    if (navigation.mode == NavigationMode::Explicit) return navigation.selectOnDown.Get();
    if (navigation.mode == NavigationMode::Vertical || navigation.mode == NavigationMode::Automatic)
        return FindSelectable({0.0f, -1.0f});
    return nullptr;
}

// Same scheme as up and down, with Horizontal in place of Vertical.
Selectable* Selectable::FindSelectableOnLeft() const {
    if (navigation.mode == NavigationMode::Explicit) return navigation.selectOnLeft.Get();
    if (navigation.mode == NavigationMode::Horizontal || navigation.mode == NavigationMode::Automatic)
        return FindSelectable({-1.0f, 0.0f});
    return nullptr;
}

Selectable* Selectable::FindSelectableOnRight() const {
    if (navigation.mode == NavigationMode::Explicit) return navigation.selectOnRight.Get();
    if (navigation.mode == NavigationMode::Horizontal || navigation.mode == NavigationMode::Automatic)
        return FindSelectable({1.0f, 0.0f});
    return nullptr;
}

void Selectable::Fields(FieldVisitor& v) {
    Component::Fields(v);
    // Written directly, without the deselection done by SetInteractable; a change in state shows
    // at the next LateUpdate.
    v.Field("interactable", interactable_);
    v.Field("transition", transition);
    v.Field("colors", colors);
    v.Field("targetGraphic", targetGraphic);
    v.Field("navigation", navigation);
}

}  // namespace engine::ui
