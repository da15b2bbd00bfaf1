// The bytes of one connection as the server's front end reads them: requests in arbitrary pieces,
// pipelined, with the head and body caps the server uses (small here, so the caps are reached).
#include "platform_server/HttpRequestReader.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    // The first byte chooses how the rest arrives: in pieces of 1 to 256 bytes.
    const std::size_t piece = static_cast<std::size_t>(data[0]) + 1;
    std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    platform_server::HttpRequestReader reader({.maxHeadBytes = 2048, .maxBodyBytes = 4096});
    while (!bytes.empty()) {
        auto state = reader.Append(bytes.substr(0, piece));
        bytes.remove_prefix(std::min(piece, bytes.size()));
        while (state == platform_server::HttpRequestReader::State::Complete) {
            const auto request = reader.Take();
            if (request.body.size() > 4096) std::abort();  // the cap must hold
            state = reader.Resume();
        }
        if (state == platform_server::HttpRequestReader::State::Refused) {
            if (reader.refusal().status < 400 || reader.refusal().status > 599) std::abort();
            return 0;  // the connection closes
        }
    }
    return 0;
}
