#pragma once
// Reads HTTP/1.x requests from the bytes of one connection as they arrive, in any pieces: the head
// (request line and headers) and then a Content-Length body. A request is handed on only once it
// is complete, so no worker ever waits on a slow client. Refused before any handler sees them:
// heads and bodies over their caps, conflicting or malformed Content-Length, and chunked bodies
// (the game never sends them; 411 asks for a length).
#include "platform_server/HttpRequest.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace platform_server {

class HttpRequestReader {
public:
    struct Limits {
        std::size_t maxHeadBytes = 64 * 1024;
        std::size_t maxBodyBytes = 1024 * 1024;
    };
    // Why a request was refused: the status and a message to answer with. The connection closes.
    struct Refusal {
        int status = 400;
        std::string code = "bad_request";
        std::string message;
    };
    enum class State { NeedMore, Complete, Refused };

    explicit HttpRequestReader(Limits limits) : limits(limits) {}

    // Takes the next bytes of the connection. Complete: Take() the request; bytes past it are kept
    // for the next one (pipelining). Refused: see refusal().
    State Append(std::string_view bytes);
    // Re-examines what is buffered (after a Take(), for a request already sent behind it).
    State Resume() { return Append({}); }
    HttpRequest Take();
    const Refusal& refusal() const { return refused; }

    // Whether any byte of a request not yet complete has arrived.
    bool Started() const { return !buffer.empty() || headRead; }
    // Whether the client waits for "100 Continue" before it sends the body (asked once).
    bool WantsContinue();

    // The head alone ("GET / HTTP/1.1\r\nHost: x\r\n" without the blank line), into `request`.
    // Also checks the Content-Length rules; `bodyLength` is the declared length.
    static std::optional<Refusal> ParseHead(std::string_view head, HttpRequest& request,
                                            std::size_t& bodyLength);
    // Percent-decodes once; a '%' not followed by two hex digits stays as it is.
    static std::string DecodePath(std::string_view path);

private:
    State Refuse(int status, std::string code, std::string message);

    Limits limits;
    std::string buffer;
    bool headRead = false;
    bool continueAsked = false;
    bool continueAnswered = false;
    std::size_t bodyLength = 0;
    HttpRequest current;
    Refusal refused;
    State state = State::NeedMore;
};

}  // namespace platform_server
