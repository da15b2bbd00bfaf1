// The web site's pages of the real executable, as a browser meets them: the sign-up, forgotten
// password and reset forms with their cookie-bound form tokens, the languages, the escaping.
#include "tests/platform_server/RawHttp.h"
#include "tests/support/HttpTestClient.h"
#include "tests/support/PlatformServerFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>

using platform_server_test::RawExchange;
using platform_server_test::RawReply;
using test_support::HttpTestClient;
using test_support::PlatformServerFixture;
using testing::HasSubstr;
using testing::Not;

namespace {

// Starts the real server on loopback and sends it hand-built HTTP requests, checks status, headers
// and HTML, and confirms the effects through the JSON API rather than from the page alone. A form
// test first opens the page to collect a cookie and a hidden token, then posts the two back
// together. Password resets take a detour: the server leaves its mail as a file, the test picks
// the link out of it and opens that link like any other page. Tests on the Site fixture have a
// server to themselves, so accounts and sessions made in one do not reach another.
constexpr const char* kPassword = "Pantry-Safe-2041";

// The static helpers work on a reply or on plain values; the others need the running server.
// GoogleTest builds a new object for each test and the constructor starts the server, so a test
// body can send requests at once.
class Site : public testing::Test {
protected:
    Site() : server(Options()) { server.Start(); }
    // Static because the constructor calls it while initialising `server`, before the object's
    // members can be used. Request logging is on for the reset test, which searches the server's
    // log for the new password.
    static PlatformServerFixture::Options Options() {
        PlatformServerFixture::Options options;
        options.logRequests = true;
        return options;
    }

    static std::string Encode(const std::vector<std::pair<std::string, std::string>>& fields) {
        return HttpTestClient::FormEncode(fields);
    }
    // Sends the target exactly as given, so callers percent-encode it themselves. An empty cookie
    // leaves the Cookie header out altogether, as from a browser that holds none. "Connection:
    // close" asks the server to end the connection after its one reply.
    RawReply Get(const std::string& target, const std::string& cookie = "") {
        return RawExchange(server.Port(), "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" +
                                              (cookie.empty() ? "" : "Cookie: " + cookie + "\r\n") +
                                              "Connection: close\r\n\r\n");
    }
    // Content-Length counts the bytes of the finished body, so Encode has to run first. The type
    // is a parameter so that a test can send a well-formed form body under another media type.
    RawReply Post(const std::string& target, const std::string& body, const std::string& cookie,
                  const std::string& type = "application/x-www-form-urlencoded") {
        return RawExchange(server.Port(), "POST " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" +
                                              (cookie.empty() ? "" : "Cookie: " + cookie + "\r\n") +
                                              "Content-Type: " + type +
                                              "\r\nContent-Length: " + std::to_string(body.size()) +
                                              "\r\nConnection: close\r\n\r\n" + body);
    }
    // "velmora_form=..." from a page's Set-Cookie.
    static std::string CookieOf(const RawReply& page) {
        // Keeps name and value and drops the attributes: "a=b; HttpOnly" gives "a=b", the form a
        // Cookie header takes. Without a ';' find returns npos and the whole value is kept.
        const std::string set = page.Header("set-cookie");
        return set.substr(0, set.find(';'));
    }
    // Accepts exactly 64 lowercase hex digits; another value, or no such field, gives an empty
    // string. The "re" delimiters are needed because the pattern itself contains )" which would
    // end a plain raw string.
    static std::string FormToken(const RawReply& page) {
        std::smatch token;
        std::regex_search(page.body, token, std::regex(R"re(name="form_token" value="([0-9a-f]{64})")re"));
        return token.size() > 1 ? token[1].str() : "";
    }
    // A form page's cookie and token, as a browser holds them after opening it.
    std::pair<std::string, std::string> Open(const std::string& target) {
        const RawReply page = Get(target);
        // EXPECT, since ASSERT cannot be used in a function that returns a value. After a failure
        // the test goes on, and the returned strings may be empty.
        EXPECT_EQ(page.status, 200) << page.body;
        return {CookieOf(page), FormToken(page)};
    }

    // Returns the status word of the JSON answer, such as "success" or "not_logged_in". The client
    // lives for one call, so nothing it holds carries over to the next.
    std::string ApiStatus(const std::string& path, const test_support::HttpFields& fields) {
        HttpTestClient client(server.ApiRoot());
        return client.PostForm(path, fields, {{"api-key", server.ApiKey()}}).Json()["status"];
    }
    std::string Login(const std::string& email, const std::string& password) {
        HttpTestClient client(server.ApiRoot());
        const auto answer = client
                                .PostForm("/user/login", {{"email", email}, {"password", password}},
                                          {{"api-key", server.ApiKey()}})
                                .Json();
        // The token is read only once the status is "success", because operator[] on a const JSON
        // object needs the key to exist. A refused login therefore comes back as an empty string,
        // and the tests use that in both directions.
        return answer["status"] == "success" ? answer["sessionToken"].get<std::string>() : "";
    }
    std::string LastMailLink(const std::string& marker) {
        std::string link;
        for (const auto& entry :
             std::filesystem::directory_iterator(server.DatabasePath().parent_path() / "platform-mail")) {
            std::ifstream in(entry.path());
            std::stringstream text;
            text << in.rdbuf();
            std::smatch found;
            // A named string, because the match results hold iterators into it and are read after
            // the search.
            const std::string mail = text.str();
            if (std::regex_search(mail, found, std::regex(R"re(http://127\.0\.0\.1:\d+(/\S*))re")) &&
                found[1].str().find(marker) != std::string::npos)
                link = found[1].str();
        }
        return link;
    }

    PlatformServerFixture server;
};

// One opened form serves three posts: differing passwords give 400, a proper sign-up 200 and the
// same address again 409. So a post does not use up the token, whether it failed or succeeded. The
// order matters, as the 409 depends on the account made just before.
TEST_F(Site, TheSignUpPageCreatesAnAccountInThePlayersLanguage) {
    const RawReply page = Get("/login?action=signup&language=da&header=red&game-version=12");
    ASSERT_EQ(page.status, 200);
    EXPECT_EQ(page.Header("content-type"), "text/html; charset=utf-8");
    EXPECT_THAT(page.body, HasSubstr("<html lang=\"da\">"));
    EXPECT_THAT(page.body, HasSubstr("<h1>Opret en konto</h1>"));
    EXPECT_THAT(page.body, HasSubstr("<header class=\"red\">"));
    EXPECT_THAT(page.body, HasSubstr("Spilversion: 12"));
    EXPECT_THAT(page.body, HasSubstr("<label for=\"email\">")) << "every field has its label";
    // Searched without the closing bracket, so a script element with attributes would be found
    // too.
    EXPECT_THAT(page.body, Not(HasSubstr("<script")));
    const std::string setCookie = page.Header("set-cookie");
    EXPECT_THAT(setCookie, HasSubstr("HttpOnly"));
    EXPECT_THAT(setCookie, HasSubstr("SameSite=Strict"));
    EXPECT_THAT(page.Header("content-security-policy"), HasSubstr("default-src 'none'"));

    const auto [cookie, token] = std::pair{CookieOf(page), FormToken(page)};
    const std::string target = "/login?action=signup&language=da&header=red&game-version=12";
    const auto differ = Post(target,
                             Encode({{"form_token", token},
                                     {"email", "web@example.org"},
                                     {"password", kPassword},
                                     {"password2", "something-else"},
                                     {"birthYear", "1990"},
                                     {"gender", "female"}}),
                             cookie);
    EXPECT_EQ(differ.status, 400);
    EXPECT_THAT(differ.body, HasSubstr("De to adgangskoder er ikke ens."));
    EXPECT_THAT(differ.body, HasSubstr("value=\"web@example.org\"")) << "typed values stay, passwords do not";
    // The first of the two fields held this password, so its absence shows that the form came back
    // without it filled in.
    EXPECT_THAT(differ.body, Not(HasSubstr(kPassword)));

    const auto created = Post(target,
                              Encode({{"form_token", token},
                                      {"email", "web@example.org"},
                                      {"password", kPassword},
                                      {"password2", kPassword},
                                      {"displayname", "Web Chef"},
                                      {"birthYear", "1990"},
                                      {"gender", "female"}}),
                              cookie);
    EXPECT_EQ(created.status, 200) << created.body;
    EXPECT_THAT(created.body, HasSubstr("Konto oprettet"));
    // The page's word is not enough: a login through the API shows that the account exists and
    // takes this password.
    EXPECT_FALSE(Login("web@example.org", kPassword).empty());
    const auto again = Post(target,
                            Encode({{"form_token", token},
                                    {"email", "web@example.org"},
                                    {"password", kPassword},
                                    {"password2", kPassword},
                                    {"birthYear", "1990"},
                                    {"gender", "female"}}),
                            cookie);
    EXPECT_EQ(again.status, 409);
    EXPECT_THAT(again.body, HasSubstr("Der findes allerede en konto"));
}

// French and an empty value fall back to English, and a code with a region, such as da-DA, gives
// the same heading as da. The second half puts markup into query parameters and into a path and
// looks at how it comes out in the HTML.
TEST_F(Site, PagesSpeakTheFourLanguagesAndEscapeWhatTheyAreGiven) {
    struct Case {
        std::string language;
        std::string heading;
    };
    for (const auto& c : std::vector<Case>{{"en", "Forgot your password?"},
                                           {"da", "Har du glemt din adgangskode?"},
                                           {"es", "¿Has olvidado tu contraseña?"},
                                           {"de", "Passwort vergessen?"},
                                           {"fr", "Forgot your password?"},
                                           {"", "Forgot your password?"},
                                           // The game's links carry its language codes.
                                           {"da-DA", "Har du glemt din adgangskode?"},
                                           {"es-ES", "¿Has olvidado tu contraseña?"},
                                           {"de-DE", "Passwort vergessen?"},
                                           {"en-US", "Forgot your password?"},
                                           {"fr-FR", "Forgot your password?"}}) {
        const RawReply page = Get("/login?action=forgot-password&language=" + c.language);
        EXPECT_EQ(page.status, 200);
        EXPECT_THAT(page.body, HasSubstr("<h1>" + c.heading + "</h1>")) << c.language;
    }
    // Decoded, game-version reads "><script>alert(1)</script>, which would close an attribute and
    // open an element if written out raw; header tries the same with a <b>.
    const RawReply hostile =
        Get("/login?action=signup&game-version=%22%3E%3Cscript%3Ealert(1)%3C/script%3E&header=%22%3E%3Cb%3E");
    EXPECT_THAT(hostile.body, Not(HasSubstr("<script>")));
    // The check before this one would also pass if the page dropped the value. This one shows that
    // it is still displayed, with its quote and brackets as entities.
    EXPECT_THAT(hostile.body, HasSubstr("&quot;&gt;&lt;script&gt;alert(1)&lt;/script&gt;"));
    // For header just the raw form is ruled out; the page may escape the value or leave it out.
    EXPECT_THAT(hostile.body, Not(HasSubstr("\"><b>")));

    // %2F keeps the slash inside one path segment, so the name reaches the page whole, is decoded
    // to <b>2024-autumn</b> and then escaped. The notice that the version is gone comes with
    // status 200.
    const RawReply download = Get("/download/%3Cb%3E2024-autumn%3C%2Fb%3E?language=de");
    EXPECT_EQ(download.status, 200);
    EXPECT_THAT(download.body, HasSubstr("Diese Version des Spiels ist nicht mehr verfügbar."));
    EXPECT_THAT(download.body, HasSubstr("&lt;b&gt;2024-autumn&lt;/b&gt;"));

    // The confirmation page of the mail's link wears the same frame.
    const RawReply confirm = Get("/user/email/confirm?token=" + std::string(64, 'a'));
    // No mail carried this token, hence the 404. The background colour is the sign that the error
    // page has the site's styling too.
    EXPECT_EQ(confirm.status, 404);
    EXPECT_THAT(confirm.body, HasSubstr("background:#eef8f7"));
}

// Follows one reset from the request to an attempt at reuse. The old password and two sessions
// exist beforehand, so the later checks can show that the change cuts off both.
TEST_F(Site, TheResetLinkSetsANewPasswordOnceAndEndsEverySession) {
    ASSERT_EQ(ApiStatus("/user/new", {{"email", "forgetful@example.org"},
                                      {"password", kPassword},
                                      {"birthYear", "1988"},
                                      {"gender", "male"}}),
              "success");
    const std::string phone = Login("forgetful@example.org", kPassword);
    const std::string laptop = Login("forgetful@example.org", kPassword);
    ASSERT_FALSE(phone.empty());

    // Asked from the page: the same answer as for an unknown address.
    const auto [cookie, token] = Open("/login?action=forgot-password&language=en");
    // Both posts use the same form pair and differ in the address alone, so equal bodies mean the
    // page does not tell which address is registered.
    const auto known = Post("/login?action=forgot-password&language=en",
                            Encode({{"form_token", token}, {"email", "forgetful@example.org"}}), cookie);
    const auto unknown = Post("/login?action=forgot-password&language=en",
                              Encode({{"form_token", token}, {"email", "stranger@example.org"}}), cookie);
    EXPECT_EQ(known.status, 200);
    EXPECT_EQ(known.body, unknown.body);
    // Read without waiting, so the mail has to be on disk by the time the post is answered.
    const std::string link = LastMailLink("action=reset-password");
    ASSERT_FALSE(link.empty());

    const RawReply form = Get(link);
    ASSERT_EQ(form.status, 200) << form.body;
    EXPECT_THAT(form.body, HasSubstr("Choose a new password"));
    EXPECT_EQ(form.Header("referrer-policy"), "no-referrer") << "the token stays out of Referer headers";
    // The reset page hands out a cookie and token of its own; the pair from the forgotten-password
    // form is not carried over.
    const std::string formCookie = CookieOf(form);
    const std::string formToken = FormToken(form);
    const std::string newPassword = "Fridge-Cold-4degrees";
    // Five characters, below the minimum of eight. The refusal must leave the link usable, because
    // the next post goes to the same link with the same pair.
    const auto tooShort = Post(
        link, Encode({{"form_token", formToken}, {"password", "short"}, {"password2", "short"}}), formCookie);
    EXPECT_EQ(tooShort.status, 400);
    EXPECT_THAT(tooShort.body, HasSubstr("at least 8 characters"));
    const auto set =
        Post(link, Encode({{"form_token", formToken}, {"password", newPassword}, {"password2", newPassword}}),
             formCookie);
    EXPECT_EQ(set.status, 200) << set.body;
    EXPECT_THAT(set.body, HasSubstr("Password changed"));

    EXPECT_TRUE(Login("forgetful@example.org", kPassword).empty()) << "the old password fails";
    EXPECT_FALSE(Login("forgetful@example.org", newPassword).empty());
    // Both tokens come from logins before the reset, so the new password ends sessions that were
    // already open.
    EXPECT_EQ(ApiStatus("/user/loggedIn", {{"sessionToken", phone}}), "not_logged_in");
    EXPECT_EQ(ApiStatus("/user/loggedIn", {{"sessionToken", laptop}}), "not_logged_in");

    EXPECT_EQ(Get(link).status, 404) << "single use";
    // The form pair was accepted a moment ago, so the 404 comes from the spent link and not from
    // the form check, which answers 403.
    const auto reused = Post(
        link,
        Encode(
            {{"form_token", formToken}, {"password", "Another-Pass-99"}, {"password2", "Another-Pass-99"}}),
        formCookie);
    EXPECT_EQ(reused.status, 404);
    // Still the first new password: the refused post changed nothing.
    EXPECT_FALSE(Login("forgetful@example.org", newPassword).empty());
    // The password has by now gone out in form bodies and logins, so a log of request contents
    // would hold it. The check means something only with logRequests set in Options.
    EXPECT_EQ(server.Log().find(newPassword), std::string::npos);
}

// Each reset case spoils one part of an otherwise valid post and must get the same 403 page. What
// matters as much is the state afterwards: the old password works, the link is unspent and the
// sign-up made no account.
TEST_F(Site, AFormPostWithoutItsCookieAndTokenIsRefusedAndChangesNothing) {
    ASSERT_EQ(ApiStatus("/user/new", {{"email", "victim@example.org"},
                                      {"password", kPassword},
                                      {"birthYear", "1980"},
                                      {"gender", "other"}}),
              "success");
    // The answer is not checked here; without a mail the assertion on the link fails.
    ApiStatus("/user/password/sendResetEmail", {{"email", "victim@example.org"}});
    const std::string link = LastMailLink("action=reset-password");
    ASSERT_FALSE(link.empty());
    // Neither visit sends a cookie, so they count as two browsers with a pair each. otherCookie is
    // therefore genuine but does not belong to token.
    const auto [cookie, token] = Open(link);
    const auto [otherCookie, otherToken] = Open(link);
    const auto [signupCookie, signupToken] = Open("/login?action=signup");
    (void)otherToken;
    (void)signupCookie;
    const std::string evil = "Evil-Password-666";
    struct Case {
        std::string what, body, cookie, type;
    };
    // Begins with '&' so that it can follow form_token=...; the case without a token cuts that
    // character off with substr(1). The password is letters, digits and hyphens, so it needs no
    // encoding.
    const std::string fields = "&password=" + evil + "&password2=" + evil;
    for (const auto& c : std::vector<Case>{
             {"no token", fields.substr(1), cookie, "application/x-www-form-urlencoded"},
             {"no cookie", "form_token=" + token + fields, "", "application/x-www-form-urlencoded"},
             {"another browser's cookie", "form_token=" + token + fields, otherCookie,
              "application/x-www-form-urlencoded"},
             {"another form's token", "form_token=" + signupToken + fields, cookie,
              "application/x-www-form-urlencoded"},
             {"a plain-text body", "form_token=" + token + fields, cookie, "text/plain"},
         }) {
        const auto refused = Post(link, c.body, c.cookie, c.type);
        EXPECT_EQ(refused.status, 403) << c.what << ": " << refused.body;
        EXPECT_THAT(refused.body, HasSubstr("This form cannot be sent")) << c.what;
    }
    // Both logins are needed: the first shows that the new password was not taken, the second that
    // the old one was not disturbed.
    EXPECT_TRUE(Login("victim@example.org", evil).empty());
    EXPECT_FALSE(Login("victim@example.org", kPassword).empty());
    EXPECT_EQ(Get(link).status, 200) << "the link still works for its owner";

    // Here the cookie is genuine and the token is missing, in a form that is otherwise complete
    // enough to create an account.
    const auto signup = Post("/login?action=signup",
                             Encode({{"email", "forged@example.org"},
                                     {"password", kPassword},
                                     {"password2", kPassword},
                                     {"birthYear", "1990"},
                                     {"gender", "male"}}),
                             signupCookie);
    EXPECT_EQ(signup.status, 403);
    HttpTestClient client(server.ApiRoot());
    // A 403 page alone would not rule out that the account was made before the refusal, so the API
    // is asked whether the address is taken.
    EXPECT_EQ(
        client
            .PostForm("/user/email/taken", {{"email", "forged@example.org"}}, {{"api-key", server.ApiKey()}})
            .Json()["taken"],
        false);
}

}  // namespace

namespace {

// Builds its own server because Site fixes its options. With the API moved under /wp-json, the
// pages still answer at the root and not below that prefix.
TEST(SiteRoot, ThePagesStayAtTheOriginsRootWhateverTheApiRoot) {
    PlatformServerFixture::Options options;
    options.apiRootPath = "/wp-json";
    PlatformServerFixture server(options);
    server.Start();
    const auto get = [&](const std::string& target) {
        return RawExchange(server.Port(),
                           "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n");
    };
    EXPECT_EQ(get("/login?action=signup").status, 200);
    // The request line is written by hand, so the doubled slash and the trailing one reach the
    // server unchanged, and the page is found all the same.
    EXPECT_EQ(get("//login/?action=forgot-password").status, 200);
    EXPECT_EQ(get("/download/2026-spring").status, 200);
    EXPECT_EQ(get("/wp-json/login?action=signup").status, 404);
    // With no version name after the slash there is no page to show.
    EXPECT_EQ(get("/download/").status, 404);
    // HEAD must find the page as GET does; just the status is compared.
    const RawReply head = RawExchange(
        server.Port(), "HEAD /login?action=signup HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n");
    EXPECT_EQ(head.status, 200);
}

}  // namespace
