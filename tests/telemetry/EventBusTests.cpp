/*
 * Pins down the contract of the event bus: who may subscribe, who is called, in what order, and
 * when dead subscribers leave the list. Probes living on scene objects write to one shared log,
 * and the tests compare that log with the expected call sequence. Listener counts are checked
 * beside the log, because a handler can still be counted although it will no longer be called.
 * Several tests depend on three separate moments: marking an object for destruction, the frame
 * tick that destroys it, and the next raise that prunes its handler.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/async/FrameLoop.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "telemetry/GameEvents.h"
#include "telemetry/QEventManager.h"

namespace {

using Game::Scripts::V2::ServeMeal;
using Game::Scripts::V2::TurnOnStove;

// Shared by every handler in these tests, so its order is the call order across all subscribers.
// The fixture clears it around each test, and a test clears it again between raises when it wants
// to see one raise alone.
std::vector<std::string> g_log;

// A subscriber in a scene: each handler writes "<label> <what>" to the log and may do more.
class Probe : public engine::Component {
public:
    std::string label;
    std::function<void()> during;  // runs inside OnServeMeal, between its two log lines

    void OnServeMeal(const ServeMeal&) {
        g_log.push_back(label + " begin");
        // An empty function is skipped. If it throws, the " end" line is never written, which is
        // how a test sees that a handler was cut short.
        if (during) during();
        g_log.push_back(label + " end");
    }
    void OnWashHands(const WashHands& e) { g_log.push_back(label + (e.withSoap ? " soap" : " water")); }
    // Takes the same event class as OnWashHands, so one probe can hold two different handlers for
    // one class.
    void OnOtherWashHands(const WashHands&) { g_log.push_back(label + " other"); }
    void OnGameEvent(const GameEvent&) { g_log.push_back(label + " any"); }
    void OnStove(const TurnOnStove& e) { g_log.push_back(label + (e.On ? " on" : " off")); }
};

// Not a scene object: the bus must never call it.
struct PlainListener {
    void OnWashHands(const WashHands&) { g_log.push_back("plain"); }
};

void FreeWashHandsHandler(const WashHands&) {
    g_log.push_back("free");
}

// An event class derived from another one: dispatch is by exact class.
struct SpecialWashHands : WashHands {};

class EventBus : public ::testing::Test {
protected:
    void SetUp() override { g_log.clear(); }
    void TearDown() override {
        engine::FrameLoop::Reset();
        engine::SceneManager::Reset();
        g_log.clear();
    }

    // Puts the probe on a scene object of its own, since the bus calls only subscribers that have
    // one. The label serves both as object name and as log prefix.
    Probe* MakeProbe(const std::string& label) {
        auto* probe = engine::SceneObject::Create(label)->AddComponent<Probe>();
        probe->label = label;
        return probe;
    }
    // Destruction happens at the end of the frame.
    static void DestroyNow(Probe* probe) {
        engine::Destroy(probe->gameObject());
        engine::FrameLoop::Tick(1.0 / 60.0);
    }
    void RaiseWashHands(bool withSoap) {
        WashHands e;
        e.withSoap = withSoap;
        bus.Raise(e);
    }

    QEventManager bus;
};

TEST_F(EventBus, SameSubscriberAndMethodIsRegisteredOnce) {
    Probe* a = MakeProbe("A");
    Probe* b = MakeProbe("B");
    bus.AddListener<WashHands>(a, &Probe::OnWashHands);
    bus.AddListener<WashHands>(a, &Probe::OnWashHands);
    // The same pair wrapped in a delegate by hand: it must compare equal to the two registrations
    // above, so it adds nothing.
    bus.AddListener(QEventManager::EventDelegate<WashHands>(a, &Probe::OnWashHands));
    bus.AddListener<WashHands>(a, &Probe::OnOtherWashHands);  // another method: another handler
    bus.AddListener<WashHands>(b, &Probe::OnWashHands);       // another subscriber: another handler
    // Five calls leave three handlers: A with each of its two methods, and B with one.
    EXPECT_EQ(bus.ListenerCount<WashHands>(), 3u);

    RaiseWashHands(true);
    EXPECT_EQ(g_log, (std::vector<std::string>{"A soap", "A other", "B soap"}));
}

TEST_F(EventBus, DispatchIsByExactRunTimeClass) {
    Probe* a = MakeProbe("A");
    bus.AddListener<GameEvent>(a, &Probe::OnGameEvent);
    bus.AddListener<WashHands>(a, &Probe::OnWashHands);

    ServeMeal serve;
    // ServeMeal reaches nobody: the GameEvent handler is registered for the base class, and that
    // does not cover derived events.
    bus.Raise(serve);
    SpecialWashHands special;
    bus.Raise(special);
    // The streamed front() is evaluated only when the check fails, so it is not called on an empty
    // log.
    EXPECT_TRUE(g_log.empty()) << g_log.front();

    WashHands wash;
    const GameEvent& asBase = wash;  // the run-time class counts, not the static type
    bus.Raise(asBase);
    EXPECT_EQ(g_log, (std::vector<std::string>{"A water"}));
}

TEST_F(EventBus, HandlersRunToCompletionInRegistrationOrder) {
    Probe* a = MakeProbe("A");
    Probe* b = MakeProbe("B");
    Probe* c = MakeProbe("C");
    // Registered as B, A, C, which differs from both creation and label order, so only
    // registration order can explain the expected log.
    bus.AddListener<ServeMeal>(b, &Probe::OnServeMeal);
    bus.AddListener<ServeMeal>(a, &Probe::OnServeMeal);
    bus.AddListener<ServeMeal>(c, &Probe::OnServeMeal);
    bus.Raise(ServeMeal{});
    EXPECT_EQ(g_log, (std::vector<std::string>{"B begin", "B end", "A begin", "A end", "C begin", "C end"}));
}

TEST_F(EventBus, RemovedHandlerCanBeAddedAgainAndGoesLast) {
    Probe* a = MakeProbe("A");
    Probe* b = MakeProbe("B");
    bus.AddListener<WashHands>(a, &Probe::OnWashHands);
    bus.AddListener<WashHands>(b, &Probe::OnWashHands);

    // The list goes from A, B to B alone; adding A again appends it, giving B, A rather than its
    // old place.
    bus.RemoveListener<WashHands>(a, &Probe::OnWashHands);
    RaiseWashHands(false);
    EXPECT_EQ(g_log, (std::vector<std::string>{"B water"}));

    g_log.clear();
    bus.AddListener<WashHands>(a, &Probe::OnWashHands);
    RaiseWashHands(false);
    EXPECT_EQ(g_log, (std::vector<std::string>{"B water", "A water"}));

    // Removing what was never added, or from a class never raised, does nothing.
    bus.RemoveListener<WashHands>(a, &Probe::OnOtherWashHands);
    bus.RemoveListener<TurnOnStove>(a, &Probe::OnStove);
    EXPECT_EQ(bus.ListenerCount<WashHands>(), 2u);
}

TEST_F(EventBus, DestroyedSubscriberIsPrunedAndCannotComeBack) {
    Probe* a = MakeProbe("A");
    Probe* b = MakeProbe("B");
    // Kept so that the very same handler can be offered again after its subscriber is gone.
    const QEventManager::EventDelegate<WashHands> handlerOfA(a, &Probe::OnWashHands);
    bus.AddListener(handlerOfA);
    bus.AddListener<WashHands>(b, &Probe::OnWashHands);

    // Marked for destruction is not yet destroyed: it still hears events in this frame.
    engine::Destroy(a->gameObject());
    RaiseWashHands(true);
    EXPECT_EQ(g_log, (std::vector<std::string>{"A soap", "B soap"}));

    // Ends the frame, and with it the life of A's object. Its handler stays in the list.
    engine::FrameLoop::Tick(1.0 / 60.0);
    g_log.clear();
    EXPECT_EQ(bus.ListenerCount<WashHands>(), 2u);  // pruning waits for the next raise
    // This raise skips A and then drops its handler, taking the count from 2 to 1.
    RaiseWashHands(true);
    EXPECT_EQ(g_log, (std::vector<std::string>{"B soap"}));
    EXPECT_EQ(bus.ListenerCount<WashHands>(), 1u);

    // The pruned handler is still known, so adding it again is ignored.
    bus.AddListener(handlerOfA);
    EXPECT_EQ(bus.ListenerCount<WashHands>(), 1u);

    // A new object that happens to reuse the old one's slot or memory is a different subscriber.
    Probe* c = MakeProbe("C");
    // Same method as the pruned handler but a new subscriber, so it is accepted where A's was
    // ignored.
    bus.AddListener<WashHands>(c, &Probe::OnWashHands);
    g_log.clear();
    RaiseWashHands(false);
    EXPECT_EQ(g_log, (std::vector<std::string>{"B water", "C water"}));
}

TEST_F(EventBus, HandlersWithoutASceneObjectAreNeverCalled) {
    PlainListener plain;
    bus.AddListener<WashHands>(&plain, &PlainListener::OnWashHands);
    bus.AddListener<WashHands>(&FreeWashHandsHandler);
    Probe* nobody = nullptr;
    bus.AddListener<WashHands>(nobody, &Probe::OnWashHands);
    // A plain object, a free function and a null probe are all accepted at registration; they are
    // sorted out only by a raise.
    EXPECT_EQ(bus.ListenerCount<WashHands>(), 3u);

    RaiseWashHands(true);
    EXPECT_TRUE(g_log.empty());
    EXPECT_EQ(bus.ListenerCount<WashHands>(), 0u);

    bus.AddListener<WashHands>(&FreeWashHandsHandler);  // still known: ignored
    EXPECT_EQ(bus.ListenerCount<WashHands>(), 0u);
}

TEST_F(EventBus, ThrowingHandlerEndsTheRaiseAndPrunesNothing) {
    Probe* gone = MakeProbe("Gone");
    Probe* a = MakeProbe("A");
    Probe* thrower = MakeProbe("Thrower");
    Probe* c = MakeProbe("C");
    for (Probe* p : {gone, a, thrower, c}) bus.AddListener<ServeMeal>(p, &Probe::OnServeMeal);
    thrower->during = [] { throw std::runtime_error("handler failed"); };
    // Destroyed before the raise, so its handler is due for pruning when the throwing handler
    // interrupts.
    DestroyNow(gone);

    EXPECT_THROW(bus.Raise(ServeMeal{}), std::runtime_error);
    // C comes after the thrower and is never reached, while A, which came before it, has run in
    // full.
    EXPECT_EQ(g_log, (std::vector<std::string>{"A begin", "A end", "Thrower begin"}));
    // Still 4: Gone's handler is not removed, because the exception left the raise before any
    // pruning took effect.
    EXPECT_EQ(bus.ListenerCount<ServeMeal>(), 4u);

    thrower->during = nullptr;
    g_log.clear();
    bus.Raise(ServeMeal{});
    EXPECT_EQ(g_log, (std::vector<std::string>{"A begin", "A end", "Thrower begin", "Thrower end", "C begin",
                                               "C end"}));
    // The undisturbed raise completes and prunes Gone: 4 - 1 = 3.
    EXPECT_EQ(bus.ListenerCount<ServeMeal>(), 3u);
}

TEST_F(EventBus, HandlersMayRaiseAndSubscribeToOtherClasses) {
    Probe* a = MakeProbe("A");
    Probe* b = MakeProbe("B");
    Probe* late = MakeProbe("Late");
    bus.AddListener<ServeMeal>(a, &Probe::OnServeMeal);
    bus.AddListener<ServeMeal>(b, &Probe::OnServeMeal);
    bus.AddListener<WashHands>(b, &Probe::OnWashHands);
    // Runs inside the ServeMeal raise, so the bus is entered again for two other classes while it
    // is still walking this one.
    a->during = [&] {
        RaiseWashHands(true);  // dispatched completely before A's handler goes on
        bus.AddListener<TurnOnStove>(late, &Probe::OnStove);
    };

    bus.Raise(ServeMeal{});
    EXPECT_EQ(g_log, (std::vector<std::string>{"A begin", "B soap", "A end", "B begin", "B end"}));

    g_log.clear();
    TurnOnStove on;
    on.On = true;
    bus.Raise(on);
    // The subscription made during the ServeMeal raise is in force for a later raise of its own
    // class.
    EXPECT_EQ(g_log, (std::vector<std::string>{"Late on"}));
}

// Changing one's own class during its raise is not allowed, but it must not corrupt the bus.
TEST_F(EventBus, OwnClassChangedDuringItsRaiseStaysSound) {
    Probe* a = MakeProbe("A");
    Probe* b = MakeProbe("B");
    std::vector<Probe*> extra;
    for (int i = 0; i < 20; ++i) extra.push_back(MakeProbe("X" + std::to_string(i)));
    bus.AddListener<ServeMeal>(a, &Probe::OnServeMeal);
    bus.AddListener<ServeMeal>(b, &Probe::OnServeMeal);
    // A removes itself and adds twenty others while the handlers of its class are being called.
    a->during = [&] {
        bus.RemoveListener<ServeMeal>(a, &Probe::OnServeMeal);
        for (Probe* x : extra) bus.AddListener<ServeMeal>(x, &Probe::OnServeMeal);
    };
    bus.Raise(ServeMeal{});
    // Only the first entry is checked: which of the other handlers run in this raise is left open.
    EXPECT_EQ(g_log.front(), "A begin");
    // Two handlers, less A, plus twenty: 2 - 1 + 20 = 21.
    EXPECT_EQ(bus.ListenerCount<ServeMeal>(), 21u);
    a->during = nullptr;
    g_log.clear();
    bus.Raise(ServeMeal{});
    // Each of the 21 handlers writes a begin and an end line, so 42 entries.
    EXPECT_EQ(g_log.size(), 42u);
    EXPECT_EQ(g_log.front(), "B begin");
}

TEST_F(EventBus, RemoveAllListenersForgetsEverything) {
    Probe* a = MakeProbe("A");
    bus.AddListener<WashHands>(&FreeWashHandsHandler);
    bus.AddListener<WashHands>(a, &Probe::OnWashHands);
    RaiseWashHands(true);  // prunes the free function; it stays known
    bus.RemoveAllListeners();
    RaiseWashHands(true);
    EXPECT_EQ(g_log, (std::vector<std::string>{"A soap"}));
    EXPECT_EQ(bus.ListenerCount<WashHands>(), 0u);

    // Accepted as a fresh registration, since the bus has forgotten its earlier handlers.
    bus.AddListener<WashHands>(a, &Probe::OnWashHands);
    RaiseWashHands(false);
    // The log was not cleared and still starts with "A soap", so the newest entry is the one to
    // look at.
    EXPECT_EQ(g_log.back(), "A water");
}

TEST_F(EventBus, OneBusPerProcess) {
    EXPECT_EQ(&QEventManager::instance(), &QEventManager::instance());
}

}  // namespace
