// A JSON request body for the research data service, as the front end hands it on: parsed with
// the server's own checks, then served as a session request and as a save.
#include "fuzz/support/ResearchServiceHarness.h"
#include "platform_server/JsonText.h"
#include "platform_server/ServiceRequest.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static fuzz_support::ResearchServiceHarness harness;
    const std::string_view body(reinterpret_cast<const char*>(data), size);
    platform_server::ServiceRequest request;
    request.method = "POST";
    request.path = "/trelis/save";
    request.headers.emplace_back("Content-Type", "application/json");
    bool parsed = false;
    fuzz_support::ExpectOnlyRefusals("the body", [&] {
        if (!body.empty()) {
            request.bodyKind = platform_server::ServiceRequest::BodyKind::Json;
            request.json = platform_server::JsonText::Parse(body, "the body");
        }
        parsed = true;
    });
    if (parsed) harness.Serve(request);
    return 0;
}
