#pragma once
// Scripted play: runs the steps of a play script (ScriptStep) through the real input path, one
// frame at a time, as a player would play them, then waits for the research rows to reach the
// service and offers the summary (PlaySummary).
//
//   - Every step first waits until the game is at rest: the hand is not reaching or animating, the
//     camera is not moving between stations, no scene has just been loaded.
//   - A tap or hold goes to the object's place on the screen: a UI element at its centre, a kitchen
//     object at a point of its collider where it is the topmost thing under the pointer. An
//     object out of view is first brought into view with the navigation bar, as a player would.
//   - A step that cannot be done (no such object, not visible, not tappable, hidden behind UI,
//     not holdable) is retried for a moment (a page still opening, a button sliding in), then
//     stops the run with a message naming the step and the reason.
//   - After the last step (or the failed one) it waits, bounded, until the outbox has sent what
//     is pending, and is then done.
//
// The play is one task, each step a linear piece of it. Its waits resume at the end of the frame
// loop's EarlyUpdate phase, before Update, so that it looks at the game before Update changes it
// and what it queues in one frame is routed in the next one's Input phase. Nothing in it blocks or
// needs a thread: the browser build drives it the same way.
//
//     ScriptRunner runner(ScriptStep::Load(file), options);
//     runner.Start();
//     ... frames run ...
//     if (runner.Done()) { auto summary = runner.Summary(); ... runner.ExitStatus(); }
#include <nlohmann/json.hpp>

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/PlaySummary.h"
#include "app/ScriptStep.h"
#include "engine/async/Task.h"
#include "engine/scene/Math.h"

namespace engine {
class SceneObject;
}

namespace velmora {

class ScriptRunner {
public:
    static constexpr const char* kPlayButton = "Start Menu/Main Menu/Home/Play Button";
    // The film panel the play button opens before a first game (onboarding or scores film).
    static constexpr const char* kFilmPanel = "Start Menu/Video Player";
    static constexpr const char* kFilmCloseButton = "Start Menu/Video Player/Close Button";
    static constexpr const char* kLevelButtonPrefix =
        "Start Menu/Main Menu/Level Selection/Level Grid/Level Button ";

    struct Options {
        // Shown in the summary as the script's name.
        std::string source;
        // Frames a step that cannot be done yet is retried before the run stops.
        int patienceFrames = 180;
        // Seconds (of frame time, unscaled) the game may take to come to rest before a step.
        double restSeconds = 30.0;
        // Real seconds to wait for the outbox after the last step.
        double drainSeconds = 30.0;
        // What a hold may be aimed at (empty: what a hold acts on in the kitchen: food, a worktop
        // section, the sink).
        std::function<bool(const engine::SceneObject&)> holdable;
        // Screenshots: folder the files go to; empty skips screenshot steps (logged). `capture`
        // is called in the frame before it is drawn, `save` after it was drawn with the file to
        // write; it answers "" or what went wrong.
        std::string screenshotsDir;
        std::function<void()> capture;
        std::function<std::string(const std::string& file)> save;
        // Called with each screenshot, on the frame it shows: what is wrong on the screen
        // (ScreenCheck), kept per screenshot in the summary's "screenChecks" and logged.
        std::function<std::vector<std::string>()> checkScreen;
    };

    enum class Outcome { Completed, StepFailed, RowsNotConfirmed };

    ScriptRunner(std::vector<ScriptStep> steps, Options options);
    ~ScriptRunner();
    ScriptRunner(const ScriptRunner&) = delete;
    ScriptRunner& operator=(const ScriptRunner&) = delete;

    // Adds Step() to the frame loop and starts the play (once).
    void Start();
    // One frame's bookkeeping; Start() calls it from the frame loop, before the play's turn.
    void Step();

    // The steps have run (or one failed) and the outbox has been waited for.
    bool Done() const { return phase_ == Phase::Done; }
    // The steps have run and only the service's confirmations are waited for: frames need not
    // run back to back (the headless loop waits on the transport instead).
    bool OnlyWaiting() const { return phase_ == Phase::Draining; }
    bool Failed() const { return !failure_.empty(); }
    // "step 3 {"tap":"Chicken"}: no such object"
    const std::string& Failure() const { return failure_; }
    // Steps finished so far.
    int StepsDone() const { return static_cast<int>(next_); }
    Outcome outcome() const;
    // 0 completed with every row confirmed, 2 a step failed, 1 rows not confirmed in time.
    int ExitStatus() const;

    // The summary as it stands (complete once Done()).
    nlohmann::ordered_json Summary() const;
    const PlaySummary& playSummary() const { return summary_; }

private:
    enum class Phase { Running, Draining, Done };

    struct Target {
        engine::SceneObject* object = nullptr;
        engine::Vector2 point;
        bool ui = false;
        // Empty when the object can be pressed at `point`.
        std::string problem;
        // The object is out of the camera's view (the navigation bar may help).
        bool outOfView = false;
        float worldX = 0.0f;
    };

    // The tries of one step at pressing something.
    struct Attempt {
        // Frames tried so far.
        int waited = 0;
        // The navigation bar was asked to bring the target into view (once a step).
        bool cameraMoved = false;
        // Where the UI target was in the last try (a button sliding in is pressed once still).
        engine::Vector2 lastUiPoint{-1.0f, -1.0f};
    };

    engine::Task<void> Play();
    // Each answers false when the step failed (Failure() says why).
    engine::Task<bool> ComeToRest();
    engine::Task<bool> PlayStep(const ScriptStep& step);
    engine::Task<bool> Tap(const ScriptStep& step);
    engine::Task<bool> Hold(const ScriptStep& step);
    engine::Task<bool> Wait(const ScriptStep& step);
    engine::Task<bool> Key(const ScriptStep& step);
    engine::Task<bool> Screenshot(const ScriptStep& step);
    engine::Task<bool> SelectLevel(const ScriptStep& step);
    // Waits, retrying each frame, until `name` can be pressed; nothing when the step failed.
    engine::Task<std::optional<Target>> Reach(const std::string& name, bool hold, Attempt& attempt);
    // Waits, bounded, until the outbox has sent what is pending.
    engine::Task<void> Drain();

    bool AtRest(std::string& why) const;
    // Resolves `name` for a press; `hold` asks for something a hold acts on.
    Target Resolve(const std::string& name, bool hold) const;
    Target ResolveUi(engine::SceneObject& object, bool hold) const;
    Target ResolveWorld(engine::SceneObject& object, bool hold) const;
    // One try: the target is ready now; otherwise moves the camera, or counts the try and fails
    // the step once patience has run out.
    bool Ready(const std::string& name, bool hold, Attempt& attempt, Target& out);
    void Fail(const std::string& why);

    std::vector<ScriptStep> steps_;
    Options options_;
    PlaySummary summary_;
    Phase phase_ = Phase::Running;
    std::size_t next_ = 0;
    std::string failure_;
    long framesSinceSceneChange_ = 0;
    long frames_ = 0;
    bool drainTimedOut_ = false;
    int callback_ = 0;
    int loadedListener_ = 0;
    int unloadedListener_ = 0;
    engine::Task<void> play_;
    // The screenshot being taken has been saved (or failed).
    bool shotSaved_ = false;
    // Per screenshot taken with checkScreen: its name and what was wrong on it.
    std::vector<std::pair<std::string, std::vector<std::string>>> screenChecks_;
};

}  // namespace velmora
