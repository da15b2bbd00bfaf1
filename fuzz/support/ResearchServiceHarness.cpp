/*
 * Feeds a parsed request straight to the data service's three entry points and aborts the process
 * when one of them ends in an exception other than a 4xx refusal. State owns the schema, the
 * in-memory store and the service built on both; Reopen replaces the last two and plants the known
 * session again. Serve calls Reopen by count, then runs each entry point through
 * ExpectOnlyRefusals.
 */
#include "fuzz/support/ResearchServiceHarness.h"

#include "platform_server/KnownTables.h"
#include "platform_server/RequestError.h"
#include "platform_server/ResearchDataService.h"
#include "platform_server/SchemaRegistry.h"
#include "platform_server/SecureTokens.h"
#include "platform_server/SqlitePlatformStore.h"
#include "platform_server/VersionPolicy.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <typeinfo>

namespace fuzz_support {

using namespace platform_server;

namespace {

// A fresh database now and then keeps memory flat over millions of inputs.
constexpr int kReopenEvery = 5000;

}  // namespace

struct ResearchServiceHarness::State {
    std::shared_ptr<SchemaRegistry> schema = std::make_shared<SchemaRegistry>();
    VersionPolicy versions{{kRetiredVersion}, {kRetiredVersion + 1}};
    std::unique_ptr<SqlitePlatformStore> store;
    std::unique_ptr<ResearchDataService> service;
};

ResearchServiceHarness::ResearchServiceHarness() : state(std::make_unique<State>()) {
    RegisterKnownTables(*state->schema);
    Reopen();
}

ResearchServiceHarness::~ResearchServiceHarness() = default;

// The service goes before the store, as it was built on a reference to it. The session is opened
// anew each time because a fresh database holds none.
void ResearchServiceHarness::Reopen() {
    state->service.reset();
    state->store.reset();
    state->store = std::make_unique<SqlitePlatformStore>(":memory:", state->schema);
    state->service = std::make_unique<ResearchDataService>(*state->store, *state->schema, state->versions);
    NewSession known;
    known.tokenDigest = SecureTokens::Digest(kKnownSessionToken);
    known.gameId = 1;
    known.installId = "fuzz-install";
    state->store->OpenSession(known);
    servedSinceReopen = 0;
}

void ExpectOnlyRefusals(const char* what, const std::function<void()>& run) {
    try {
        run();
    } catch (const RequestError& e) {
        if (e.status < 400 || e.status > 499) {
            std::fprintf(stderr, "%s: a refusal with status %d (%s)\n", what, e.status, e.what());
            std::abort();
        }
    } catch (const std::exception& e) {
        // The router answers this with a 500: the body itself made the server fail.
        std::fprintf(stderr, "%s: %s escaped: %s\n", what, typeid(e).name(), e.what());
        std::abort();
    }
}

void ResearchServiceHarness::Serve(const ServiceRequest& request) {
    // The first store takes 5000 requests; the next call makes the count 5001, reopens and sets it
    // back to 0. The service is fetched after this line because Reopen replaces it.
    if (++servedSinceReopen > kReopenEvery) Reopen();
    ResearchDataService& service = *state->service;
    ExpectOnlyRefusals("generateSession", [&] { (void)service.GenerateSession(request); });
    ExpectOnlyRefusals("save", [&] { (void)service.Save(request); });
    ExpectOnlyRefusals("saveBatch", [&] { (void)service.SaveBatch(request); });
}

}  // namespace fuzz_support
