/*
 * Reads the stored chunks of one session, groups them by trace name and joins the chosen trace
 * into one text. Choosing comes first: a named trace must exist, and without a name the session
 * must hold exactly one. The chunks are then checked in index order while they are appended, so
 * the result is returned only after the last of them has passed. Each problem found by these
 * checks is thrown as Incomplete with the session in its message.
 */
#include "platform_server/TraceAssembler.h"

#include "platform_server/ZipArchive.h"

#include <cstdio>
#include <map>
#include <set>

namespace platform_server {
namespace {

// Zero-padded lower case, because the checksum is compared as text: 0x1a2b must read "00001a2b".
std::string Hex8(std::uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "%08x", value);
    return text;
}

struct StoredChunk {
    bool last = false;
    std::int64_t bytes = 0;
    std::string crc32;
    std::string body;
};

}  // namespace

TraceAssembler::Trace TraceAssembler::Assemble(PlatformStore& store, std::int64_t sessionId,
                                               const std::optional<std::string>& trace) {
    RowSelection selection;
    selection.sessionId = sessionId;
    // The order matters: the loop below reads the columns as row[0] to row[5].
    selection.columns = {"trace", "chunk", "last", "bytes", "crc32", "body"};
    const TableRows rows = store.ReadRows("trace_chunks", selection);
    const std::string session = "session " + std::to_string(sessionId);
    std::map<std::string, std::map<std::int64_t, StoredChunk>> traces;
    for (const auto& row : rows.rows) {
        if (row.size() != 6 || !row[0] || !row[1] || !row[2] || !row[3] || !row[4] || !row[5])
            throw Incomplete(session + ": a stored trace chunk has empty columns");
        // The inner map sorts by chunk number, so the order of the rows does not matter; a number
        // that occurs twice keeps the later row.
        traces[*row[0]][std::stoll(*row[1])] =
            StoredChunk{*row[2] == "1", std::stoll(*row[3]), *row[4], *row[5]};
    }
    if (traces.empty()) throw Incomplete(session + " delivered no trace chunks");
    std::string name;
    if (trace) {
        if (!traces.count(*trace)) throw Incomplete(session + " delivered no trace named " + *trace);
        name = *trace;
    } else if (traces.size() > 1) {
        std::string names;
        for (const auto& [each, chunks] : traces) names += (names.empty() ? "" : ", ") + each;
        throw Incomplete(session + " delivered several traces (" + names + "); pick one with --trace NAME");
    } else {
        name = traces.begin()->first;
    }
    const auto& chunks = traces.at(name);
    const std::string label = session + ", trace " + name;
    std::int64_t expected = 0;
    Trace result;
    result.name = name;
    bool ended = false;
    for (const auto& [index, chunk] : chunks) {
        // With chunks 0, 1 and 3 stored, index 3 meets expected 2, and the message names 2 as
        // missing and 3 as the next one.
        if (index != expected)
            throw Incomplete(label + ": chunk " + std::to_string(expected) +
                             " is missing (the next one stored is " + std::to_string(index) + ")");
        if (ended)
            throw Incomplete(label + ": chunks follow chunk " + std::to_string(index - 1) + ", marked last");
        // The length is compared first, so the checksum is computed only for a body of the right
        // size.
        if (static_cast<std::int64_t>(chunk.body.size()) != chunk.bytes ||
            Hex8(ZipArchive::Crc32(chunk.body)) != chunk.crc32)
            throw Incomplete(label + ": chunk " + std::to_string(index) + " does not match its checksum");
        result.text += chunk.body;
        ended = chunk.last;
        ++expected;
    }
    // The loop ran at least once, since a name enters the map only with a chunk; expected - 1 is
    // therefore never negative here.
    if (!ended)
        throw Incomplete(label + ": incomplete, chunks 0 to " + std::to_string(expected - 1) +
                         " are stored but the last one has not arrived yet");
    // rfind from position 0 tests the prefix only and does not search the whole text.
    if (result.text.rfind("velmora-trace ", 0) != 0)
        throw Incomplete(label + ": does not start as an input trace");
    result.chunks = expected;
    return result;
}

}  // namespace platform_server
