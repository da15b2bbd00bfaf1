/*
 * Creates an account from the accepted details, then signs in with the same e-mail and password.
 * The login is tried only after creation reports success, and a failed login does not undo the
 * creation.
 */
#include "accounts/CreateAccountFlow.h"

#include <exception>
#include <stdexcept>
#include <string>

#include "accounts/Auth.h"
#include "accounts/InternalErrorException.h"
#include "accounts/LoginResponse.h"
#include "core/EndpointCollection.h"
#include "core/RequestPackage.h"
#include "core/WebService.h"

namespace Orv::Authentication {

engine::Task<void> CreateAccountFlow::CreateAccountAndLogin() {
    // Holds the flow alive across both awaits, even if its other owners let go meanwhile. The flow
    // must therefore already be owned by a shared_ptr.
    const std::shared_ptr<LoginFlow> self = shared_from_this();
    try {
        if (!accountInformation) throw std::logic_error("No account details were accepted");
        // A copy, so both requests use the same details even if the stored ones change during the
        // wait.
        const AccountInformation info = *accountInformation;
        TextDictionary body{{"email", info.email},      {"password", info.password},
                            {"displayname", info.name}, {"birthYear", std::to_string(info.yearOfBirth)},
                            {"gender", info.gender},    {"newsletterOptIn", "false"}};
        RequestPackage package(EndpointCollection::Get(EndpointType::CreateAccount), std::move(body));
        engine::Task<CreateAccountResponse> request = WebService::Request<CreateAccountResponse>(package);
        const CreateAccountResponse created = co_await request;
        if (created.status != "success")
            throw InternalErrorException(136, std::make_exception_ptr(std::runtime_error(created.status)));

        Auth* auth = Auth::Instance();
        if (!auth) throw std::logic_error("There is no sign-in service");
        engine::Task<LoginResponse> login = auth->WpLogin(info.email, info.password);
        const LoginResponse reply = co_await login;
        if (reply.status != "success")
            throw InternalErrorException(137, std::make_exception_ptr(std::runtime_error(reply.status)));
    } catch (...) {
        // Everything thrown above, including 136, 137 and the missing-details error, becomes the
        // inner exception of a 138, so callers must look inside it for the cause.
        throw InternalErrorException(138, std::current_exception());
    }
}

}  // namespace Orv::Authentication
