#pragma once
// What the sign-in service asks of the consent form of its panel: fetch the forms of a game
// version and show those not yet agreed to. Completes when every one was agreed to and sent;
// fails with ConsentFormDeclinedException when the player declines one.
#include "engine/async/Task.h"

namespace Orv::Authentication {

class IConsentForm {
public:
    virtual ~IConsentForm() = default;
    virtual engine::Task<void> GetConsentForm(int gameId, bool isMturk) = 0;
};

}  // namespace Orv::Authentication
