// A form body (application/x-www-form-urlencoded) for the research data service: the buffered
// save path sends its items this way, with JSON inside field values.
#include "fuzz/support/ResearchServiceHarness.h"
#include "platform_server/FormBody.h"
#include "platform_server/ServiceRequest.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static fuzz_support::ResearchServiceHarness harness;
    const std::string_view body(reinterpret_cast<const char*>(data), size);
    platform_server::ServiceRequest request;
    request.method = "POST";
    request.path = "/trelis/save";
    request.headers.emplace_back("Content-Type", "application/x-www-form-urlencoded");
    bool parsed = false;
    fuzz_support::ExpectOnlyRefusals("the form", [&] {
        request.bodyKind = platform_server::ServiceRequest::BodyKind::Form;
        request.form = platform_server::FormBody::Parse(body);
        parsed = true;
    });
    if (!parsed) return 0;
    // What the parser lets through is what the services and the database see: text only.
    for (const auto& [name, value] : request.form) {
        if (!platform_server::FormBody::IsValidUtf8(name) || !platform_server::FormBody::IsValidUtf8(value)) {
            std::fprintf(stderr, "a form field that is not UTF-8 was accepted\n");
            std::abort();
        }
    }
    harness.Serve(request);
    return 0;
}
