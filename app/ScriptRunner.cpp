#include "app/ScriptRunner.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>

#include "app/GameStartup.h"
#include "engine/async/Awaitables.h"
#include "engine/async/FrameLoop.h"
#include "engine/async/Time.h"
#include "engine/input/EventSystem.h"
#include "engine/input/ExecuteEvents.h"
#include "engine/input/Input.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/platform/Device.h"
#include "engine/platform/Log.h"
#include "engine/render/Camera.h"
#include "engine/scene/ObjectPath.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "kitchen/food/ICutable.h"
#include "kitchen/hand/CounterTop.h"
#include "kitchen/hand/Hand.h"
#include "kitchen/hand/InteractableObject.h"
#include "kitchen/sink/Sink.h"
#include "menus/NavigationBar.h"
#include "menus/NavigationScrollRect.h"
#include "research_client/TraceUploader.h"

namespace velmora {
namespace {

using engine::SceneObject;
using engine::Task;
using engine::Vector2;
using engine::Vector3;
using Game::Scripts::V2::Hand;
using Json = nlohmann::ordered_json;

constexpr const char* kStartMenuScene = velmora::GameStartup::kStartMenuScene;
constexpr const char* kSignInScene = velmora::GameStartup::kSignInScene;
constexpr const char* kKitchenScene = velmora::GameStartup::kKitchenScene;
// Frames after a scene load or unload before the game counts as at rest (its objects start).
constexpr long kSettleFrames = 2;

// The play's turn in a frame: the end of EarlyUpdate, after Step() has counted the frame and the
// scene manager has activated what it loaded, before the game's Update.
constexpr engine::FramePhase kTurn = engine::FramePhase::EarlyUpdate;

engine::NextFrame NextTurn() {
    return engine::NextFrame(kTurn);
}

// By path when the name has a "/", else by name: the first active object of that name in the
// loaded scenes, else the first inactive one (so that "not shown" can be told from "no such").
SceneObject* FindNamed(const std::string& name) {
    // The walk over the loaded objects stops at the first active match. An inactive match is only
    // remembered, since an active object of the same name may still follow.
    if (name.find('/') != std::string::npos) return engine::ObjectPath::FindLoaded(name);
    SceneObject* active = nullptr;
    SceneObject* inactive = nullptr;
    engine::SceneManager::ForEachObject([&](SceneObject& o) {
        if (o.name() != name) return true;
        if (o.activeInHierarchy()) {
            active = &o;
            return false;
        }
        if (!inactive) inactive = &o;
        return true;
    });
    return active ? active : inactive;
}

// Climbs from the hit towards the root and compares transforms, so a hit on a child counts for its
// parent but not the other way round. A null hit gives false.
bool IsSelfOrBelow(const SceneObject* hit, const SceneObject& object) {
    for (const engine::Transform* t = hit ? hit->transform() : nullptr; t; t = t->parent())
        if (t == object.transform()) return true;
    return false;
}

// A press on `hit` reaches `object`: the object that takes the press there is `object` itself
// (a button's label counts as the button; bread lying on the plate is not the plate).
bool Reaches(const engine::RaycastResult& hit, const SceneObject& object) {
    // The press handler decides before the click handler: if something takes PointerDown here, its
    // identity is the answer and PointerClick is not consulted. Only when neither event has a
    // handler does the place in the hierarchy count.
    for (auto kind : {engine::EventKind::PointerDown, engine::EventKind::PointerClick})
        if (SceneObject* handler = engine::ExecuteEvents::GetEventHandler(hit.gameObject, kind))
            return handler == &object;
    return IsSelfOrBelow(hit.gameObject, object);
}

// The upper edges are excluded: on a screen 1280 wide, x = 1279.5 is inside and x = 1280 is not.
bool OnScreen(Vector2 p) {
    return p.x >= 0.0f && p.y >= 0.0f && p.x < static_cast<float>(engine::Device::ScreenWidth()) &&
           p.y < static_cast<float>(engine::Device::ScreenHeight());
}

std::string Behind(const engine::RaycastResult& hit) {
    return std::string(hit.ui ? "hidden behind UI \"" : "hidden behind \"") +
           engine::ObjectPath::Of(*hit.gameObject) + "\"";
}

// What a hold acts on in the kitchen: food (cutting), a worktop section (wiping) and the sink
// (washing with the brush).
bool Holdable(const SceneObject& object) {
    // The default rule for holds; ResolveWorld uses it only when the options supply no `holdable`
    // function of their own.
    for (auto* interactable : object.GetComponents<Game::Scripts::V2::InteractableObject>())
        if (dynamic_cast<Game::Scripts::V2::ICutable*>(interactable) ||
            dynamic_cast<Game::Scripts::V2::CounterTop*>(interactable) ||
            dynamic_cast<Game::Scripts::V2::Sink*>(interactable))
            return true;
    return false;
}

// The screen point of a UI element's rectangle at (fx, fy) of its width and height.
std::optional<Vector2> ScreenPointOf(SceneObject& object, float fx, float fy) {
    auto* rect = dynamic_cast<engine::ui::RectTransform*>(object.transform());
    auto* canvas = object.GetComponentInParent<engine::ui::Canvas>();
    if (!rect || !canvas) return std::nullopt;
    const auto corners = rect->GetWorldCorners();
    Vector3 point{corners[0].x + (corners[2].x - corners[0].x) * fx,
                  corners[0].y + (corners[2].y - corners[0].y) * fy, corners[0].z};
    if (!canvas->rootCanvas()->isOverlay()) {
        engine::Camera* camera = canvas->rootCanvas()->worldCamera.Get();
        if (!camera) camera = engine::Camera::main();
        if (!camera) return std::nullopt;
        point = camera->WorldToScreenPoint(point);
    }
    return Vector2{point.x, point.y};
}

// Clicks the bar's strip where it shows the world x (NavigationBar::MoveToStationNearest); false
// when the strip cannot be clicked there.
bool ClickStrip(NavigationBar& bar, float worldX) {
    NavigationScrollRect* strip = bar.navigationScrollRect.Get();
    const float right = bar.rightMostPoint.x;
    if (!strip || !(right > 0.0f)) return false;
    const float fraction = std::clamp(worldX / right, 0.0f, 1.0f);
    // Just inside the ends: a click on the very edge may miss the strip.
    const auto point = ScreenPointOf(*strip->gameObject(), std::clamp(fraction, 0.005f, 0.995f), 0.5f);
    if (!point || !OnScreen(*point)) return false;
    const auto hits = engine::EventSystem::RaycastAll(*point);
    if (hits.empty() || !Reaches(hits.front(), *strip->gameObject())) return false;
    engine::Input::SimulateClick(*point);
    return true;
}

bool TakesPress(SceneObject& object) {
    return engine::ExecuteEvents::GetEventHandler(&object, engine::EventKind::PointerDown) ||
           engine::ExecuteEvents::GetEventHandler(&object, engine::EventKind::PointerClick);
}

}  // namespace

ScriptRunner::ScriptRunner(std::vector<ScriptStep> steps, Options options)
    : steps_(std::move(steps)), options_(std::move(options)) {
    loadedListener_ = engine::SceneManager::sceneLoaded().Add(
        [this](engine::Scene&, engine::LoadSceneMode) { framesSinceSceneChange_ = 0; });
    unloadedListener_ =
        engine::SceneManager::sceneUnloaded().Add([this](engine::Scene&) { framesSinceSceneChange_ = 0; });
}

ScriptRunner::~ScriptRunner() {
    // The play must not run on without its runner.
    play_.Cancel();
    if (callback_) engine::FrameLoop::Remove(callback_);
    engine::SceneManager::sceneLoaded().Remove(loadedListener_);
    engine::SceneManager::sceneUnloaded().Remove(unloadedListener_);
}

void ScriptRunner::Start() {
    if (callback_) return;
    callback_ = engine::FrameLoop::Add(engine::FramePhase::EarlyUpdate, [this] { Step(); });
    play_ = Play();
}

void ScriptRunner::Step() {
    ++frames_;
    ++framesSinceSceneChange_;
    summary_.Observe();
    // A fault in the play leaves the frame as a fault in a frame callback does.
    if (play_.IsFaulted()) play_.GetResult();
}

Task<void> ScriptRunner::Play() {
    // The first frame starts the first scene (its objects' Start); playing begins after it.
    while (frames_ < 2) co_await NextTurn();
    while (next_ < steps_.size()) {
        const bool atRest = co_await ComeToRest();
        if (!atRest) break;
        const bool played = co_await PlayStep(steps_[next_]);
        if (!played) break;
        ++next_;
        // The next step begins in the frame after the one this one ended in.
        co_await NextTurn();
    }
    co_await Drain();
}

Task<bool> ScriptRunner::ComeToRest() {
    std::string why;
    for (int frames = 1; !AtRest(why); ++frames) {
        if (frames * engine::Time::unscaledDeltaTime() > options_.restSeconds) {
            Fail("the game did not come to rest within " +
                 std::to_string(static_cast<int>(options_.restSeconds)) + " s (" + why + ")");
            co_return false;
        }
        co_await NextTurn();
    }
    co_return true;
}

bool ScriptRunner::AtRest(std::string& why) const {
    // Step has already raised the counter in this frame, so after a scene change the values 1 and
    // 2 are refused and the third frame is the first that can pass.
    if (framesSinceSceneChange_ <= kSettleFrames) {
        why = "a scene is loading";
        return false;
    }
    // A missing or inactive hand does not block, so the same test serves scenes without a kitchen.
    // `why` is filled only when the result is false, and Step puts it into the failure message.
    if (auto* hand = engine::FindFirstObjectByType<Hand>(); hand && hand->gameObject()->activeInHierarchy()) {
        if (hand->isMovingHandToObject) {
            why = "the hand is reaching";
            return false;
        }
        if (hand->handAnimating) {
            why = "the hand is busy";
            return false;
        }
    }
    if (auto* bar = engine::FindFirstObjectByType<NavigationBar>(); bar && bar->CameraMoving()) {
        why = "the camera is moving";
        return false;
    }
    return true;
}

Task<bool> ScriptRunner::PlayStep(const ScriptStep& step) {
    if (step.kind == ScriptStep::Kind::SelectLevel) {
        // A sign-in that needs no player (anonymous) goes on to the start menu by itself once the
        // server has answered: wait for it as for any page that is still opening.
        for (int frames = 1; engine::SceneManager::GetActiveScene().name() == kSignInScene; ++frames) {
            if (frames * engine::Time::unscaledDeltaTime() > options_.restSeconds) break;
            co_await NextTurn();
        }
        if (!co_await ComeToRest()) co_return false;
    }
    if (step.kind == ScriptStep::Kind::SelectLevel &&
        engine::SceneManager::GetActiveScene().name() != kStartMenuScene) {
        Fail("\"selectLevel\" starts from the start menu, and the scene is \"" +
             engine::SceneManager::GetActiveScene().name() + "\"");
        co_return false;
    }
    engine::Log::Info("Scripted play: " + step.Label());
    switch (step.kind) {
        case ScriptStep::Kind::Tap:
            co_return co_await Tap(step);
        case ScriptStep::Kind::Hold:
            co_return co_await Hold(step);
        case ScriptStep::Kind::Wait:
            co_return co_await Wait(step);
        case ScriptStep::Kind::Key:
            co_return co_await Key(step);
        case ScriptStep::Kind::Screenshot:
            co_return co_await Screenshot(step);
        case ScriptStep::Kind::SelectLevel:
            co_return co_await SelectLevel(step);
    }
    co_return true;
}

Task<bool> ScriptRunner::Tap(const ScriptStep& step) {
    Attempt attempt;
    const std::optional<Target> target = co_await Reach(step.target, false, attempt);
    if (!target) co_return false;
    engine::Log::Info("Scripted play: tap at (" + std::to_string(static_cast<int>(target->point.x)) + ", " +
                      std::to_string(static_cast<int>(target->point.y)) + ")");
    if (target->ui) {
        engine::Input::SimulateClick(target->point);
    } else {
        engine::Input::SimulatePointerDown(target->point);
        co_await NextTurn();
        engine::Input::SimulatePointerUp(target->point);
    }
    // The release is routed in the next frame's Input phase.
    co_await NextTurn();
    co_return true;
}

Task<bool> ScriptRunner::Hold(const ScriptStep& step) {
    Attempt attempt;
    const std::optional<Target> target = co_await Reach(step.target, true, attempt);
    if (!target) co_return false;
    engine::Log::Info("Scripted play: hold at (" + std::to_string(static_cast<int>(target->point.x)) + ", " +
                      std::to_string(static_cast<int>(target->point.y)) + ")");
    engine::Input::SimulatePointerDown(target->point);
    const double pressed = engine::Time::time();
    // The press is routed in the next frame and counted from there: releasing once `seconds` of
    // frames have passed holds it down that long.
    co_await NextTurn();
    co_await engine::WaitUntil([&] { return engine::Time::time() - pressed + 1e-6 >= step.seconds; }, kTurn);
    engine::Input::SimulatePointerUp(target->point);
    co_await NextTurn();
    co_return true;
}

Task<bool> ScriptRunner::Wait(const ScriptStep& step) {
    if (!step.target.empty()) {
        // Real time: the answer of a service comes after real time, however fast frames run.
        const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(step.seconds);
        auto shown = [name = step.target] {
            SceneObject* object = FindNamed(name);
            if (!object || !object->activeInHierarchy()) return false;
            auto* control = object->GetComponent<engine::ui::Selectable>();
            return !control || control->IsInteractable();
        };
        co_await engine::WaitUntil([&] { return shown() || std::chrono::steady_clock::now() >= until; },
                                   kTurn);
        if (!shown()) {
            Fail("\"" + step.target + "\" was not shown within " + std::to_string(std::lround(step.seconds)) +
                 " s");
            co_return false;
        }
        co_return true;
    }
    const double start = engine::Time::time();
    co_await engine::WaitUntil([&] { return engine::Time::time() - start + 1e-6 >= step.seconds; }, kTurn);
    co_return true;
}

Task<bool> ScriptRunner::Key(const ScriptStep& step) {
    engine::Input::SimulateKeyPress(step.target);
    co_await NextTurn();
    co_return true;
}

Task<bool> ScriptRunner::Screenshot(const ScriptStep& step) {
    if (options_.screenshotsDir.empty() || !options_.save) {
        engine::Log::Info("Scripted play: screenshot \"" + step.target +
                          "\" skipped (no screenshots folder)");
        co_return true;
    }
    std::string dir = options_.screenshotsDir;
    if (dir.back() != '/') dir += '/';
    const std::string file = dir + step.target + ".png";
    if (options_.capture) options_.capture();
    // Saved once the frame has been drawn.
    // The wait asks the runner, not a shared result: a predicate holding a shared_ptr was seen
    // (AddressSanitizer) to release it after the screenshot coroutine had freed it, now and then.
    auto result = std::make_shared<std::optional<std::string>>();
    auto problems = std::make_shared<std::vector<std::string>>();
    shotSaved_ = false;
    engine::FrameLoop::DeferToEndOfFrame(
        [this, result, problems, save = options_.save, check = options_.checkScreen, file] {
            *result = save(file);
            if (check) *problems = check();
            shotSaved_ = true;
        });
    co_await engine::WaitUntil([this] { return shotSaved_; }, kTurn);
    if (options_.checkScreen) {
        for (const auto& problem : *problems)
            engine::Log::Warning("Screen check \"" + step.target + "\": " + problem);
        screenChecks_.emplace_back(step.target, std::move(*problems));
    }
    if (!(*result)->empty()) {
        Fail("the screenshot was not saved: " + **result);
        co_return false;
    }
    co_return true;
}

Task<bool> ScriptRunner::SelectLevel(const ScriptStep& step) {
    const std::string levelButton = kLevelButtonPrefix + std::to_string(step.level);
    Attempt attempt;
    // The level list may be open already; otherwise the play button opens it.
    while (!Resolve(levelButton, false).problem.empty()) {
        Target play;
        if (Ready(kPlayButton, false, attempt, play)) {
            engine::Input::SimulateClick(play.point);
            attempt.waited = 0;
            attempt.lastUiPoint = {-1.0f, -1.0f};
            // The click is routed in the next frame; the list is looked for in the one after.
            co_await NextTurn();
            co_await NextTurn();
            break;
        }
        if (Failed()) co_return false;
        co_await NextTurn();
    }
    // Before a first game the module may show a film over the list: a player closes it.
    if (engine::SceneObject* film = engine::ObjectPath::FindLoaded(kFilmPanel);
        film && film->activeInHierarchy()) {
        const std::optional<Target> close = co_await Reach(kFilmCloseButton, false, attempt);
        if (!close) co_return false;
        engine::Input::SimulateClick(close->point);
        co_await engine::WaitUntil([film = engine::Ref<engine::SceneObject>(
                                        film)] { return !film.Get() || !film.Get()->activeInHierarchy(); },
                                   kTurn);
    }
    const std::optional<Target> level = co_await Reach(levelButton, false, attempt);
    if (!level) co_return false;
    engine::Input::SimulateClick(level->point);
    for (int waited = 1;; ++waited) {
        co_await NextTurn();
        if (engine::SceneManager::GetActiveScene().name() == kKitchenScene) co_return true;
        if (waited > options_.patienceFrames * 3) {
            Fail("the kitchen did not open");
            co_return false;
        }
    }
}

Task<std::optional<ScriptRunner::Target>> ScriptRunner::Reach(const std::string& name, bool hold,
                                                              Attempt& attempt) {
    for (;;) {
        Target target;
        if (Ready(name, hold, attempt, target)) co_return target;
        if (Failed()) co_return std::nullopt;
        co_await NextTurn();
    }
}

bool ScriptRunner::Ready(const std::string& name, bool hold, Attempt& attempt, Target& out) {
    // While the camera moves between stations nothing in the world stays where it is.
    auto* bar = engine::FindFirstObjectByType<NavigationBar>();
    if (bar && bar->CameraMoving()) return false;
    out = Resolve(name, hold);
    if (out.problem.empty() && out.ui) {
        // A button sliding in with its panel is pressed once it stands still.
        const bool still = std::abs(out.point.x - attempt.lastUiPoint.x) <= 0.5f &&
                           std::abs(out.point.y - attempt.lastUiPoint.y) <= 0.5f;
        attempt.lastUiPoint = out.point;
        if (!still) out.problem = "still moving";
    }
    if (out.problem.empty()) return true;
    if (out.outOfView && !attempt.cameraMoved && bar && bar->gameObject()->activeInHierarchy()) {
        // As a player would: a click on the navigation bar's strip brings the station into view,
        // through the input path (so that an input trace holds it too).
        if (!ClickStrip(*bar, out.worldX)) bar->MoveToStationNearest(out.worldX);
        attempt.cameraMoved = true;
        attempt.waited = 0;
        return false;
    }
    if (++attempt.waited >= options_.patienceFrames) Fail(out.problem);
    return false;
}

Task<void> ScriptRunner::Drain() {
    phase_ = Phase::Draining;
    const auto start = std::chrono::steady_clock::now();
    const auto limit = std::chrono::duration<double>(options_.drainSeconds);
    // Done once every row of this run is confirmed, or nothing is pending any more (a row the
    // service refused for good leaves the outbox unconfirmed). Rows of earlier runs still pending
    // go out first, so they are waited for too.
    bool sent = false;
    co_await NextTurn();
    co_await engine::WaitUntil(
        [&] {
            long saved = 0, confirmed = 0;
            for (const auto& count : PlaySummary::RowCounts()) {
                saved += count.saved;
                confirmed += count.confirmed;
            }
            sent = confirmed >= saved || PlaySummary::PendingRows() == 0;
            return sent || std::chrono::steady_clock::now() - start > limit;
        },
        kTurn);
    if (!sent) {
        drainTimedOut_ = true;
        engine::Log::Warning("Scripted play: " + std::to_string(PlaySummary::PendingRows()) +
                             " research rows are still pending after " +
                             std::to_string(static_cast<int>(options_.drainSeconds)) + " s");
    }
    // The finished chunks of the input traces too (this run's last one goes at the next start):
    // bounded, and not a fault of the play when the service is slow to take them.
    co_await engine::WaitUntil(
        [&] {
            return !Orv::DataCollection::TraceUploader::HasWork() ||
                   std::chrono::steady_clock::now() - start > limit;
        },
        kTurn);
    phase_ = Phase::Done;
}

// Reports the state of this frame only and changes nothing in the runner. An empty `problem` means
// that `point` can be pressed. Objects with a RectTransform are handled as screen elements, others
// as part of the world.
ScriptRunner::Target ScriptRunner::Resolve(const std::string& name, bool hold) const {
    Target t;
    SceneObject* object = FindNamed(name);
    if (!object) {
        t.problem = "no such object \"" + name + "\"";
        return t;
    }
    t.object = object;
    if (!object->activeInHierarchy()) {
        t.problem = "not visible (\"" + name + "\" is not shown)";
        return t;
    }
    if (dynamic_cast<engine::ui::RectTransform*>(object->transform())) return ResolveUi(*object, hold);
    return ResolveWorld(*object, hold);
}

ScriptRunner::Target ScriptRunner::ResolveUi(SceneObject& object, bool hold) const {
    Target t;
    t.object = &object;
    t.ui = true;
    const std::string name = "\"" + object.name() + "\"";
    if (hold) {
        t.problem = "not holdable (" + name + " is a screen element: tap it)";
        return t;
    }
    // A button has to be interactable at this moment; an element without one is accepted if a
    // press or click handler is found for it.
    auto* button = object.GetComponent<engine::ui::Button>();
    if (button && !button->IsInteractable()) {
        t.problem = "not tappable (" + name + " is not interactable now)";
        return t;
    }
    if (!button && !TakesPress(object)) {
        t.problem = "not tappable (nothing on " + name + " takes a tap)";
        return t;
    }
    auto* rect = dynamic_cast<engine::ui::RectTransform*>(object.transform());
    auto* canvas = object.GetComponentInParent<engine::ui::Canvas>();
    if (!canvas) {
        t.problem = "not visible (" + name + " is on no canvas)";
        return t;
    }
    // Corners 0 and 2 lie diagonally opposite, so their mean is the centre: (100, 200) and (300,
    // 260) give (200, 230). On an overlay canvas these are screen coordinates already; otherwise
    // the canvas camera, or failing that the main camera, projects them.
    auto corners = rect->GetWorldCorners();
    Vector3 centre = (corners[0] + corners[2]) * 0.5f;
    if (!canvas->rootCanvas()->isOverlay()) {
        engine::Camera* camera = canvas->rootCanvas()->worldCamera.Get();
        if (!camera) camera = engine::Camera::main();
        if (!camera) {
            t.problem = "not visible (no camera sees " + name + ")";
            return t;
        }
        centre = camera->WorldToScreenPoint(centre);
    }
    t.point = {centre.x, centre.y};
    if (!OnScreen(t.point)) {
        t.problem = "not visible (" + name + " is off the screen)";
        return t;
    }
    const auto hits = engine::EventSystem::RaycastAll(t.point);
    if (hits.empty()) {
        t.problem = "not tappable (nothing catches the pointer at the centre of " + name + ")";
        return t;
    }
    // Only the front hit matters, since that is what the pointer would meet first. Another element
    // lying over the centre makes the target unpressable, even if its edges show.
    if (!Reaches(hits.front(), object)) t.problem = Behind(hits.front());
    return t;
}

ScriptRunner::Target ScriptRunner::ResolveWorld(SceneObject& object, bool hold) const {
    Target t;
    t.object = &object;
    const std::string name = "\"" + object.name() + "\"";
    auto* collider = object.GetComponent<engine::Collider2D>();
    if (!collider || !collider->enabled()) collider = object.GetComponentInChildren<engine::Collider2D>();
    if (!collider || !TakesPress(object)) {
        t.problem = "not tappable (" + name + " does not take taps)";
        return t;
    }
    if (hold && !(options_.holdable ? options_.holdable(object) : Holdable(object))) {
        t.problem = "not holdable (a hold acts on food, a worktop section or the sink, not on " + name + ")";
        return t;
    }
    engine::Camera* camera = engine::Camera::main();
    if (!camera) {
        t.problem = "not visible (no camera)";
        return t;
    }
    const engine::RectF bounds = collider->bounds();
    const Vector3 centre{bounds.x + bounds.width / 2.0f, bounds.y + bounds.height / 2.0f,
                         object.transform()->position().z};
    t.worldX = centre.x;
    const Vector3 viewport = camera->WorldToViewportPoint(centre);
    if (viewport.x < 0.0f || viewport.x > 1.0f || viewport.y < 0.0f || viewport.y > 1.0f) {
        t.outOfView = true;
        t.problem = "not visible (" + name + " is out of view)";
        return t;
    }
    // The centre first, then a grid over the shape: the first point where the object is on top,
    // as a player taps the part of a thing that shows.
    std::optional<engine::RaycastResult> cover;
    constexpr int kGrid = 5;
    for (int i = -1; i < kGrid * kGrid; ++i) {
        Vector3 world = centre;
        if (i >= 0) {
            world.x = bounds.x + bounds.width * (static_cast<float>(i % kGrid) + 0.5f) / kGrid;
            world.y = bounds.y + bounds.height * (static_cast<float>(i / kGrid) + 0.5f) / kGrid;
            if (!collider->OverlapPoint({world.x, world.y})) continue;
        }
        const Vector3 screen = camera->WorldToScreenPoint(world);
        const Vector2 point{screen.x, screen.y};
        if (!OnScreen(point)) continue;
        const auto hits = engine::EventSystem::RaycastAll(point);
        if (hits.empty()) continue;
        if (Reaches(hits.front(), object)) {
            t.point = point;
            return t;
        }
        if (!cover) cover = hits.front();
    }
    t.problem = cover ? Behind(*cover) : "not tappable (the pointer does not reach " + name + ")";
    return t;
}

void ScriptRunner::Fail(const std::string& why) {
    failure_ = steps_[next_].Label() + ": " + why;
    engine::Log::Error("Scripted play: " + failure_);
}

// A failed step outranks missing rows. The comparison is needed besides the timeout flag, because
// draining also ends when the outbox is empty, and a refused row leaves it without being
// confirmed.
ScriptRunner::Outcome ScriptRunner::outcome() const {
    if (Failed()) return Outcome::StepFailed;
    long saved = 0, confirmed = 0;
    for (const auto& count : PlaySummary::RowCounts()) {
        saved += count.saved;
        confirmed += count.confirmed;
    }
    if (drainTimedOut_ || confirmed < saved) return Outcome::RowsNotConfirmed;
    return Outcome::Completed;
}

int ScriptRunner::ExitStatus() const {
    switch (outcome()) {
        case Outcome::Completed:
            return 0;
        case Outcome::StepFailed:
            return 2;
        case Outcome::RowsNotConfirmed:
            return 1;
    }
    return 1;
}

Json ScriptRunner::Summary() const {
    Json run = Json::object();
    run["script"] = options_.source;
    run["steps"] = steps_.size();
    run["stepsDone"] = next_;
    const Outcome o = outcome();
    run["result"] = o == Outcome::Completed    ? "completed"
                    : o == Outcome::StepFailed ? "step failed"
                                               : "rows not confirmed";
    if (Failed()) run["failure"] = failure_;
    Json out = summary_.ToJson(std::move(run));
    if (options_.checkScreen) {
        Json checks = Json::object();
        for (const auto& [name, problems] : screenChecks_) checks[name] = problems;
        out["screenChecks"] = std::move(checks);
    }
    return out;
}

}  // namespace velmora
