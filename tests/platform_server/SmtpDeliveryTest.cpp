// With an SMTP URL the server hands each mail to SMTP as well as to the mail folder. A relay on a
// loopback address may speak plain SMTP; this one records what it is given.
#include "tests/support/HttpTestClient.h"
#include "tests/support/PlatformServerFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <thread>

namespace {

// Runs a one-connection SMTP relay on a loopback port in its own thread and checks that a
// confirmation mail delivered through it equals the one filed in the mail folder. The constructor
// binds the port and starts the thread, which answers each command and collects the commands and
// the message in two strings. No lock guards these strings, so the test reads them only after
// Finish has joined the thread.
class RecordingSmtpRelay {
public:
    RecordingSmtpRelay() {
        listener = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
        listen(listener, 1);
        // The zeroed address asked for port 0, which lets the kernel choose a free one.
        // getsockname tells which, before the thread starts and the test builds its URL.
        socklen_t length = sizeof address;
        getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
        port = ntohs(address.sin_port);
        thread = std::thread([this] { Serve(); });
    }
    ~RecordingSmtpRelay() {
        // If no client ever came, the thread still waits in accept. On Linux this shutdown makes
        // accept fail, Serve returns at its client check, and the join can end.
        shutdown(listener, SHUT_RDWR);
        close(listener);
        if (thread.joinable()) thread.join();
    }

    // Waits until the one connection it takes has ended.
    void Finish() {
        if (thread.joinable()) thread.join();
    }

    int port = 0;
    std::string envelope;  // the commands
    std::string data;      // the message as received, before the final "."

private:
    void Serve() {
        const int client = accept(listener, nullptr, nullptr);
        if (client < 0) return;
        auto send = [&](const std::string& line) {
            [[maybe_unused]] auto n = write(client, line.data(), line.size());
        };
        send("220 relay ESMTP\r\n");
        std::string buffer;
        bool inData = false;
        char chunk[4096];
        for (;;) {
            const auto n = read(client, chunk, sizeof chunk);
            if (n <= 0) break;
            buffer.append(chunk, static_cast<std::size_t>(n));
            // One read may bring several lines or only part of one, so this loop handles what is
            // complete and leaves the rest in buffer for the next read.
            for (;;) {
                if (inData) {
                    const auto end = buffer.find("\r\n.\r\n");
                    if (end == std::string::npos) break;
                    // Keeps the line end of the last text line and drops the dot line: for
                    // "Hi\r\n.\r\n" end is 2, data gets the first 4 bytes and all 7 are erased.
                    data = buffer.substr(0, end + 2);
                    buffer.erase(0, end + 5);
                    inData = false;
                    send("250 queued\r\n");
                    continue;
                }
                const auto end = buffer.find("\r\n");
                if (end == std::string::npos) break;
                const std::string line = buffer.substr(0, end);
                buffer.erase(0, end + 2);
                envelope += line + "\n";
                if (line.rfind("EHLO", 0) == 0) {
                    // The hyphen after the first 250 says that another line follows; the space in
                    // the second marks the last one.
                    send("250-relay\r\n250 8BITMIME\r\n");
                } else if (line.rfind("DATA", 0) == 0) {
                    send("354 go on\r\n");
                    inData = true;
                } else if (line.rfind("QUIT", 0) == 0) {
                    send("221 bye\r\n");
                    close(client);
                    return;
                } else {
                    send("250 ok\r\n");
                }
            }
        }
        close(client);
    }

    int listener = -1;
    std::thread thread;
};

TEST(SmtpDelivery, TheMailGoesToTheRelayExactlyAsItIsFiled) {
    RecordingSmtpRelay relay;
    test_support::PlatformServerFixture::Options options;
    // The relay must exist by now, since its port is known only once its constructor has run.
    options.extraConfig = R"({"smtp_url": "smtp://127.0.0.1:)" + std::to_string(relay.port) + R"("})";
    test_support::PlatformServerFixture server(options);
    server.Start();
    const auto made = server.RunCommand(
        {"user", "add", "--db", server.StoreLocation(), "--email", "relay@example.org", "--password-stdin"},
        "pw-relay\n");
    ASSERT_EQ(made.exitCode, 0) << made.err;

    test_support::HttpTestClient client(server.ApiRoot());
    const auto sent = client.PostForm("/user/email/sendConfirmEmail", {{"email", "relay@example.org"}},
                                      {{"api-key", server.ApiKey()}});
    EXPECT_EQ(sent.Json()["success"], true) << sent.body;

    const auto folder = server.DatabasePath().parent_path() / "platform-mail";
    std::string filed;
    // Each file overwrites filed, so the comparison below presumes a single mail in the folder.
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        filed = text.str();
    }
    // Until this join the relay thread may still be writing envelope and data.
    relay.Finish();
    EXPECT_THAT(relay.envelope, testing::HasSubstr("MAIL FROM:<velmora-platform@localhost>"));
    EXPECT_THAT(relay.envelope, testing::HasSubstr("RCPT TO:<relay@example.org>"));
    EXPECT_FALSE(filed.empty());
    EXPECT_EQ(relay.data, filed);
    EXPECT_EQ(server.Log().find("was not sent"), std::string::npos) << server.Log();
}

}  // namespace
