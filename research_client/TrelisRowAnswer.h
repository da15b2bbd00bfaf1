#pragma once
// What the service's answer to one table-row upload means for the row:
//
//     Accepted       2xx with success true: the row is stored (a repeat is answered the same way)
//     Retry          no answer, a time-out, 408, 429 or 5xx, or an answer that cannot be read
//     RenewSession   the service does not know the session token (it lost its sessions): ask
//                    for a new token and send again
//     NotAuthorized  401 or 403: the service does not take this game's key (a configuration
//                    fault, not a judgement of the row): kept and sent again once it does
//     Refused        success false, or any other 4xx: sending again cannot help
#include <optional>
#include <string>

#include "core/ServerResponse.h"
#include "engine/net/Http.h"
#include "research_client/SaveDataResponse.h"

namespace Orv::DataCollection {

class TrelisRowAnswer {
public:
    enum class Verdict { Accepted, Retry, RenewSession, NotAuthorized, Refused };

    Verdict verdict = Verdict::Retry;
    // Why it was not accepted, for the log and the dead-letter store.
    std::string reason;
    long httpStatus = 0;
    // Seconds the service asked to wait (Retry-After), if any.
    std::optional<double> retryAfterSeconds;
    ServerResponse<SaveDataResponse> answer;

    static TrelisRowAnswer Judge(const engine::HttpResponse& response, std::int64_t nowUnixSeconds);
};

}  // namespace Orv::DataCollection
