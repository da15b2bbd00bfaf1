// Mails as RFC 5322 messages: what a user typed never becomes a header of its own.
#include "platform_server/MailMessage.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using platform_server::MailMessage;

namespace {

// The body mixes LF, CRLF and a lone CR, and has no final line break, so that one message
// exercises each ending.
MailMessage Mail() {
    MailMessage m;
    m.fromName = "Velmora";
    m.fromAddress = "velmora@example.org";
    m.toAddress = "ann@example.org";
    m.subject = "Hello";
    m.body = "one\ntwo\r\nthree\rfour";
    return m;
}

// Keeps order and duplicates, so an injected, lost or moved header makes the comparison with
// kHeaders fail.
std::vector<std::string> HeaderNames(const std::string& text) {
    std::vector<std::string> names;
    for (const auto& [name, value] : MailMessage::ReadHeaders(text)) names.push_back(name);
    return names;
}

// Order matters: the tests compare the whole list and read index 1 as From and index 3 as Subject.
const std::vector<std::string> kHeaders{
    "Date",       "From",         "To",           "Subject",
    "Message-ID", "MIME-Version", "Content-Type", "Content-Transfer-Encoding"};

TEST(MailMessage, AddressesWithLineBreaksOrSpacesAreRefused) {
    // Each entry breaks one rule: CRLF, bare LF, two addresses, an inner space, no "@", empty. An
    // address must be refused, whereas the next test expects a subject with line breaks to be
    // encoded.
    for (const std::string to :
         {"ann@example.org\r\nBcc: eve@example.org", "ann@example.org\nBcc: eve@example.org",
          "ann@example.org, eve@example.org", "ann @example.org", "annexample.org", ""}) {
        MailMessage m = Mail();
        m.toAddress = to;
        EXPECT_THROW(m.Render(std::chrono::system_clock::now(), "1@example.org"), std::invalid_argument)
            << to;
    }
}

TEST(MailMessage, TextsWithLineBreaksOrOtherScriptsTravelEncodedAndReadBackWhole) {
    struct Case {
        std::string subject;
        bool encoded;
    };
    for (const auto& c : std::vector<Case>{
             {"Confirm your e-mail", false},
             {"Bekræft din e-mailadresse", true},
             {"Hi\r\nBcc: eve@example.org", true},
             {"=?UTF-8?B?SGk=?=", true},                                 // would otherwise read back as "Hi"
             {std::string(60, 'x') + "ø" + std::string(60, 'y'), true},  // long: several folded words
         }) {
        MailMessage m = Mail();
        m.subject = c.subject;
        // The same text serves as display name, so From is put to the same test as Subject.
        m.fromName = c.subject;
        const std::string text = m.Render(std::chrono::system_clock::now(), "1@example.org");
        EXPECT_EQ(HeaderNames(text), kHeaders) << text;
        const auto headers = MailMessage::ReadHeaders(text);
        EXPECT_EQ(headers[3].second, c.subject);
        EXPECT_EQ(headers[1].second, c.subject + " <velmora@example.org>");
        // Both sides are booleans: a plain subject must stand verbatim after "Subject: ", and an
        // encoded one must not.
        EXPECT_EQ(text.find("Subject: " + c.subject) == std::string::npos, c.encoded) << text;
        // Walks the header lines and stops at the empty line before the body, where end equals
        // start. For "A: 1\r\nB: 2\r\n\r\n" the pairs are 0 and 4, 6 and 10, then 12 and 12, which
        // ends the loop.
        for (std::size_t start = 0, end;
             (end = text.find("\r\n", start)) != std::string::npos && end != start; start = end + 2)
            EXPECT_LE(end - start, 998u) << "no header line is longer than RFC 5322 allows";
    }
}

TEST(MailMessage, TheBodyEndsEveryLineWithCrLf) {
    // A fixed time makes the Date line predictable, down to the zero-padded day and hour.
    const std::string text =
        Mail().Render(std::chrono::system_clock::from_time_t(1798880738), "1@example.org");
    EXPECT_THAT(text, testing::HasSubstr("Date: Sat, 02 Jan 2027 09:05:38 +0000\r\n"));
    // The leading "\r\n\r\n" is the end of the headers, which pins the body from its first
    // character.
    EXPECT_THAT(text, testing::EndsWith("\r\n\r\none\r\ntwo\r\nthree\r\nfour\r\n"));
}

}  // namespace
