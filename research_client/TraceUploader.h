#pragma once
// Delivers the input traces of the data folder (traces/<run>/000000.vtr, ...) to the research
// data service, chunk by chunk, as labelled items of the buffered path: one form request to the
// save endpoint per chunk, table "string", label "velmora.trace", the value a JSON text
//   {"trace": run, "chunk": n, "last": bool, "bytes": size, "crc32": "8 hex digits", "key": k, "text": chunk}
// so any platform that keeps buffered data receives them; the local platform files them per
// research session and reassembles a trace from them.
//
//   - A chunk goes once it is finished (the recorder has moved past it, or the trace ended);
//     traces of earlier runs (ended or killed) are finished as they are, oldest first.
//   - Durable like the table rows: the chunk files are the queue. traces/<run>/delivery.json
//     keeps how many chunks the service confirmed and the trace's key; a chunk counts as
//     delivered only once the service answered success, so a chunk cut off by a crash or a
//     closed connection goes again (the service stores it once).
//   - Chunks go with this run's research session token once the data manager has one (the
//     uploader never asks for it, which would change the traced requests). The service files
//     every chunk of a trace with the session that delivered its first one, when the chunk
//     carries the same key: a random value made here, so that no token the service issued is
//     kept on disk, and so that only this client adds to its trace.
//   - Failures are retried without limit, waiting 1 s, 2 s, 4 s ... up to a minute between tries.
//   - Its requests are left out of the trace's request numbering (HttpRequest::untraced), and
//     only a run that records a trace of its own uploads: a replay, or a study that turned
//     tracing off, sends nothing.
#include <optional>
#include <string>

namespace Orv::DataCollection {

class TraceUploader {
public:
    static constexpr const char* kLabel = "velmora.trace";
    static constexpr const char* kProgressFile = "delivery.json";

    struct Options {
        std::string folder = "traces";
        // Between looks for new finished chunks, in wall-clock seconds.
        double idleSeconds = 0.5;
        double maxBackoffSeconds = 60.0;
        double requestTimeoutSeconds = 30.0;
    };
    static Options& options();

    // Starts the upload loop once per process (the data manager calls it), when this run records a trace.
    static void Start();
    static bool IsRunning();
    // A finished chunk is waiting to be confirmed (looks at the folder now).
    static bool HasWork();
    // Stops the loop (a fresh frame loop does this).
    static void Shutdown();
};

}  // namespace Orv::DataCollection
