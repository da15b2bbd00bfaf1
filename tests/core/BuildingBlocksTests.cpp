/*
 * Checks the small core helpers: colour families, a loader that shares one load among its callers,
 * forgotten tasks, waiting for a click, blocking on a worker, deep copies, lookup of registered
 * subclasses, and the text forms of time spans and dates. The asynchronous tests move time by
 * hand: they finish a load attempt themselves or step frames, then look at task states, counters
 * and log lines. The time tests run tables of values and texts in both directions, setting the
 * text field and then calling OnAfterDeserialize, which brings the value up to date.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "CoreFixture.h"
#include "core/AsyncToSync.h"
#include "core/ColorSchemes.h"
#include "core/LanguageUtils.h"
#include "core/TaskExtensions.h"
#include "core/UDateTime.h"
#include "core/UTimeSpan.h"
#include "core/UniqueLoader.h"
#include "core/WaitUntilClicked.h"
#include "engine/async/Awaitables.h"
#include "engine/async/Routine.h"

using namespace Orv;
using engine::LogSeverity;
using engine::Task;
using Orv::testing::CoreTest;

namespace {

// Exposes its event as a public member, so a test can click it with Invoke and count the listeners
// left on it.
struct Button : IClickable {
    ClickEvent clicks;
    ClickEvent& onClick() override { return clicks; }
};

// The message is taken by value because a coroutine keeps its own copy of such a parameter. A
// reference to the caller's temporary would be dangling by the time the next frame throws.
Task<int> FailsAfterAFrame(std::string message) {
    co_await engine::NextFrame();
    throw std::runtime_error(message);
}

}  // namespace

TEST(ColorSchemes, FallsBackToGrayAndOrdersFamilies) {
    const Color32 grayPrimary{241, 243, 245, 255};
    EXPECT_EQ(ColorSchemes::GetColor(ColorSchemes::ColorMode::Default), grayPrimary);
    EXPECT_EQ(ColorSchemes::GetColor(ColorSchemes::ColorMode::Gray), grayPrimary);
    // A number with no palette of its own gets the gray primary instead of an error.
    EXPECT_EQ(ColorSchemes::GetColor(static_cast<ColorSchemes::ColorMode>(42)), grayPrimary);
    EXPECT_EQ(ColorSchemes::GetColor(ColorSchemes::CancelColor), (Color32{202, 33, 39, 255}));

    auto purple = ColorSchemes::GetColors(ColorSchemes::ColorMode::Purple);
    EXPECT_EQ(purple[0], (Color32{79, 54, 124, 255}));    // Primary
    EXPECT_EQ(purple[1], (Color32{140, 124, 183, 255}));  // Light
    EXPECT_EQ(purple[2], (Color32{55, 37, 99, 255}));     // Dark
    EXPECT_EQ(purple[3], (Color32{241, 243, 245, 255}));  // Disabled
    // In this family the disabled colour equals the primary. Purple uses the same value for
    // disabled, though its primary differs.
    EXPECT_EQ(ColorSchemes::GetColors(ColorSchemes::ColorMode::Default),
              (std::array<Color32, 4>{grayPrimary, Color32{251, 252, 253, 255}, Color32{221, 223, 225, 255},
                                      grayPrimary}));
    EXPECT_EQ(ColorSchemes::GetTextButtonColors(), ColorSchemes::GetColors(ColorSchemes::ColorMode::Black));
    EXPECT_EQ(ColorSchemes::GetHyperlinkTextButtonColors()[1], (Color32{100, 100, 100, 255}));
}

class UniqueLoaderTest : public CoreTest {
protected:
    // The loader waits for the test to finish each attempt.
    int calls = 0;
    // One entry per call of the load function, in order, so attempts[1] exists only after a second
    // load has started.
    std::vector<engine::TaskCompletionSource<std::shared_ptr<std::string>>> attempts;
    UniqueLoader<std::shared_ptr<std::string>> loader{[this]() -> Task<std::shared_ptr<std::string>> {
        ++calls;
        attempts.emplace_back();
        // Copied, not referenced: a later load may grow the vector and move its elements while
        // this one is still suspended. The copy shares its state with the entry, so completing
        // attempts[0] in a test wakes this coroutine.
        auto attempt = attempts.back();
        co_return co_await attempt;
    }};
};

TEST_F(UniqueLoaderTest, CallersDuringOneLoadShareOneCallAndOneObject) {
    auto first = loader.Get();
    auto second = loader.Get();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(loader.isLoadingData);
    // Completing the attempt finishes both callers at once; no frame is stepped before they are
    // checked.
    attempts[0].SetResult(std::make_shared<std::string>("document"));
    ASSERT_TRUE(first.IsCompleted());
    ASSERT_TRUE(second.IsCompleted());
    auto a = first.GetResult();
    // Comparing shared pointers compares addresses, so this proves one shared object and not
    // merely equal text.
    EXPECT_EQ(a, second.GetResult());
    EXPECT_EQ(*a, "document");

    auto later = loader.Get();
    ASSERT_TRUE(later.IsCompleted());
    EXPECT_EQ(later.GetResult(), a);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(loader.hasLoadedData);
    EXPECT_FALSE(loader.isLoadingData);
}

TEST_F(UniqueLoaderTest, AFailureReachesEveryWaiterAndTheNextLoadRetries) {
    auto first = loader.Get();
    // Load joins the attempt that Get started. The count of 2 after the retry confirms that it
    // made no call of its own.
    auto second = loader.Load();
    attempts[0].SetException(std::make_exception_ptr(std::runtime_error("offline")));
    ASSERT_TRUE(first.IsFaulted());
    ASSERT_TRUE(second.IsFaulted());
    EXPECT_THAT([&] { first.GetResult(); }, ::testing::ThrowsMessage<std::runtime_error>("offline"));
    EXPECT_THAT([&] { second.GetResult(); }, ::testing::ThrowsMessage<std::runtime_error>("offline"));
    EXPECT_FALSE(loader.hasLoadedData);

    // A failure is not kept as a result: the next Get calls the load function again and waits on a
    // new attempt.
    auto retry = loader.Get();
    EXPECT_EQ(calls, 2);
    attempts[1].SetResult(std::make_shared<std::string>("second try"));
    ASSERT_TRUE(retry.IsCompleted());
    EXPECT_EQ(*retry.GetResult(), "second try");
}

TEST_F(CoreTest, ForgetLogsAFailureAtTheMinimalLevel) {
    std::vector<std::string> unobserved;
    // The handler shows whether Forget leaves an exception unobserved. It captures a local by
    // reference, so it has to be removed before the test ends.
    engine::TaskFailures::SetUnobservedHandler(
        [&](std::exception_ptr e) { unobserved.push_back(engine::TaskFailures::Describe(e)); });
    TaskExtensions::Forget(FailsAfterAFrame("upload refused"));
    // The task is still waiting for its frame here, so the failure cannot have been logged yet.
    EXPECT_TRUE(lines.empty());
    Frames(2);
    EXPECT_EQ(Count(LogSeverity::Error, "upload refused"), 1);

    // With logging off the failure must leave no line, yet it still has to count as observed.
    Core::settings().logLevel = Game::CoreSettings::LogLevel::None;
    TaskExtensions::Forget(FailsAfterAFrame("silenced"));
    Frames(2);
    EXPECT_EQ(Count(LogSeverity::Error, "silenced"), 0);
    // The streamed text is evaluated only when the check fails, so front() is not called on an
    // empty vector.
    EXPECT_TRUE(unobserved.empty()) << unobserved.front();
    engine::TaskFailures::SetUnobservedHandler({});
}

TEST_F(CoreTest, ForgetKeepsTheTaskRunningToItsEnd) {
    int steps = 0;
    // The lambda needs a name: its captures live in the closure object, not in the coroutine, so
    // the closure must last until the task has finished. A temporary would be gone after the first
    // suspension.
    auto work = [&]() -> Task<void> {
        for (int i = 0; i < 3; ++i) {
            co_await engine::NextFrame();
            ++steps;
        }
    };
    TaskExtensions::Forget(work());
    // The work needs three frames; the two extra ones would reveal a step too many.
    Frames(5);
    EXPECT_EQ(steps, 3);
    EXPECT_TRUE(lines.empty());
}

TEST_F(CoreTest, WaitUntilClickedHoldsARoutineUntilTheFirstClick) {
    Button button;
    int resumed = 0;
    auto routine = engine::Routine::Start([&]() -> Task<void> {
        co_await WaitUntilClicked(button);
        ++resumed;
    });
    Frames(3);
    EXPECT_EQ(resumed, 0);
    button.clicks.Invoke();
    // The click only ends the wait; the routine gets a frame in which to resume.
    Frames(1);
    EXPECT_EQ(resumed, 1);
    EXPECT_EQ(button.clicks.ListenerCount(), 0u) << "the wait stops listening when it ends";

    // A click between making the wait and awaiting it counts.
    WaitUntilClicked early(button);
    // No routine is involved here. The wait listens from its construction on, so this click makes
    // it ready before anyone awaits it.
    button.clicks.Invoke();
    EXPECT_FALSE(early.keepWaiting());
    EXPECT_TRUE(early.await_ready());
}

TEST_F(CoreTest, WaitUntilClickedOutlivesItsClickable) {
    auto button = std::make_unique<Button>();
    bool resumed = false;
    auto routine = engine::Routine::Start([&]() -> Task<void> {
        co_await WaitUntilClicked(*button);
        resumed = true;
    });
    // Destroys the event while the routine is still waiting on it. The frames that follow and the
    // stop must then manage without the button, and the routine must not take its loss for a
    // click.
    button.reset();
    Frames(2);
    routine.Stop();
    EXPECT_FALSE(resumed);
}

TEST(AsyncToSync, BlocksForTheResultOfWorkOnAnotherThread) {
    const auto caller = std::this_thread::get_id();
    // Gives 7 only if the callable ran on a thread other than the caller's.
    EXPECT_EQ(AsyncToSync::Run([&] { return std::this_thread::get_id() != caller ? 7 : 0; }), 7);
    // The callable returns a future, and Run waits for that as well, handing back the string
    // inside it.
    EXPECT_EQ(
        AsyncToSync::Run([] { return std::async(std::launch::async, [] { return std::string("inner"); }); }),
        "inner");
    EXPECT_THAT([] { AsyncToSync::Run([]() -> int { throw std::runtime_error("worker failed"); }); },
                ::testing::ThrowsMessage<std::runtime_error>("worker failed"));
    int sideEffect = 0;
    // A callable without a result is waited for too, so the variable can be read right after the
    // call.
    AsyncToSync::Run([&] { sideEffect = 1; });
    EXPECT_EQ(sideEffect, 1);
}

namespace {

// The servings pointer is the point of this type: an ordinary copy would share the number it
// points to.
struct Recipe {
    std::string name;
    std::vector<int> steps;
    std::shared_ptr<int> servings;
};
void to_json(nlohmann::json& j, const Recipe& r) {
    // A null pointer is written as 0, so it comes back as a pointer to 0 and not as null.
    j = {{"name", r.name}, {"steps", r.steps}, {"servings", r.servings ? *r.servings : 0}};
}
void from_json(const nlohmann::json& j, Recipe& r) {
    r.name = j.at("name").get<std::string>();
    r.steps = j.at("steps").get<std::vector<int>>();
    r.servings = std::make_shared<int>(j.at("servings").get<int>());
}

struct Unwritable {};
void to_json(nlohmann::json&, const Unwritable&) {
    throw std::runtime_error("cannot be serialized");
}
// Does nothing, because the copy already fails while writing and no value gets this far.
void from_json(const nlohmann::json&, Unwritable&) {}

struct Interactable {
    virtual ~Interactable() = default;
};
struct Moveable : Interactable {};
struct Knife : Moveable {};
struct Unrelated {};

}  // namespace

TEST(LanguageUtils, DeepCopySharesNothing) {
    Recipe original{"Chicken wrap", {1, 2, 3}, std::make_shared<int>(2)};
    auto copy = LanguageUtils::DeepCopy(original);
    EXPECT_EQ(copy.name, original.name);
    EXPECT_EQ(copy.steps, original.steps);
    ASSERT_TRUE(copy.servings);
    EXPECT_NE(copy.servings, original.servings);
    *copy.servings = 5;
    // Changing the copy to 5 must leave the original at 2, which fails if both point to one
    // number.
    EXPECT_EQ(*original.servings, 2);
    EXPECT_THAT([] { LanguageUtils::DeepCopy(Unwritable{}); },
                ::testing::ThrowsMessage<std::runtime_error>("cannot be serialized"));
}

TEST_F(CoreTest, SubclassesAreFoundThroughTheRegisteredBases) {
    ModuleRegistry::Register<Interactable>("Game.Interactable", "Kitchen");
    ModuleRegistry::Register<Moveable>("Game.Moveable", "Kitchen").Derives<Interactable>();
    // Names its direct base only. Knife is found under Interactable by following two links, Knife
    // to Moveable to Interactable.
    ModuleRegistry::Register<Knife>("Game.Knife", "Kitchen").Derives<Moveable>();
    ModuleRegistry::Register<Unrelated>("Game.Unrelated", "Kitchen");

    std::vector<std::string> all;
    LanguageUtils::DoOnAllTypes([&](const ModuleType& t) { all.push_back(t.Name()); });
    // The match is exact, so no other type may be registered when this test runs.
    EXPECT_THAT(all, ::testing::UnorderedElementsAre("Game.Interactable", "Game.Moveable", "Game.Knife",
                                                     "Game.Unrelated"));

    std::vector<std::string> subclasses;
    for (const auto& t : LanguageUtils::GetAllSubclassesOf<Interactable>()) subclasses.push_back(t.Name());
    // The base itself is not among its subclasses.
    EXPECT_THAT(subclasses, ::testing::UnorderedElementsAre("Game.Moveable", "Game.Knife"));
    EXPECT_TRUE(LanguageUtils::GetAllSubclassesOf<Knife>().empty());
}

TEST(UTimeSpan, TextFormRoundTrips) {
    using namespace std::chrono;
    using D = UTimeSpan::Duration;
    struct Case {
        D value;
        std::string text;
    };
    // One tick is 100 ns, so D(1) shows as the seventh decimal. Days and fraction are left out
    // when zero, and a fraction that is present has seven digits. The last two rows are the limits
    // of the 64-bit count: the smallest value has a magnitude one tick larger than the largest, so
    // it cannot simply be negated.
    for (const auto& c : std::vector<Case>{
             {D::zero(), "00:00:00"},
             {hours(1) + minutes(30), "01:30:00"},
             {days(2) + hours(3) + minutes(4) + seconds(5), "2.03:04:05"},
             {seconds(1) + D(1), "00:00:01.0000001"},
             {milliseconds(-1500), "-00:00:01.5000000"},
             {D(INT64_MAX), "10675199.02:48:05.4775807"},
             {D(INT64_MIN), "-10675199.02:48:05.4775808"},
         }) {
        EXPECT_EQ(UTimeSpan::ToText(c.value), c.text);
        UTimeSpan span;
        span._timeSpan = c.text;
        span.OnAfterDeserialize();
        EXPECT_EQ(span.timeSpan, c.value) << c.text;
    }
}

TEST(UTimeSpan, LooseTextParsesAndBadTextLeavesZero) {
    using namespace std::chrono;
    // A lone number means days, while two parts mean hours and minutes.
    EXPECT_EQ(UTimeSpan::Parse("3"), days(3));
    EXPECT_EQ(UTimeSpan::Parse(" 1:2 "), hours(1) + minutes(2));
    EXPECT_EQ(UTimeSpan::Parse("00:00:00.25"), milliseconds(250));
    // The parts have ranges: hours end at 23, minutes and seconds at 59, and a fraction has one to
    // seven digits.
    for (const auto* bad : {"", "abc", "24:00:00", "00:60:00", "00:00:60", "1:", "1.2.3", "00:00:00.",
                            "12345678901:00", "00:00:00.12345678", "-", "1:2:3x"}) {
        // Starts from 9 seconds so that a zero afterwards proves that bad text clears the old
        // value.
        UTimeSpan span(seconds(9));
        span._timeSpan = bad;
        span.OnAfterDeserialize();
        EXPECT_EQ(span.timeSpan, UTimeSpan::Duration::zero()) << bad;
    }
}

TEST(UTimeSpan, SavesAsTextAndConvertsLikeItsValue) {
    UTimeSpan span = std::chrono::minutes(90);
    nlohmann::json saved = span;
    EXPECT_EQ(saved, (nlohmann::json{{"_timeSpan", "01:30:00"}}));
    UTimeSpan loaded = saved.get<UTimeSpan>();
    EXPECT_EQ(static_cast<UTimeSpan::Duration>(loaded), std::chrono::minutes(90));
    EXPECT_EQ(loaded._timeSpan, "01:30:00");
    // Unreadable text in saved data loads as zero and does not throw.
    EXPECT_EQ(nlohmann::json({{"_timeSpan", "garbage"}}).get<UTimeSpan>().timeSpan,
              UTimeSpan::Duration::zero());
}

TEST(UDateTime, TextFormRoundTrips) {
    using namespace std::chrono;
    using T = UDateTime::TimePoint;
    using D = UTimeSpan::Duration;
    struct Case {
        T value;
        std::string text;
    };
    // In the second row, 1709647629 s is 19787 days and 50829 s, and 50829 s is 14:07:09. One
    // second before the epoch must fall on the previous day, at 23:59:59. The last two rows are
    // the first and last moments of years 1 to 9999. Unlike a time span, a date has its seven
    // decimals even when they are zero.
    for (const auto& c : std::vector<Case>{
             {T{}, "1970-01-01T00:00:00.0000000Z"},
             {T(seconds(1709647629) + D(1234567)), "2024-03-05T14:07:09.1234567Z"},
             {T(days(11016)), "2000-02-29T00:00:00.0000000Z"},
             {T(seconds(-1)), "1969-12-31T23:59:59.0000000Z"},
             {T(days(-719162)), "0001-01-01T00:00:00.0000000Z"},
             {T(days(2932896) + hours(23) + minutes(59) + seconds(59) + D(9999999)),
              "9999-12-31T23:59:59.9999999Z"},
         }) {
        EXPECT_EQ(UDateTime::ToText(c.value), c.text);
        UDateTime date;
        date._dateTime = c.text;
        date.OnAfterDeserialize();
        EXPECT_EQ(date.dateTime, c.value) << c.text;
    }
    auto now = UDateTime(system_clock::now());
    // Compared with the stored value and not the raw clock reading, which may be finer than the
    // 100 ns that the text can hold.
    EXPECT_EQ(UDateTime::Parse(UDateTime::ToText(now)), now.dateTime);
}

TEST(UDateTime, LooseTextParsesAndBadTextLeavesZero) {
    using namespace std::chrono;
    const UDateTime::TimePoint noon(days(19787) + hours(12));  // 2024-03-05 12:00 UTC
    // An offset is subtracted to reach UTC: 14:00 at +02:00 and 07:30 at -0430 are both 12:00.
    // Without an offset the time is taken as UTC. Ten decimals are accepted here, whereas a time
    // span refuses eight.
    for (const auto* text :
         {"2024-03-05T12:00:00Z", "2024-03-05 12:00", "2024-03-05T14:00:00+02:00", "2024-03-05T07:30:00-0430",
          "2024-03-05T12:00:00.0000000000Z", " 2024-03-05T12:00Z "})
        EXPECT_EQ(UDateTime::Parse(text), noon) << text;
    EXPECT_EQ(UDateTime::Parse("2024-03-05"), UDateTime::TimePoint(days(19787)));
    // The calendar is checked as well as the form: 2023 has no 29 February, and month 13, day or
    // month 0, hour 24 and year 0 are refused.
    for (const auto* bad :
         {"", "yesterday", "2023-02-29", "2024-13-01", "2024-00-10", "2024-03-05T24:00", "0000-01-01",
          "2024-03-05T12:00:00+15:00", "2024-03-05T12:00:00.", "2024-3-5", "2024-03-05T12:00:00 Z"}) {
        // Starts at noon, so ending at the epoch shows that the old value was replaced.
        UDateTime date(noon);
        date._dateTime = bad;
        date.OnAfterDeserialize();
        EXPECT_EQ(date.dateTime, UDateTime::TimePoint{}) << bad;
    }
    nlohmann::json saved = UDateTime(noon);
    EXPECT_EQ(saved, (nlohmann::json{{"_dateTime", "2024-03-05T12:00:00.0000000Z"}}));
    EXPECT_EQ(saved.get<UDateTime>(), UDateTime(noon));
}
