#pragma once
// One important food-safety action of a recipe: whether the player did it right (Correct) and
// whether that outcome has been decided (Checked). Deciding announces itself through
// OnIfsaChecked, which the telemetry uses to write a row per decision; a few checks are decided
// more than once, and each decision is announced.
//
// The tracker's lists share the checks (std::shared_ptr); a listener that keeps a check should hold
// a std::weak_ptr, since a handler that owns its own check would never be freed.
#include <string>

#include "engine/scene/Notifier.h"

namespace Game::Scripts::V2 {

class Ifsa {
public:
    explicit Ifsa(bool correct) : Correct(correct) {}

    // Not filled by the kitchen.
    std::string Description;
    std::string IfsaSubtype;
    // The action counts as done right.
    bool Correct = false;
    engine::Notifier<> OnIfsaChecked;

    bool Checked() const { return checkedIfsa; }
    // Stores the value, then calls OnIfsaChecked (whatever the value).
    void SetChecked(bool value);
    // Correct = correct, then Checked = true.
    void Decide(bool correct);
    // Decides only if not decided yet; answers whether it did.
    bool DecideIfUndecided(bool correct);

private:
    bool checkedIfsa = false;
};

}  // namespace Game::Scripts::V2
