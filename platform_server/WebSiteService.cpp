/*
 * Renders the HTML pages behind /login and /download/: sign-up, forgotten password, password
 * reset, an index and a download notice. Serves tells whether a path belongs here; Answer then
 * reads the query into a Context, fills the page frame and picks the page, by path first and by
 * action second. The form pages put a guard token into the form, check it on POST before acting,
 * and leave the account work to UserService. A post with a correctable fault falls through to the
 * same form, now with an error. Context is built anew for each request.
 */
#include "platform_server/WebSiteService.h"

#include "platform_server/EmailAddress.h"
#include "platform_server/FormBody.h"
#include "platform_server/RequestError.h"
#include "platform_server/SitePage.h"
#include "platform_server/SiteTexts.h"
#include "platform_server/UnixClock.h"

#include <cctype>
#include <ctime>

namespace platform_server {

namespace {

// Shared by Serves, which accepts the path, and Answer, which cuts the prefix off, so the two
// cannot disagree.
constexpr const char* kDownloadPrefix = "/download/";

// Percent-encodes each byte outside the unreserved set of URLs, so a value cannot end its own
// query parameter. A space becomes %20, and the two UTF-8 bytes of é become %C3%A9.
std::string UrlEncode(const std::string& text) {
    static const char* digits = "0123456789ABCDEF";
    std::string out;
    // The bytes must be unsigned: a negative char would be undefined for isalnum and would index
    // outside digits.
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += digits[c >> 4];
            out += digits[c & 15];
        }
    }
    return out;
}

// The first field of that name wins when a name is repeated. A missing field and an empty one both
// give "", so callers cannot tell them apart.
std::string FieldOf(const FormBody::Fields& fields, const std::string& name) {
    for (const auto& [key, value] : fields)
        if (key == name) return value;
    return "";
}

std::string Html(const std::string& text) {
    return SitePage::Escape(text);
}

std::int64_t CurrentYear() {
    const std::time_t now = static_cast<std::time_t>(UnixClock::Now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    // tm_year counts from 1900, so 127 means 2027.
    return utc.tm_year + 1900;
}

}  // namespace

// What one request asked for. Answer fills it and the page methods take it as const; Index copies
// it to build links to other pages.
struct WebSiteService::Context {
    std::string action;
    std::string language;
    std::string header;
    std::string gameVersion;
    std::string token;  // of a reset link
    SitePage::Frame frame;

    // The text comes back escaped, ready to be joined into markup. Passing it through Html again
    // would show the entities to the reader.
    std::string T(const char* key) const { return Html(SiteTexts::Get(language, key)); }
    // This page's address in `inLanguage`, with the game's keys kept.
    std::string Address(const std::string& inLanguage) const {
        // The result is a plain URL with bare ampersands, so callers pass it through Html before
        // putting it in an attribute. For action signup, language de and game version 12 it is
        // /login?action=signup&language=de&game-version=12; empty keys are left out.
        std::string address = "/login?action=" + UrlEncode(action) + "&language=" + UrlEncode(inLanguage);
        if (!header.empty()) address += "&header=" + UrlEncode(header);
        if (!gameVersion.empty()) address += "&game-version=" + UrlEncode(gameVersion);
        if (!token.empty()) address += "&token=" + UrlEncode(token);
        return address;
    }
};

WebSiteService::WebSiteService(PlatformStore& store, UserService& users, const ProfileOptions& options)
    : users(users), options(options), guard(store) {}

// rfind with position 0 is a starts-with test. The size check refuses a bare "/download/", because
// Download needs a series to show.
bool WebSiteService::Serves(const std::string& path) {
    return path == "/login" ||
           (path.rfind(kDownloadPrefix, 0) == 0 && path.size() > std::string(kDownloadPrefix).size());
}

ServiceAnswer WebSiteService::Answer(const ServiceRequest& request) const {
    FormBody::Fields query;
    try {
        query = FormBody::Parse(request.query);
    } catch (const RequestError&) {
        // A broken query is read as no query: the page still shows, in English.
    }
    Context context;
    context.action = FieldOf(query, "action");
    // The language has to be settled before the first call of T below, which looks its texts up by
    // it.
    context.language = SiteTexts::Language(FieldOf(query, "language"));
    context.header = FieldOf(query, "header");
    context.gameVersion = FieldOf(query, "game-version");
    context.token = FieldOf(query, "token");
    context.frame.language = context.language;
    context.frame.redHeader = context.header == "red";
    // The version comes straight from the query, so it is cut to 40 bytes and escaped before it
    // enters the footer.
    if (!context.gameVersion.empty())
        context.frame.footer = context.T("game_version") + ": " + Html(context.gameVersion.substr(0, 40));
    // Downloads are told by path before the action is looked at, so an action in their query has
    // no effect. Their pages also carry no language links, which are added further down.
    if (request.path.rfind(kDownloadPrefix, 0) == 0) {
        if (request.method != "GET")
            return SitePage::Render(405, context.frame, context.T("not_found_title"), "");
        return Download(context, request.path.substr(std::string(kDownloadPrefix).size()));
    }
    // Any other action becomes "", the index. This must come before the links are built, since
    // Address writes the action into them.
    if (context.action != "signup" && context.action != "forgot-password" &&
        context.action != "reset-password")
        context.action = "";
    // Each link leads to the same page in another language. Address keeps the token as well, so
    // switching language on a reset page does not lose the reset link.
    for (const char* language : SiteTexts::kLanguages) {
        const bool current = context.language == language;
        context.frame.languageLinks += "<a href=\"" + Html(context.Address(language)) + "\" lang=\"" +
                                       language + "\"" + (current ? " aria-current=\"page\"" : "") + ">" +
                                       Html(SiteTexts::NameOf(language)) + "</a>";
    }
    if (context.action == "signup") return SignUp(request, context);
    if (context.action == "forgot-password") return ForgotPassword(request, context);
    if (context.action == "reset-password") return ResetPassword(request, context);
    // The form pages above take posts themselves; the index has nothing to post to.
    if (request.method != "GET")
        return SitePage::Render(405, context.frame, context.T("not_found_title"), "");
    return Index(context);
}

namespace {

// A page with a form: the token field and, for a browser without our cookie, the cookie itself.
ServiceAnswer FormPage(int status, const SitePage::Frame& frame, const std::string& title,
                       const std::string& body, const FormGuard::Issued& issued) {
    ServiceAnswer answer = SitePage::Render(status, frame, title, body);
    if (!issued.setCookie.empty()) answer.headers.emplace_back("Set-Cookie", issued.setCookie);
    return answer;
}

// An empty text gives no box at all, which lets the form pages call this on the first showing too.
// The text goes in unescaped; callers pass the result of T.
std::string ErrorBox(const std::string& text) {
    return text.empty() ? "" : "<p class=\"error\" role=\"alert\" id=\"form-error\">" + text + "</p>\n";
}

// The id doubles as the posted name, so it must match the name that FieldOf reads. With a hint,
// aria-describedby ties the input to the hint paragraph. Label, attributes and hint are inserted
// as they are, so callers escape the values inside them.
std::string Field(const std::string& id, const std::string& label, const std::string& attributes,
                  const std::string& hint = "") {
    return "<label for=\"" + id + "\">" + label + "</label>\n<input id=\"" + id + "\" name=\"" + id + "\" " +
           attributes + (hint.empty() ? "" : " aria-describedby=\"" + id + "-hint\"") + ">\n" +
           (hint.empty() ? "" : "<p class=\"hint\" id=\"" + id + "-hint\">" + hint + "</p>\n");
}

}  // namespace

ServiceAnswer WebSiteService::SignUp(const ServiceRequest& request, const Context& context) const {
    // Issued on a POST as well, because a post with a fault shows the form again and that form
    // needs a token. The form name given here must match the one given to Check.
    const FormGuard::Issued issued = guard.Issue(request, "signup");
    std::string error;
    int status = 200;
    const FormBody::Fields& posted = request.form;
    if (request.method == "POST") {
        // Checked before any posted field is used, so a refused post neither counts as an e-mail
        // check nor creates an account.
        if (!guard.Check(request, "signup", FieldOf(posted, FormGuard::kFieldName))) {
            ServiceAnswer refused =
                SitePage::Render(403, context.frame, SiteTexts::Get(context.language, "forged_title"),
                                 "<p>" + context.T("forged_body") + "</p>");
            return refused;
        }
        UserService::NewAccount account;
        account.email = FieldOf(posted, "email");
        account.password = FieldOf(posted, "password");
        account.displayName = FieldOf(posted, "displayname");
        account.birthYear = FieldOf(posted, "birthYear");
        account.gender = FieldOf(posted, "gender");
        // The game's own order of checks, so the page and the game say the same.
        const char* fault = nullptr;
        // Only the first fault is reported: a bad address with a short password gives err_email.
        // The repeated password is compared here because NewAccount carries just one.
        // CountEmailCheck stands last since calling it uses up one of the client's checks, and a
        // post that failed earlier should not cost one.
        if (!EmailAddress::Accept(account.email))
            fault = "err_email";
        else if (account.password.size() < UserService::kMinPasswordCharacters)
            fault = "err_short";
        else if (account.password != FieldOf(posted, "password2"))
            fault = "err_differ";
        else if (account.birthYear.empty() || account.gender.empty())
            fault = "err_choose";
        else if (!users.CountEmailCheck(request.peer))
            fault = "err_busy";
        if (!fault) {
            // Reached only when the checks above found nothing, but the account can still be
            // refused, for instance because the address is taken.
            const UserService::Outcome outcome = users.CreateCheckedAccount(account);
            if (outcome.status == "success")
                return SitePage::Render(200, context.frame, SiteTexts::Get(context.language, "created_title"),
                                        "<p>" + context.T("created_body") + "</p>");
            // Statuses without a text of their own, such as missing_fields and invalid_field, end
            // as err_field.
            fault = outcome.status == "email_taken"          ? "err_taken"
                    : outcome.status == "password_too_short" ? "err_short"
                    : outcome.status == "invalid_email"      ? "err_email"
                                                             : "err_field";
        }
        error = context.T(fault);
        // The conversion to std::string makes this compare the characters; two const char pointers
        // would be compared by address. A taken address answers 409, too many checks 429, any
        // other fault 400.
        status = std::string(fault) == "err_taken" ? 409 : std::string(fault) == "err_busy" ? 429 : 400;
    }

    // On the first showing nothing was posted, so both are "" and no year or gender is
    // preselected.
    const std::string chosenYear = FieldOf(posted, "birthYear");
    const std::string chosenGender = FieldOf(posted, "gender");
    std::string years = "<option value=\"\">" + context.T("choose") + "</option>";
    const std::int64_t year = CurrentYear();
    // Runs from the youngest offered age to the oldest, newest year first: in 2027 the list goes
    // from 2009 down to 1927, 83 entries.
    for (std::int64_t y = year - 18; y >= year - 100; --y) {
        const std::string text = std::to_string(y);
        years += "<option" + std::string(text == chosenYear ? " selected" : "") + ">" + text + "</option>";
    }
    std::string genders = "<option value=\"\">" + context.T("choose") + "</option>";
    // The key is what the form posts and what NewAccount expects as gender; the mapped text is
    // only the label shown.
    for (const auto& [key, shown] : options.Json()["genders"].items())
        genders += "<option value=\"" + Html(key) + "\"" + (key == chosenGender ? " selected" : "") + ">" +
                   Html(shown.get<std::string>()) + "</option>";
    // The form posts back to its own address, so language, header and game version survive a
    // failed try. E-mail, display name, year and gender are filled in again, but the passwords are
    // not sent back and must be retyped.
    const std::string body =
        ErrorBox(error) + "<form method=\"post\" action=\"" + Html(context.Address(context.language)) +
        "\">\n" + "<input type=\"hidden\" name=\"" + FormGuard::kFieldName + "\" value=\"" + issued.token +
        "\">\n" +
        Field("email", context.T("email"),
              "type=\"email\" autocomplete=\"email\" required value=\"" + Html(FieldOf(posted, "email")) +
                  "\"") +
        Field("password", context.T("password"),
              "type=\"password\" autocomplete=\"new-password\" minlength=\"8\" required",
              context.T("password_hint")) +
        Field("password2", context.T("password_again"),
              "type=\"password\" autocomplete=\"new-password\" required") +
        Field("displayname", context.T("display_name"),
              "type=\"text\" autocomplete=\"nickname\" maxlength=\"100\" value=\"" +
                  Html(FieldOf(posted, "displayname")) + "\"") +
        "<label for=\"birthYear\">" + context.T("birth_year") +
        "</label>\n<select id=\"birthYear\" name=\"birthYear\" required>" + years + "</select>\n" +
        "<label for=\"gender\">" + context.T("gender") +
        "</label>\n<select id=\"gender\" name=\"gender\" required>" + genders + "</select>\n" +
        "<button type=\"submit\">" + context.T("create_button") + "</button>\n</form>";
    return FormPage(status, context.frame, SiteTexts::Get(context.language, "signup_title"), body, issued);
}

// Works like SignUp with a single field. The post has two outcomes after the guard check: the sent
// page for an acceptable address, or the form again with 400.
ServiceAnswer WebSiteService::ForgotPassword(const ServiceRequest& request, const Context& context) const {
    const FormGuard::Issued issued = guard.Issue(request, "forgot-password");
    std::string error;
    int status = 200;
    if (request.method == "POST") {
        if (!guard.Check(request, "forgot-password", FieldOf(request.form, FormGuard::kFieldName)))
            return SitePage::Render(403, context.frame, SiteTexts::Get(context.language, "forged_title"),
                                    "<p>" + context.T("forged_body") + "</p>");
        const std::string email = FieldOf(request.form, "email");
        if (EmailAddress::Accept(email)) {
            // The same page whether or not the address has an account.
            users.RequestPasswordReset(email, context.language);
            return SitePage::Render(200, context.frame, SiteTexts::Get(context.language, "sent_title"),
                                    "<p>" + context.T("sent_body") + "</p>");
        }
        // This error speaks only of the form of the address, so it does not reveal whether an
        // account exists.
        error = context.T("err_email");
        status = 400;
    }
    const std::string body = ErrorBox(error) + "<p>" + context.T("forgot_body") +
                             "</p>\n<form method=\"post\" action=\"" +
                             Html(context.Address(context.language)) + "\">\n<input type=\"hidden\" name=\"" +
                             FormGuard::kFieldName + "\" value=\"" + issued.token + "\">\n" +
                             Field("email", context.T("email"),
                                   "type=\"email\" autocomplete=\"email\" required value=\"" +
                                       Html(FieldOf(request.form, "email")) + "\"") +
                             "<button type=\"submit\">" + context.T("send_button") + "</button>\n</form>";
    return FormPage(status, context.frame, SiteTexts::Get(context.language, "forgot_title"), body, issued);
}

ServiceAnswer WebSiteService::ResetPassword(const ServiceRequest& request, const Context& context) const {
    // One answer for a link that is dead on arrival and for one that stops being usable before the
    // new password is set.
    const auto dead = [&] {
        return SitePage::Render(404, context.frame, SiteTexts::Get(context.language, "link_dead_title"),
                                "<p>" + context.T("link_dead_body") + "</p>");
    };
    // Tested ahead of the guard and for every method, so a dead link never shows a form. The test
    // does not use the link up, so opening or reloading the page leaves it live for the post.
    if (!users.ResetLinkUsable(context.token)) return dead();
    const FormGuard::Issued issued = guard.Issue(request, "reset-password");
    std::string error;
    int status = 200;
    if (request.method == "POST") {
        if (!guard.Check(request, "reset-password", FieldOf(request.form, FormGuard::kFieldName)))
            return SitePage::Render(403, context.frame, SiteTexts::Get(context.language, "forged_title"),
                                    "<p>" + context.T("forged_body") + "</p>");
        // UserService compares the two passwords itself here, unlike in SignUp, and returns the
        // result as a status text.
        const std::string outcome = users.ResetPassword(context.token, FieldOf(request.form, "password"),
                                                        FieldOf(request.form, "password2"));
        if (outcome == "success")
            return SitePage::Render(200, context.frame, SiteTexts::Get(context.language, "reset_done_title"),
                                    "<p>" + context.T("reset_done_body") + "</p>");
        // The link was live at the top of this method but may have been used or have run out
        // since, so this is handled apart from the password faults, which the player can correct
        // in the form.
        if (outcome == "link_unusable") return dead();
        // With success and link_unusable gone, what remains besides the two length faults is
        // passwords_differ.
        error = context.T(outcome == "password_too_short"  ? "err_short"
                          : outcome == "password_too_long" ? "err_long"
                                                           : "err_differ");
        status = 400;
    }
    // The reset token travels in the form's action through Address, not in a hidden field; the
    // hidden field holds the guard token. Answer reads it from the query again on the post.
    const std::string body = ErrorBox(error) + "<form method=\"post\" action=\"" +
                             Html(context.Address(context.language)) + "\">\n" +
                             "<input type=\"hidden\" name=\"" + FormGuard::kFieldName + "\" value=\"" +
                             issued.token + "\">\n" +
                             Field("password", context.T("new_password"),
                                   "type=\"password\" autocomplete=\"new-password\" minlength=\"8\" required",
                                   context.T("password_hint")) +
                             Field("password2", context.T("password_again"),
                                   "type=\"password\" autocomplete=\"new-password\" required") +
                             "<button type=\"submit\">" + context.T("save_button") + "</button>\n</form>";
    return FormPage(status, context.frame, SiteTexts::Get(context.language, "reset_title"), body, issued);
}

// Shows a notice and sends no file. The series is the rest of the request path, so it is cut to 80
// bytes and escaped before it is shown.
ServiceAnswer WebSiteService::Download(const Context& context, const std::string& series) const {
    return SitePage::Render(200, context.frame, SiteTexts::Get(context.language, "download_title"),
                            "<p>" + context.T("download_body") + "</p>\n<p>" + context.T("your_version") +
                                ": <strong>" + Html(series.substr(0, 80)) + "</strong></p>");
}

ServiceAnswer WebSiteService::Index(const Context& context) const {
    // Copies with only the action changed, so that Address builds links to the two forms which
    // keep the language, header and game version of this request.
    Context signup = context;
    signup.action = "signup";
    Context forgot = context;
    forgot.action = "forgot-password";
    return SitePage::Render(200, context.frame, SiteTexts::Get(context.language, "site_title"),
                            "<p>" + context.T("index_body") + "</p>\n<ul>\n<li><a href=\"" +
                                Html(signup.Address(context.language)) + "\">" + context.T("signup_title") +
                                "</a></li>\n<li><a href=\"" + Html(forgot.Address(context.language)) + "\">" +
                                context.T("forgot_title") + "</a></li>\n</ul>");
}

}  // namespace platform_server
