/*
 * Tracks one background download in a single shared State: Expect arms it, Request starts it, and
 * SetProgress and Arrived report back.
 */
#include "engine/platform/LaterResources.h"

#include <algorithm>
#include <utility>

namespace engine {
namespace {

struct State {
    bool expected = false;
    bool requested = false;
    bool arrived = false;
    float progress = 0.0f;
    std::function<void()> start;
};

State& S() {
    static State state;
    return state;
}

}  // namespace

bool LaterResources::Ready() {
    // Without an Expect this is true from the start.
    return !S().expected || S().arrived;
}

float LaterResources::Progress() {
    return Ready() ? 1.0f : S().progress;
}

void LaterResources::Request() {
    auto& s = S();
    if (!s.expected || s.requested || s.arrived) return;
    // Set before the call, so a Request made from inside start does nothing.
    s.requested = true;
    if (s.start) s.start();
}

void LaterResources::Expect(std::function<void()> start) {
    auto& s = S();
    // Forgets any earlier request, progress and arrival, so Request can start again.
    s = State{};
    s.expected = true;
    s.start = std::move(start);
}

void LaterResources::SetProgress(float progress) {
    S().progress = std::clamp(progress, 0.0f, 1.0f);
}

void LaterResources::Arrived() {
    S().arrived = true;
    S().progress = 1.0f;
}

void LaterResources::ResetForTests() {
    S() = State{};
}

}  // namespace engine
