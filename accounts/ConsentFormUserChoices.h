#pragma once
// The answers to one form, sent to the platform with the stored session (error 130 for a
// status other than "success").
#include <utility>
#include <vector>

#include "accounts/ResponseCheckmark.h"
#include "engine/async/Task.h"

namespace Orv::Authentication {

class ConsentFormUserChoices {
public:
    explicit ConsentFormUserChoices(std::vector<ResponseCheckmark> optIns) : optIns(std::move(optIns)) {}

    engine::Task<void> Send() const;

    std::vector<ResponseCheckmark> optIns;
};

}  // namespace Orv::Authentication
