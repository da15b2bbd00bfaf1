#pragma once
// The login flow with the create-account screen in front: the details are checked and kept, the
// same consent screens follow, and only at the very end, just before the consent answers go out,
// is the account created and logged in with. Backing out anywhere before that leaves nothing on
// the server.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "accounts/LoginFlow.h"
#include "core/ServerResponse.h"
#include "engine/async/Task.h"
#include "engine/json/Json.h"

namespace Orv::Authentication {

class CreateAccountFlow : public LoginFlow {
public:
    struct AccountInformation {
        std::string email;
        std::string password;
        std::string name;
        std::int32_t yearOfBirth = 0;
        std::string gender;
    };
    struct CreateAccountResponse {
        std::string status;
    };

    CreateAccountFlow(std::shared_ptr<ConsentFormData> consentFormData, Views views)
        : LoginFlow(std::move(consentFormData), std::move(views)) {}

    void AdditionalInitialization() override { accountInformation.reset(); }
    int AdditionalSteps() override { return 1; }
    engine::Task<void> AdditionalFinalization() override { return CreateAccountAndLogin(); }
    std::string ThankYouPanelTitleTextID() override { return "AccountCreated"; }
    std::string ThankYouPanelBodyTextID() override { return "SignUpFinalMessage"; }

    // Creates the account from accountInformation and logs in with it (the stored session becomes
    // the new account's). Refused: InternalErrorException 136 (creation) or 137 (login), each
    // inside 138 like any other failure of the two steps.
    engine::Task<void> CreateAccountAndLogin();

    std::optional<AccountInformation> accountInformation;
};

inline void from_json(const nlohmann::json& j, CreateAccountFlow::CreateAccountResponse& r) {
    detail::ReadEnvelopeMember(j, "status", r.status);
}

}  // namespace Orv::Authentication
