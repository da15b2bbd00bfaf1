/*
 * Ties a component to its scene object and its list of running routines. Calls that need the
 * object give a neutral answer when gameObject_ is null, and changes to the enabled flag or the
 * frame lists go through SceneRuntime. The empty Fields and pointer handlers let a subclass
 * override just what it uses.
 */
#include "engine/scene/Component.h"

#include <algorithm>

#include "engine/platform/Log.h"
#include "engine/scene/SceneRuntime.h"

namespace engine {

Component::~Component() {
    for (auto& r : routines_) r.Stop();
}

Transform* Component::transform() const {
    return gameObject_ ? gameObject_->transform() : nullptr;
}

// The static empty string gives the returned reference something lasting to bind to when there is
// no object.
const std::string& Component::name() const {
    static const std::string none;
    return gameObject_ ? gameObject_->name() : none;
}

bool Component::CompareTag(std::string_view tag) const {
    return gameObject_ && gameObject_->CompareTag(tag);
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (gameObject_) SceneRuntime::Refresh(*this);
}

bool Component::IsMarkedForDestroy() const {
    return markedForDestroy_ || destroyed_ || (gameObject_ && gameObject_->IsMarkedForDestroy());
}

Routine Component::StartRoutine(std::function<Task<void>()> body) {
    if (!gameObject_ || destroyed_ || !gameObject_->activeInHierarchy()) {
        Log::Error("StartRoutine: \"" + name() + "\" (" + (type_ ? type_->name : std::string("?")) +
                   ") is inactive or destroyed; the routine was not started");
        return {};
    }
    // Finished routines are dropped here, so the list does not grow with each start.
    std::erase_if(routines_, [](const Routine& r) { return !r.IsRunning(); });
    Routine routine = Routine::Start(std::move(body));
    // A body that has already ended when Start returns needs no owner.
    if (routine.IsRunning()) routines_.push_back(routine);
    return routine;
}

void Component::StopRoutine(Routine& routine) {
    routine.Stop();
    std::erase(routines_, routine);
}

void Component::StopAllRoutines() {
    // The list is emptied before the first Stop, so code run by a stopping routine can change
    // routines_ without disturbing this loop.
    auto routines = std::move(routines_);
    routines_.clear();
    for (auto& r : routines) r.Stop();
}

void Component::Update() {
    SceneRuntime::DropUpdate(*this);
}
void Component::LateUpdate() {
    SceneRuntime::DropLateUpdate(*this);
}

void Component::Fields(FieldVisitor&) {}
void Component::OnPointerDown(PointerEventData&) {}
void Component::OnPointerUp(PointerEventData&) {}
void Component::OnPointerClick(PointerEventData&) {}
void Component::OnBeginDrag(PointerEventData&) {}
void Component::OnDrag(PointerEventData&) {}
void Component::OnEndDrag(PointerEventData&) {}

}  // namespace engine
