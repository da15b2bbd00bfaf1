/*
 * Moves the selection with Tab and Shift+Tab. Each enabled manager looks at the same key press in
 * its own Update, and they settle among themselves who acts through a shared list and a shared
 * frame number. The one that acts builds its tab order afresh, selects the next control and shows
 * the focus ring.
 */
#include "engine/ui/FocusManager.h"

#include <algorithm>
#include <cmath>

#include "engine/async/Time.h"
#include "engine/input/EventSystem.h"
#include "engine/input/Input.h"
#include "engine/scene/FieldVisitor.h"
#include "engine/ui/FocusRing.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace engine::ui {
namespace {

std::vector<FocusManager*>& Managers() {
    static std::vector<FocusManager*> managers;
    return managers;
}

// Frame in which a manager last moved the focus. Without it, a manager updated later could see the
// new selection as its own and move it again for the same key press.
long& HandledFrame() {
    static long frame = -1;
    return frame;
}

// Accepts null, so references in `order` that resolve to nothing are simply left out.
bool Usable(const Selectable* s) {
    return s && s->isActiveAndEnabled() && s->IsInteractable() && s->navigation.mode != NavigationMode::None;
}

Vector2 Centre(const Selectable& s) {
    if (auto* rt = dynamic_cast<const RectTransform*>(s.transform()))
        return rt->TransformPoint(rt->rect().center()).xy();
    return s.transform()->position().xy();
}

}  // namespace

FocusManager::~FocusManager() {
    std::erase(Managers(), this);
}

void FocusManager::OnEnable() {
    if (std::find(Managers().begin(), Managers().end(), this) == Managers().end()) Managers().push_back(this);
}

void FocusManager::OnDisable() {
    std::erase(Managers(), this);
}

std::vector<Selectable*> FocusManager::TabOrder() const {
    std::vector<Selectable*> out;
    // An explicit order replaces the search completely: its entries need not lie below this
    // object, and they are not sorted.
    if (!order.empty()) {
        for (const auto& ref : order)
            if (Usable(ref.Get())) out.push_back(ref.Get());
        return out;
    }
    for (Selectable* s : Selectable::allSelectables())
        if (Usable(s) && s->transform()->IsChildOf(transform())) out.push_back(s);
    // Reading order; centres less than a pixel apart in height count as one row.
    std::stable_sort(out.begin(), out.end(), [](const Selectable* a, const Selectable* b) {
        Vector2 pa = Centre(*a), pb = Centre(*b);
        // The larger y comes first, as y grows upwards.
        if (std::fabs(pa.y - pb.y) > 1.0f) return pa.y > pb.y;
        return pa.x < pb.x;
    });
    return out;
}

bool FocusManager::MoveFocus(bool backwards) {
    auto list = TabOrder();
    if (list.empty()) return false;
    SceneObject* selected = EventSystem::currentSelectedGameObject();
    int n = static_cast<int>(list.size());
    int at = -1;
    for (int i = 0; i < n; ++i)
        if (list[static_cast<std::size_t>(i)]->gameObject() == selected) at = i;
    // A selection outside the list leaves `at` at -1, so the walk enters at the first control, or
    // at the last when going backwards.
    int next = at < 0 ? (backwards ? n - 1 : 0) : at + (backwards ? -1 : 1);
    if (next < 0 || next >= n) {
        if (!wrapAround) return false;
        // Adding n keeps the remainder from going negative: of 3 controls, -1 becomes 2 and 3
        // becomes 0.
        next = (next + n) % n;
    }
    list[static_cast<std::size_t>(next)]->Select();
    FocusRing::Show();
    return true;
}

void FocusManager::Update() {
    // Shift as it was when Tab went down (both may be released again within the frame).
    const InputEvent* tab = nullptr;
    for (const InputEvent& e : Input::frameEvents()) {
        // Runs before any return below, so a press hides the ring whichever manager takes the key.
        if (e.type == InputEventType::PointerDown || e.type == InputEventType::TouchDown) FocusRing::Hide();
        if (!tab && e.type == InputEventType::KeyDown && e.key == "Tab") tab = &e;
    }
    if (!tab || HandledFrame() == Time::frameCount()) return;
    // An active modal manager with something to select keeps the key from the non-modal ones. It
    // returns even if the focus could not move, so at the end of a list without wrap-around the
    // selection stays inside.
    if (!modal) {
        for (FocusManager* m : Managers())
            if (m != this && m->modal && m->isActiveAndEnabled() && !m->TabOrder().empty()) return;
    } else if (!TabOrder().empty()) {
        if (MoveFocus(tab->shift)) HandledFrame() = Time::frameCount();
        return;
    }
    auto lists = [](const FocusManager& m, const SceneObject* object) {
        auto list = m.TabOrder();
        return std::any_of(list.begin(), list.end(),
                           [&](Selectable* s) { return s->gameObject() == object; });
    };
    SceneObject* selected = EventSystem::currentSelectedGameObject();
    // A selection no manager walks any more (a control that closed with its panel) counts as none.
    if (selected && std::none_of(Managers().begin(), Managers().end(), [&](FocusManager* m) {
            return m->isActiveAndEnabled() && lists(*m, selected);
        }))
        selected = nullptr;
    if (selected) {
        // Only a manager whose own list holds the selected object goes on.
        if (!lists(*this, selected)) return;
    } else {
        // With nothing selected, the first manager with anything to select takes the key.
        for (FocusManager* m : Managers()) {
            if (m == this) break;
            if (m->isActiveAndEnabled() && !m->TabOrder().empty()) return;
        }
    }
    if (MoveFocus(tab->shift)) HandledFrame() = Time::frameCount();
}

void FocusManager::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v.Field("order", order);
    v.Field("wrapAround", wrapAround);
    v.Field("modal", modal);
}

}  // namespace engine::ui
