/*
 * Turns raw mouse and touch events into enter, exit, press, click, drag and scroll events on scene
 * objects, and keeps the one selected object. HandlePointerEvent updates a Pointer record,
 * raycasts at its position and sends the results through ExecuteEvents; what a press stores there
 * decides who gets the later drag, release and click. FinishFrame then refreshes the mouse's hover
 * and sends the keyboard-driven events to the selection. Handlers run in the middle of these steps
 * and may destroy objects, so targets are kept as Ref handles and read again after calls.
 */
#include "engine/input/EventSystem.h"

#include <algorithm>
#include <array>
#include <map>
#include <unordered_set>

#include "engine/async/FrameLoop.h"
#include "engine/async/Time.h"
#include "engine/input/ExecuteEvents.h"
#include "engine/input/Input.h"
#include "engine/platform/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace engine {
namespace {

// Touch ids are clamped to 0 and up, so -1 cannot collide with a finger.
constexpr int kMouse = -1;

// One mouse or finger. The position and topmost hit are shared, while each button has its own
// press and drag data. Hover and scrolling use data[0] whichever buttons are down.
struct Pointer {
    std::array<PointerEventData, 3> data;
    std::array<bool, 3> pressed{};
    // Outlives the release, which clears pointerPress, so that the next press can be recognised as
    // a repeat on the same object.
    std::array<Ref<SceneObject>, 3> lastPress;
    Vector2 position;
    bool touch = false;
    RaycastResult top;
    bool hasTop = false;
};

struct State {
    // A map, because its references stay valid while other pointers are added; the functions below
    // hold a Pointer& while handlers run.
    std::map<int, Pointer> pointers;
    std::vector<PointerRaycaster*> raycasters;
    Physics2DRaycaster world;
    Ref<SceneObject> selected;
    bool selecting = false;
    int dragThreshold = 10;
};

State& S() {
    static State state;
    // A fresh frame loop (a new test world) starts with no pointer and no selection.
    static const int resetHook = FrameLoop::OnReset([] { EventSystem::Reset(); });
    (void)resetHook;
    return state;
}

Pointer& PointerFor(int id) {
    auto [it, added] = S().pointers.try_emplace(id);
    if (added) {
        it->second.touch = id != kMouse;
        for (std::size_t b = 0; b < 3; ++b) {
            it->second.data[b].pointerId = id;
            it->second.data[b].button = static_cast<PointerEventData::InputButton>(b);
        }
    }
    return it->second;
}

// Raycasts at the pointer's position and keeps the topmost result; answers its object.
SceneObject* Locate(Pointer& p) {
    auto hits = EventSystem::RaycastAll(p.position);
    p.hasTop = !hits.empty();
    p.top = p.hasTop ? hits.front() : RaycastResult{};
    return p.top.gameObject;
}

void SetCurrent(PointerEventData& d, const Pointer& p) {
    d.pointerCurrentRaycast = p.top.gameObject;
    d.pointerCurrentWorldPosition = p.top.worldPosition;
}

// PointerExit up the old object's parents and PointerEnter up the new one's, stopping at the
// parent they share (which the pointer never left).
void EnterExit(PointerEventData& d, SceneObject* entered) {
    // Null when the old object has been destroyed: no exits are sent then, and the new chain is
    // entered up to its root.
    SceneObject* old = d.pointerEnter.Get();
    if (old == entered) {
        // Not redundant: when both are null, this replaces a handle to a destroyed object with an
        // empty one.
        d.pointerEnter = entered;
        return;
    }
    // Moving from button A to button B in the same panel exits A and enters B; the panel is found
    // in both chains and gets neither event.
    std::unordered_set<const Transform*> newChain;
    for (Transform* t = entered ? entered->transform() : nullptr; t; t = t->parent()) newChain.insert(t);
    const Transform* common = nullptr;
    for (Transform* t = old ? old->transform() : nullptr; t; t = t->parent()) {
        if (newChain.contains(t)) {
            common = t;
            break;
        }
        ExecuteEvents::Execute(t->gameObject(), d, EventKind::PointerExit);
    }
    d.pointerEnter = entered;
    for (Transform* t = entered ? entered->transform() : nullptr; t && t != common; t = t->parent())
        ExecuteEvents::Execute(t->gameObject(), d, EventKind::PointerEnter);
}

// A press outside the selected object (and its children) clears the selection.
void DeselectIfSelectionChanged(SceneObject* current) {
    // Compares the nearest object that handles Select, so a press on a child of the selected
    // object keeps the selection. A newly pressed object is not selected here.
    SceneObject* handler = ExecuteEvents::GetEventHandler(current, EventKind::Select);
    if (handler != EventSystem::currentSelectedGameObject()) EventSystem::SetSelectedGameObject(nullptr);
}

void Press(Pointer& p, std::size_t b) {
    PointerEventData& d = p.data[b];
    d.position = p.position;
    d.delta = {};
    d.pressPosition = p.position;
    d.used = false;
    d.dragging = false;
    d.eligibleForClick = true;
    d.useDragThreshold = true;
    d.scrollDelta = {};
    SceneObject* current = Locate(p);
    SetCurrent(d, p);
    d.pointerPressWorldPosition = d.pointerCurrentWorldPosition;
    // A finger has no hover before it lands, so its enter events belong to the press. The mouse
    // gets them from Move and FinishFrame.
    if (p.touch) EnterExit(d, current);
    DeselectIfSelectionChanged(current);

    // The press goes to the nearest object handling PointerDown, else the nearest handling
    // PointerClick, else the object hit itself.
    SceneObject* downHandler = ExecuteEvents::GetEventHandler(current, EventKind::PointerDown);
    SceneObject* press =
        downHandler ? downHandler : ExecuteEvents::GetEventHandler(current, EventKind::PointerClick);
    if (!press) press = current;
    double now = Time::realtimeSinceStartup();
    // The interval runs from the previous press, not from the first: three quick presses on one
    // object count 1, 2, 3, and a late one or one on another object starts again at 1.
    d.clickCount =
        (press && press == p.lastPress[b].Get() && now - d.clickTime < EventSystem::kMultiClickInterval)
            ? d.clickCount + 1
            : 1;
    d.clickTime = now;
    p.lastPress[b] = press;
    d.pointerPress = press;
    d.rawPointerPress = current;
    d.pointerDrag = ExecuteEvents::GetEventHandler(current, EventKind::Drag);
    p.pressed[b] = true;

    // Sent after the press is recorded, so the handler sees complete data. With no declared
    // handler the object hit gets the event.
    ExecuteEvents::Execute(downHandler ? downHandler : current, d, EventKind::PointerDown);
    // Read through the handle, as the down handler may have destroyed the drag target.
    if (SceneObject* drag = d.pointerDrag.Get())
        ExecuteEvents::Execute(drag, d, EventKind::InitializePotentialDrag);
}

void Drag(Pointer& p, std::size_t b) {
    PointerEventData& d = p.data[b];
    SceneObject* drag = d.pointerDrag.Get();
    if (!drag) return;
    if (!d.dragging) {
        // Squared lengths save the root. The distance is from the press point: with a threshold of
        // 10, an offset of (6, 7) gives 85 < 100 and waits, while (6, 8) gives 100 and starts the
        // drag.
        float threshold = static_cast<float>(S().dragThreshold);
        if (d.useDragThreshold && (d.position - d.pressPosition).sqrMagnitude() < threshold * threshold)
            return;
        ExecuteEvents::Execute(drag, d, EventKind::BeginDrag);
        d.dragging = true;
    }
    // The drag takes the press over: the pressed object is released without a click.
    if (SceneObject* press = d.pointerPress.Get(); press && press != drag) {
        ExecuteEvents::Execute(press, d, EventKind::PointerUp);
        d.eligibleForClick = false;
        // Clearing the press keeps Release from sending a second PointerUp. An object that takes
        // both press and drag skips this block and can still be clicked.
        d.pointerPress = nullptr;
        d.rawPointerPress = nullptr;
    }
    // Fetched again because BeginDrag or PointerUp may have destroyed the target.
    if ((drag = d.pointerDrag.Get())) ExecuteEvents::Execute(drag, d, EventKind::Drag);
}

// The order is PointerUp, PointerClick, EndDrag, then clearing the press, then hover, so the
// handlers still see the press and drag data.
void Release(Pointer& p, std::size_t b) {
    PointerEventData& d = p.data[b];
    d.position = p.position;
    SceneObject* current = Locate(p);
    SetCurrent(d, p);
    p.pressed[b] = false;
    if (SceneObject* press = d.pointerPress.Get()) {
        ExecuteEvents::Execute(press, d, EventKind::PointerUp);
        // The click needs the release to resolve to the pressed object: pressing a button and
        // letting go over its label still climbs to the button. The last check below drops the
        // click if PointerUp destroyed or cleared the press.
        SceneObject* clickHandler = ExecuteEvents::GetEventHandler(current, EventKind::PointerClick);
        if (!clickHandler) clickHandler = current;
        if (d.eligibleForClick && press == clickHandler && d.pointerPress.Get() == press)
            ExecuteEvents::Execute(press, d, EventKind::PointerClick);
    }
    if (SceneObject* drag = d.pointerDrag.Get(); drag && d.dragging)
        ExecuteEvents::Execute(drag, d, EventKind::EndDrag);
    d.pointerPress = nullptr;
    d.rawPointerPress = nullptr;
    d.pointerDrag = nullptr;
    d.dragging = false;
    d.eligibleForClick = false;
    // A lifted finger hovers nothing; the mouse hovers what it was released over.
    EnterExit(p.data[0], p.touch ? nullptr : current);
}

// Hover is settled before dragging, so drag handlers see the current hit. Drag events come only
// from moves; a held, resting pointer sends none.
void Move(Pointer& p, Vector2 position) {
    Vector2 delta = position - p.position;
    p.position = position;
    SceneObject* current = Locate(p);
    for (std::size_t b = 0; b < 3; ++b) {
        p.data[b].position = position;
        p.data[b].delta = delta;
        SetCurrent(p.data[b], p);
    }
    if (!p.touch || p.pressed[0]) EnterExit(p.data[0], current);
    for (std::size_t b = 0; b < 3; ++b)
        if (p.pressed[b]) Drag(p, b);
}

void Scroll(Pointer& p, Vector2 delta) {
    SceneObject* current = Locate(p);
    PointerEventData& d = p.data[0];
    SetCurrent(d, p);
    d.scrollDelta = delta;
    if (SceneObject* handler = ExecuteEvents::GetEventHandler(current, EventKind::Scroll))
        ExecuteEvents::Execute(handler, d, EventKind::Scroll);
    // Cleared so that later events sharing data[0] do not carry an old scroll amount.
    d.scrollDelta = {};
}

}  // namespace

int EventSystem::pixelDragThreshold() {
    return S().dragThreshold;
}
void EventSystem::SetPixelDragThreshold(int pixels) {
    // With 0, the first move after a press starts the drag.
    S().dragThreshold = std::max(0, pixels);
}

SceneObject* EventSystem::currentSelectedGameObject() {
    return S().selected.Get();
}
bool EventSystem::alreadySelecting() {
    return S().selecting;
}

// During Deselect the old object still counts as selected; during Select the new one does. The
// flag spans both, so a handler cannot start a nested change. Selecting the current object again
// sends nothing.
void EventSystem::SetSelectedGameObject(SceneObject* selected) {
    auto& s = S();
    if (s.selecting) {
        Log::Error(
            "EventSystem: a new selection was asked for while a select or deselect ran; it was ignored");
        return;
    }
    SceneObject* old = s.selected.Get();
    if (old == selected) return;
    s.selecting = true;
    BaseEventData leaving;
    leaving.selectedObject = old;
    if (old) ExecuteEvents::Execute(old, leaving, EventKind::Deselect);
    s.selected = selected;
    BaseEventData entering;
    entering.selectedObject = selected;
    if (selected) ExecuteEvents::Execute(selected, entering, EventKind::Select);
    s.selecting = false;
}

std::vector<RaycastResult> EventSystem::RaycastAll(Vector2 screenPosition) {
    auto& s = S();
    std::vector<RaycastResult> out;
    // A copy, so the loop stays valid if a raycast adds or removes raycasters.
    auto raycasters = s.raycasters;
    for (PointerRaycaster* r : raycasters) r->Raycast(screenPosition, out);
    s.world.Raycast(screenPosition, out);
    // Stable, so hits that neither beats keep their order: raycasters as registered, the world
    // last.
    std::stable_sort(out.begin(), out.end(),
                     [](const RaycastResult& a, const RaycastResult& b) { return a.InFrontOf(b); });
    return out;
}

SceneObject* EventSystem::ObjectUnderPointer(int pointerId) {
    auto it = S().pointers.find(pointerId);
    if (it == S().pointers.end() || !it->second.hasTop) return nullptr;
    // The raw pointer may be of a destroyed object by now: go through its handle.
    return it->second.data[0].pointerCurrentRaycast.Get();
}

bool EventSystem::IsPointerOverUI(int pointerId) {
    auto it = S().pointers.find(pointerId);
    return it != S().pointers.end() && it->second.hasTop && it->second.top.ui &&
           it->second.data[0].pointerCurrentRaycast.Get() != nullptr;
}

// Null for an unknown pointer, a button outside 0 to 2, or one not held. The result points into
// the pointer's record, which for a finger is erased at TouchUp.
const PointerEventData* EventSystem::PressedPointerData(int pointerId, int button) {
    auto it = S().pointers.find(pointerId);
    if (it == S().pointers.end() || button < 0 || button > 2) return nullptr;
    auto b = static_cast<std::size_t>(button);
    return it->second.pressed[b] ? &it->second.data[b] : nullptr;
}

// Null and duplicates are ignored. Only the pointer is kept, so a raycaster must be removed before
// it is destroyed.
void EventSystem::AddRaycaster(PointerRaycaster* raycaster) {
    auto& list = S().raycasters;
    if (raycaster && std::find(list.begin(), list.end(), raycaster) == list.end()) list.push_back(raycaster);
}

void EventSystem::RemoveRaycaster(PointerRaycaster* raycaster) {
    std::erase(S().raycasters, raycaster);
}

Physics2DRaycaster& EventSystem::worldRaycaster() {
    return S().world;
}

void EventSystem::HandlePointerEvent(const InputEvent& e) {
    bool touch = e.type == InputEventType::TouchDown || e.type == InputEventType::TouchMove ||
                 e.type == InputEventType::TouchUp;
    int id = touch ? std::max(0, e.pointerId) : kMouse;
    Pointer& p = PointerFor(id);
    auto button = static_cast<std::size_t>(std::clamp(e.button, 0, 2));
    switch (e.type) {
        case InputEventType::PointerDown:
            // Moves first, so the object under the new position is entered before it is pressed.
            if (p.position != e.position) Move(p, e.position);
            if (!p.pressed[button]) Press(p, button);
            break;
        case InputEventType::TouchDown:
            // No Move here: Press raycasts and enters by itself, and a landing finger has no
            // movement to report.
            p.position = e.position;
            if (!p.pressed[0]) Press(p, 0);
            break;
        case InputEventType::PointerMove:
        case InputEventType::TouchMove:
            Move(p, e.position);
            break;
        case InputEventType::PointerUp:
            // The move to the release point gives a drag its last Drag event before EndDrag.
            if (p.position != e.position) Move(p, e.position);
            if (p.pressed[button]) Release(p, button);
            break;
        case InputEventType::TouchUp:
            if (p.position != e.position) Move(p, e.position);
            if (p.pressed[0]) Release(p, 0);
            // Ends the record p refers to, so nothing may use p after this.
            S().pointers.erase(id);
            break;
        case InputEventType::Scroll:
            Scroll(p, e.scroll);
            break;
        default:
            break;
    }
}

// An inactive selected object gets no events here but stays selected.
void EventSystem::FinishFrame() {
    auto& s = S();
    // What lies under a resting mouse changes as panels open and close.
    if (auto it = s.pointers.find(kMouse); it != s.pointers.end()) {
        Pointer& mouse = it->second;
        SceneObject* current = Locate(mouse);
        for (auto& d : mouse.data) SetCurrent(d, mouse);
        EnterExit(mouse.data[0], current);
    }
    SceneObject* selected = s.selected.Get();
    if (!selected || !selected->activeInHierarchy()) return;
    BaseEventData e;
    e.selectedObject = selected;
    ExecuteEvents::Execute(selected, e, EventKind::UpdateSelected);
    // The update handler may have changed the selection; Submit or Cancel then goes to the new
    // object. Submit wins if both keys went down in this frame.
    if (e.used || !(selected = s.selected.Get())) return;
    BaseEventData key;
    key.selectedObject = selected;
    if (Input::GetKeyDown("Return") || Input::GetKeyDown("KeypadEnter") || Input::GetKeyDown("Space"))
        ExecuteEvents::Execute(selected, key, EventKind::Submit);
    else if (Input::GetKeyDown("Escape"))
        ExecuteEvents::Execute(selected, key, EventKind::Cancel);
}

// Sends no exit or deselect events. Registered raycasters stay in the list, as removing them is up
// to whoever added them.
void EventSystem::Reset() {
    auto& s = S();
    s.pointers.clear();
    s.selected.Reset();
    s.selecting = false;
    s.dragThreshold = 10;
    s.world = Physics2DRaycaster{};
}

}  // namespace engine
