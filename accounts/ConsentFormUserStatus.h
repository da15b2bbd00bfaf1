#pragma once
// Whether the signed-in player (or the panel worker) has agreed to one form type. Without an
// e-mail, outside a panel-worker configuration, the answer is false and nothing is asked.
#include <string>

#include "engine/async/Task.h"

namespace Orv::Authentication {

class ConsentFormUserStatus {
public:
    explicit ConsentFormUserStatus(std::string consentFormType)
        : consentFormType(std::move(consentFormType)) {}

    engine::Task<bool> HasConsented() const;

    std::string consentFormType;
};

}  // namespace Orv::Authentication
