/*
 * Settles a check's outcome and announces it; Decide stores Correct before SetChecked notifies, so
 * listeners read the new outcome.
 */
#include "kitchen/tracker/Ifsa.h"

namespace Game::Scripts::V2 {

void Ifsa::SetChecked(bool value) {
    checkedIfsa = value;
    OnIfsaChecked.Invoke();
}

void Ifsa::Decide(bool correct) {
    Correct = correct;
    SetChecked(true);
}

bool Ifsa::DecideIfUndecided(bool correct) {
    if (checkedIfsa) return false;
    Decide(correct);
    return true;
}

}  // namespace Game::Scripts::V2
