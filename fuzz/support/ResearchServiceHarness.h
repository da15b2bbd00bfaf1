#pragma once
// The research data service as a request body meets it, without the HTTP front: the known tables,
// a store in memory and the service itself. A fuzz target hands it a parsed ServiceRequest; every
// way of refusing the body is a RequestError (the 4xx answers) and anything else that escapes is a
// fault, because the server would answer it with a 500.
#include "platform_server/ServiceRequest.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace fuzz_support {

class ResearchServiceHarness {
public:
    // The session token the seeds send: the store knows it from the start, so saves into an
    // existing session are reached as well as saves that open one.
    static constexpr const char* kKnownSessionToken = "FuzzKnownSessionToken0123456789";
    static constexpr std::int64_t kRetiredVersion = 13;

    ResearchServiceHarness();
    ~ResearchServiceHarness();

    // Generate-session and save with this request; aborts on anything but a refusal.
    void Serve(const platform_server::ServiceRequest& request);

private:
    void Reopen();

    struct State;
    std::unique_ptr<State> state;
    int servedSinceReopen = 0;
};

// Runs `what`; a RequestError is an answer, anything else aborts naming the exception, so that the
// fuzzer keeps the input.
void ExpectOnlyRefusals(const char* what, const std::function<void()>& run);

}  // namespace fuzz_support
