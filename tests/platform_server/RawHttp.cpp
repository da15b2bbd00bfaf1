/*
 * Sends a request byte for byte to a loopback port and parses a single HTTP answer from what comes
 * back. The request goes out first, then the reply is collected in one growing buffer under a
 * fixed deadline, and its head decides how many body bytes to wait for.
 */
#include "tests/platform_server/RawHttp.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <stdexcept>

namespace platform_server_test {

std::string RawReply::Header(const std::string& name) const {
    auto found = headers.find(name);
    return found == headers.end() ? "" : found->second;
}

int ConnectLoopback(int port) {
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (fd < 0 || connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        if (fd >= 0) close(fd);
        throw std::runtime_error("cannot connect to port " + std::to_string(port));
    }
    return fd;
}

RawReply ReadReply(int fd, std::chrono::milliseconds wait) {
    // The deadline is fixed once, so a reply that trickles in cannot extend the wait with each
    // read.
    const auto deadline = std::chrono::steady_clock::now() + wait;
    std::string text;
    std::size_t headEnd = std::string::npos;
    std::size_t wanted = std::string::npos;
    RawReply reply;
    while (true) {
        // The head is parsed once, as soon as its blank line has arrived; afterwards headEnd is
        // set and this block is skipped.
        if (headEnd == std::string::npos && (headEnd = text.find("\r\n\r\n")) != std::string::npos) {
            std::size_t line = text.find("\r\n");
            // In "HTTP/1.1 200 OK" the three status digits start at offset 9.
            reply.status = std::stoi(text.substr(9, 3));
            // Each pass takes the field between two line ends. The last field's line end is also
            // the start of the blank line, so next equals headEnd and the loop stops.
            while (line < headEnd) {
                const std::size_t next = text.find("\r\n", line + 2);
                const std::string field = text.substr(line + 2, next - line - 2);
                const auto colon = field.find(':');
                std::string name = field.substr(0, colon);
                std::transform(name.begin(), name.end(), name.begin(),
                               [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
                std::string value = colon == std::string::npos ? "" : field.substr(colon + 1);
                value.erase(0, value.find_first_not_of(' '));
                reply.headers[name] = value;
                line = next;
            }
            // With headEnd at 40 and a length of 5, the reply is complete at 49 bytes. Without a
            // length, reading goes on until close, error or deadline.
            wanted = reply.Has("content-length") ? headEnd + 4 + std::stoul(reply.Header("content-length"))
                                                 : std::string::npos;
        }
        if (wanted != std::string::npos && text.size() >= wanted) break;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) break;
        pollfd ready{fd, POLLIN, 0};
        if (poll(&ready, 1, static_cast<int>(left.count())) <= 0) break;
        char buffer[16384];
        const auto n = read(fd, buffer, sizeof buffer);
        if (n <= 0) break;
        text.append(buffer, static_cast<std::size_t>(n));
    }
    // An incomplete head gives status 0, even if some bytes arrived.
    if (headEnd == std::string::npos) return RawReply{};
    reply.body =
        text.substr(headEnd + 4, wanted == std::string::npos ? std::string::npos : wanted - headEnd - 4);
    return reply;
}

RawReply RawExchange(int port, const std::string& request, std::chrono::milliseconds wait) {
    const int fd = ConnectLoopback(port);
    // send may take only part of the data, so the loop continues from the unsent rest.
    // MSG_NOSIGNAL turns a closed peer into an error return instead of SIGPIPE, and the reply is
    // still read after a failed send.
    for (std::size_t sent = 0; sent < request.size();) {
        const auto n = send(fd, request.data() + sent, request.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) break;
        sent += static_cast<std::size_t>(n);
    }
    RawReply reply = ReadReply(fd, wait);
    close(fd);
    return reply;
}

}  // namespace platform_server_test
