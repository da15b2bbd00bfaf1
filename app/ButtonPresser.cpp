/*
 * Works through a list of object paths, one simulated click at a time, from a callback run each
 * frame. Step asks Check whether the current button can be clicked and where its centre is, then
 * either clicks and moves on, keeps waiting, or gives up and quits the game. next_ marks the
 * current path, and a non-empty problem_ stops all further steps. Problem turns that state into a
 * message once the run is over.
 */
#include "app/ButtonPresser.h"

#include <algorithm>
#include <cmath>

#include "engine/async/FrameLoop.h"
#include "engine/input/EventSystem.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/platform/Device.h"
#include "engine/platform/Log.h"
#include "engine/scene/ObjectPath.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"

namespace velmora {

ButtonPresser::ButtonPresser(std::vector<std::string> paths, double patienceSeconds)
    : paths_(std::move(paths)), patienceSeconds_(patienceSeconds) {
    // Before Update, so that a click queued in one frame is routed in the next one's Input phase.
    callback_ = engine::FrameLoop::Add(engine::FramePhase::EarlyUpdate, [this] { Step(); });
}

// The callback captures this, so it must be removed before the object goes.
ButtonPresser::~ButtonPresser() {
    engine::FrameLoop::Remove(callback_);
}

void ButtonPresser::Step() {
    // The first frame starts the scene (layout and Start); pressing begins after it.
    if (++framesSeen_ < 2 || next_ >= paths_.size() || !problem_.empty()) return;
    float x = 0.0f, y = 0.0f;
    const std::string& path = paths_[next_];
    std::string problem = Check(path, x, y);
    // Stillness means moving at most half a pixel on each axis since the last check. The last
    // position starts at -1, and an accepted centre is never negative, so a button at (400, 300)
    // counts as moving on the first check and is clicked on the next if it stayed there.
    if (problem.empty() && (std::abs(x - lastX_) > 0.5f || std::abs(y - lastY_) > 0.5f))
        problem = "still moving";
    lastX_ = x;
    lastY_ = y;
    waitingFor_ = problem;
    if (!problem.empty()) {
        const auto now = std::chrono::steady_clock::now();
        // The clock starts at the first failed check of this press, not when the press became
        // current.
        if (waited_++ == 0) waitingSince_ = now;
        const std::chrono::duration<double> waited = now - waitingSince_;
        // Both limits must pass. At 1000 frames a second, 120 frames take 0.12 s and the 10 s
        // limit decides; at 5 a second, 10 s is 50 frames and the frame limit decides.
        if (waited_ < kPatienceFrames || waited.count() < patienceSeconds_) return;
        problem_ = Which() + " could not be pressed within " + std::to_string(kPatienceFrames) +
                   " frames: " + problem;
        engine::Log::Error("--press " + problem_);
        engine::Application::Quit();
        return;
    }
    engine::Log::Info("--press \"" + path + "\"");
    engine::Input::SimulateClick({x, y});
    ++next_;
    waited_ = 0;
    waitingFor_.clear();
    // Forgets the old centre, so the next button must also prove still, even at the same spot.
    lastX_ = lastY_ = -1.0f;
}

std::string ButtonPresser::Which() const {
    // Callers get here only while a path is still pending, so paths_ is not empty and the
    // subtraction cannot wrap.
    const std::size_t index = std::min(next_, paths_.size() - 1);
    return "\"" + paths_[index] + "\" (press " + std::to_string(index + 1) + " of " +
           std::to_string(paths_.size()) + ")";
}

std::string ButtonPresser::Problem() const {
    if (!problem_.empty()) return problem_;
    if (next_ >= paths_.size()) return "";
    if (waitingFor_.empty())
        return Which() + " was not pressed: the game ended before its first scene had started";
    return Which() + " was not pressed: the game ended while it waited for it (" + waitingFor_ + ")";
}

std::string ButtonPresser::Check(const std::string& path, float& x, float& y) const {
    engine::SceneObject* object = engine::ObjectPath::FindLoaded(path);
    if (!object) return "no such object";
    if (!object->activeInHierarchy()) return "not shown";
    // A button, or a check box (a consent form's boxes are ticked the same way).
    engine::ui::Selectable* button = object->GetComponent<engine::ui::Button>();
    if (!button) button = object->GetComponent<engine::ui::Toggle>();
    if (!button) return "not a button";
    if (!button->IsInteractable()) return "not interactable";
    auto* rect = dynamic_cast<engine::ui::RectTransform*>(object->transform());
    auto* canvas = object->GetComponentInParent<engine::ui::Canvas>();
    // The centre is used directly as a screen position below, which is why only overlay canvases
    // are accepted.
    if (!rect || !canvas || !canvas->rootCanvas()->isOverlay()) return "not on a screen canvas";
    // Corners 0 and 2 are diagonal opposites, so their midpoint is the centre.
    auto corners = rect->GetWorldCorners();
    x = (corners[0].x + corners[2].x) / 2.0f;
    y = (corners[0].y + corners[2].y) / 2.0f;
    if (x < 0.0f || y < 0.0f || x >= static_cast<float>(engine::Device::ScreenWidth()) ||
        y >= static_cast<float>(engine::Device::ScreenHeight()))
        return "off the screen";
    auto hits = engine::EventSystem::RaycastAll({x, y});
    if (hits.empty()) return "nothing catches the pointer at its centre";
    // The topmost hit may be a child such as the button's label, so its ancestors are searched for
    // the button. Anything else on top is reported as covering it.
    for (engine::Transform* t = hits.front().gameObject->transform(); t; t = t->parent())
        if (t == object->transform()) return "";
    return "hidden behind \"" + engine::ObjectPath::Of(*hits.front().gameObject) + "\"";
}

}  // namespace velmora
