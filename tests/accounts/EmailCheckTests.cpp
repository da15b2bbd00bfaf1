/*
 * Checks which strings are accepted as e-mail addresses. A table of single addresses fixes the
 * rules for the local part, host labels and bracketed IP addresses, and a second test feeds in
 * strings of about 100,000 characters that must all be refused. Both call one static function with
 * a plain string, so the tests need no fixture, share no state and can run in either order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "accounts/EmailAddressCheck.h"

namespace {

using Orv::Authentication::EmailAddressCheck;

TEST(EmailAddressCheck, FollowsTheAddressRules) {
    struct Case {
        std::string address;
        bool valid;
    };
    // The longest local part accepted; one more character must be refused.
    const std::string local64(64, 'a');
    // The longest host label accepted; the row that appends another "b" makes 64 and must fail.
    const std::string label63(63, 'b');
    for (const auto& c : std::vector<Case>{
             {"player@example.com", true},
             {"Player.Name+tag@Sub.Example.COM", true},
             {"player@localhost", false},  // a host of one label
             {local64.substr(0, 63) + "x@example.com", true},
             {local64 + "x@example.com", false},  // 65 before the "@"
             {local64 + "@example.com", true},
             {"a@" + label63 + ".com", true},
             {"a@" + label63 + "b.com", false},
             {std::string(120, 'a') + "@" + std::string(60, 'b') + "." + std::string(60, 'c') + ".dk", false},
             {"first.last@example.org", true},
             {".first@example.org", false},
             {"first.@example.org", false},
             {"first..last@example.org", false},
             {"!#$%&'*+-/=?^_`{|}~@example.org", true},
             {"jørgen.ærø@example.dk", true},
             {"用户@example.com", true},
             {"a b@example.com", false},
             {R"("a b"@example.com)", false},  // a space in quotes must be escaped
             {R"("a\ b"@example.com)", true},
             {R"("a@b"@example.com)", true},
             {R"("unclosed@example.com)", false},
             {"two@@example.com", false},
             {"a@b@example.com", false},
             {"a@ex-ample.com", true},
             {"a@ex--ample.com", true},
             {"a@-example.com", false},
             {"a@example-.com", false},
             {"a@xn--bcher-kva.example", true},
             {"a@example.xn--p1ai", true},
             {"a@example.c0m", true},
             {"a@example.0com", false},  // the last label starts with a letter
             {"a@example.co-uk", true},
             {"a@example.co--uk", false},
             {"a@exämple.com", false},
             {"a@[192.168.0.1]", true},
             {"a@[192.168.0.256]", false},
             {"a@[192.168.00.1]", false},
             {"a@[IPv6:2001:db8:0:0:0:0:2:1]", true},
             {"a@[IPv6:2001:db8::2:1]", true},
             {"a@[ipv6:2001:DB8::1]", true},
             {"a@[IPv6:1:2:3:4:5:6:7]", false},
             {"a@[IPv6:1:2:3::4:5:6:7]", false},  // "::" with seven groups
             {"a@[IPv6:1::2::3]", false},
             {"a@[IPv6:::ffff:192.0.2.1]", true},
             {"a@[IPv6:1:2:3:4:5:6:192.0.2.1]", true},
             {"a@[IPv6:1:2:3::4:5:192.0.2.1]", false},  // "::" with five groups before the IPv4 part
             {"a@[IPv6:12345::1]", false},
             {"@example.com", false},
             {"player@", false},
             {"", false},
         })
        EXPECT_EQ(EmailAddressCheck::IsValid(c.address), c.valid) << c.address;
}

TEST(EmailAddressCheck, LongHostileInputsAreJudgedInOnePass) {
    // Inputs that make a backtracking matcher try every split: this test only ends if the
    // matcher is linear.
    std::string dots;
    // 50,000 labels give 100,000 characters, each label valid by itself, so the fault shows only
    // at the very end.
    for (int i = 0; i < 50000; ++i) dots += "a.";
    EXPECT_FALSE(EmailAddressCheck::IsValid(dots + "@"));
    EXPECT_FALSE(EmailAddressCheck::IsValid("a@" + dots + "-"));
    // The backslashes pair up as 50,000 escaped backslashes, so the quoted part runs on and never
    // closes.
    EXPECT_FALSE(EmailAddressCheck::IsValid("\"" + std::string(100000, '\\') + "@example.com"));
    EXPECT_FALSE(EmailAddressCheck::IsValid("a@[IPv6:" + std::string(100000, ':') + "]"));
}

}  // namespace
