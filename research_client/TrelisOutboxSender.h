#pragma once
// Sends the table rows of the research outbox (ResearchOutbox) one at a time, oldest first, for
// as long as the process lives:
//
//  - a row goes out only once it is committed to disk (its frame's commit), with the research
//    session of the run that saved it (OutboxRuns), the sign-in tokens of the moment it is sent
//    and its idempotency key as the "Idempotency-Key" header;
//  - no answer, a time-out, 408, 429 and 5xx are retried with capped exponential backoff and full
//    jitter, honouring Retry-After, with no attempt limit; the row stays first, so order is kept;
//  - 401/403 (the service does not take the key) are a configuration fault: logged once, retried
//    with the same backoff, never a reason to give a row up;
//  - a row the service refuses for good goes to the dead-letter store with the reason;
//  - rows left by an earlier run are sent when the sender starts (the data manager starts it).
//
// The outbox is the current user's: it is worked out at every turn and follows a change of user.
// Everything runs on the main thread; the wire format is the single-row JSON post of the platform.
#include <memory>

#include "core/ServerResponse.h"
#include "engine/async/Task.h"
#include "engine/async/TaskCompletionSource.h"
#include "research_client/OutboxRow.h"
#include "research_client/OutboxRuns.h"
#include "research_client/ResearchOutbox.h"
#include "research_client/RetryBackoff.h"
#include "research_client/SaveDataResponse.h"

namespace Orv::DataCollection {

class TrelisOutboxSender {
public:
    struct Options {
        ResearchOutbox::Limits limits;
        RetryBackoff::Policy backoff;
        // As the platform client's JSON posts.
        double requestTimeoutSeconds = 20.0;
    };
    // Read when an outbox is opened and at every send; tests shorten the waits.
    static Options& options();

    // Stages the row in the current user's outbox (committed at the end of the frame) and makes
    // sure the sender runs. `answer` gets the service's answer once the row is stored (and
    // `*confirmed`, when given, counts it); it fails when the outbox is full (the row is refused
    // and counted) or when the service refuses the row for good (it is kept in the dead-letter
    // store).
    static void Enqueue(OutboxRow row, engine::TaskCompletionSource<ServerResponse<SaveDataResponse>> answer,
                        long* confirmed = nullptr);

    static void Start();
    static bool IsRunning();
    // Commits the staged rows now (quit, pause, focus loss, page unload).
    static void CommitNow();
    // The current user's outboxes (this run's and those taken over from ended runs), opened on
    // first use and again when the user changed.
    static std::shared_ptr<OutboxRuns> Current();

    // Stops sending and forgets everything in memory. With `commitStaged` false the rows of the
    // current frame are dropped, as a crash would drop them (tests). A fresh frame loop does this.
    static void Shutdown(bool commitStaged);
};

}  // namespace Orv::DataCollection
