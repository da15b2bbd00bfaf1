/*
 * Answers the requests under /study. Answer settles whether the dashboard is on, then method and
 * path, then sign-in, and hands over to one method per page. The data pages read the store through
 * StudyFigures or ReadShown and pass the result to StudyPages, which makes the HTML. A form's
 * token is issued and checked under the same purpose name, so the two strings must change
 * together. The methods are const and keep nothing between requests in this class itself.
 */
#include "platform_server/StudyDashboard.h"

#include "platform_server/FormBody.h"
#include "platform_server/PlatformStores.h"
#include "platform_server/RequestError.h"
#include "platform_server/ServerLog.h"
#include "platform_server/StudyBundle.h"
#include "platform_server/StudyFigures.h"
#include "platform_server/StudyPages.h"

#include <algorithm>

namespace platform_server {

namespace {

constexpr const char* kRoot = "/study";
// Serves twice in Live: as the limit read from each table and as the length of the merged list.
constexpr int kNewestRows = 25;

// Sets the title alone, for pages shown without a sign-in: they get no navigation and need no
// log-out token.
StudyPages::Frame Titled(std::string title) {
    StudyPages::Frame frame;
    frame.title = std::move(title);
    return frame;
}

// The first field of that name wins. A missing field and an empty one both give "", so callers
// can't tell them apart.
std::string FieldOf(const std::vector<std::pair<std::string, std::string>>& fields, const std::string& name) {
    for (const auto& [key, value] : fields)
        if (key == name) return value;
    return "";
}

// A 303 makes the browser fetch `location` with GET, so reloading the landing page does not send
// the form again. `location` goes into the link unescaped and must be a fixed path; both callers
// pass kRoot.
ServiceAnswer SeeOther(const std::string& location, const std::string& setCookie) {
    ServiceAnswer answer;
    answer.status = 303;
    answer.contentType = "text/html; charset=utf-8";
    answer.text = "<!DOCTYPE html><title>Velmora study</title><a href=\"" + location + "\">Continue</a>";
    answer.headers.emplace_back("Location", location);
    if (!setCookie.empty()) answer.headers.emplace_back("Set-Cookie", setCookie);
    return answer;
}

// The rows of `tables` picked by `selection`, as the pages show them.
std::vector<StudyPages::ArrivedRow> ReadShown(PlatformStore& store, const std::vector<std::string>& tables,
                                              const RowSelection& selection) {
    std::vector<StudyPages::ArrivedRow> rows;
    for (const std::string& table : tables) {
        TableRows read;
        // The schema may name a table this database lacks; that table adds no rows and the page
        // still appears. Other errors pass to the caller.
        try {
            read = store.ReadRows(table, selection);
        } catch (const UnknownTableError&) {
            continue;
        }
        // Each row carries its table's name and columns, because the callers sort rows of
        // different tables into one list.
        for (auto& cells : read.rows) rows.push_back({table, read.columns, std::move(cells)});
    }
    return rows;
}

// Cells lie in the order of the columns, so a column's position is also its cell's. A missing
// column and a NULL both give "".
std::string CellOf(const StudyPages::ArrivedRow& row, const std::string& name) {
    const auto found = std::find(row.columns.begin(), row.columns.end(), name);
    if (found == row.columns.end()) return "";
    return row.cells[static_cast<std::size_t>(found - row.columns.begin())].value_or("");
}

// std::stoll throws on empty text, on text that does not start with a number and on overflow;
// these become 0 and sort ahead of positive values.
std::int64_t IntegerOf(const StudyPages::ArrivedRow& row, const std::string& name) {
    try {
        return std::stoll(CellOf(row, name));
    } catch (const std::exception&) {
        return 0;
    }
}

}  // namespace

// The three references are kept, so store, schema and configuration must outlive the dashboard.
StudyDashboard::StudyDashboard(PlatformStore& store, const SchemaRegistry& schema, const ServerConfig& config)
    : store(store), schema(schema), config(config), access(store, config), guard(store) {}

// The added slash keeps neighbours out: "/study" and "/study/live" match, "/studyroom" does not.
bool StudyDashboard::Serves(const std::string& path) {
    return path == kRoot || path.rfind(std::string(kRoot) + "/", 0) == 0;
}

// The order of the checks matters: the off switch comes before everything, a post is tested for
// its origin before any form is read, and the sign-in is tested before a page reads the store.
ServiceAnswer StudyDashboard::Answer(const ServiceRequest& request) const {
    if (!access.Enabled()) return StudyPages::Render(403, Titled("Study dashboard off"), StudyPages::Off());
    const std::string& path = request.path;
    if (request.method == "POST") {
        // Another site's page may make a browser post here; it gets nothing done.
        if (!StudyAccess::SameOrigin(request))
            return StudyPages::Render(403, Titled("Refused"),
                                      "<section><p>This form may only be sent from the dashboard's own pages."
                                      "</p></section>");
        if (path == "/study/login") return LogIn(request);
        if (path == "/study/logout") return LogOut(request);
        return StudyPages::Render(405, Titled("Not found"), "");
    }
    if (request.method != "GET") return StudyPages::Render(405, Titled("Not found"), "");
    // Unknown paths get their 404 before the sign-in test, so they never show the login form.
    const bool known = path == kRoot || path == "/study/live" || path == "/study/participant" ||
                       path == "/study/bundle.zip" || path == "/study/login";
    if (!known)
        return StudyPages::Render(404, Titled("Not found"),
                                  "<section><p><a href=\"/study\">The dashboard</a></p></section>");
    // At the root and the login path the form is the expected page, hence 200; a page that needs a
    // sign-in answers 401 with the same form.
    if (!access.SignedIn(request))
        return LoginPage(request, path == kRoot || path == "/study/login" ? 200 : 401, "");
    if (path == kRoot || path == "/study/login") return Overview(request);
    if (path == "/study/live") return Live(request);
    if (path == "/study/participant") return Participant(request);
    // Only "/study/bundle.zip" is left of the known paths here, so a path added to `known` needs
    // its own line above.
    return Bundle();
}

// The token in the form and the cookie from the same Issue call belong together, so a cookie that
// comes back must go out with this very page.
ServiceAnswer StudyDashboard::LoginPage(const ServiceRequest& request, int status,
                                        const std::string& error) const {
    const FormGuard::Issued issued = guard.Issue(request, "study-login");
    ServiceAnswer answer =
        StudyPages::Render(status, Titled("Log in"), StudyPages::Login(issued.token, error));
    if (!issued.setCookie.empty()) answer.headers.emplace_back("Set-Cookie", issued.setCookie);
    return answer;
}

ServiceAnswer StudyDashboard::LogIn(const ServiceRequest& request) const {
    // Checked before the password is looked at: a stale form does not reach access.LogIn and gets
    // a fresh token with the new page.
    if (!guard.Check(request, "study-login", FieldOf(request.form, FormGuard::kFieldName)))
        return LoginPage(request, 403, "The form had expired or came from elsewhere; log in again.");
    const StudyAccess::Login login = access.LogIn(request, FieldOf(request.form, "password"));
    // A wrong password leaves the switch and gets the 401 below.
    switch (login.result) {
        case StudyAccess::Result::SignedIn:
            return SeeOther(kRoot, login.setCookie);
        case StudyAccess::Result::TooManyAttempts:
            return LoginPage(request, 429, "Too many failed logins; wait a few minutes and try again.");
        case StudyAccess::Result::WrongPassword:
            break;
    }
    return LoginPage(request, 401, "That is not the researcher password.");
}

// A failed token check returns before LogOutCookie is called, so the browser's sign-in stays as it
// was.
ServiceAnswer StudyDashboard::LogOut(const ServiceRequest& request) const {
    if (!guard.Check(request, "study-logout", FieldOf(request.form, FormGuard::kFieldName)))
        return StudyPages::Render(403, Titled("Refused"),
                                  "<section><p>The form had expired; <a href=\"/study\">go "
                                  "back</a>.</p></section>");
    return SeeOther(kRoot, access.LogOutCookie(request));
}

namespace {

StudyPages::Frame SignedInFrame(const FormGuard& guard, const ServiceRequest& request, std::string title) {
    StudyPages::Frame frame;
    frame.title = std::move(title);
    frame.signedIn = true;
    // The browser has the form cookie since its login: its log-out token is made for it.
    frame.logoutToken = guard.Issue(request, "study-logout").token;
    return frame;
}

}  // namespace

// The figures are read afresh from the whole database on each view.
ServiceAnswer StudyDashboard::Overview(const ServiceRequest& request) const {
    return StudyPages::Render(200, SignedInFrame(guard, request, "Study overview"),
                              StudyPages::Overview(StudyFigures::Read(store)));
}

ServiceAnswer StudyDashboard::Live(const ServiceRequest& request) const {
    RowSelection newest;
    // 25 per table is enough, as the 25 newest overall can't hold more than 25 of one table. With
    // three full tables 75 rows are read, sorted and cut to 25.
    newest.newest = kNewestRows;
    auto rows = ReadShown(store, StudyBundle::ShownTables(schema), newest);
    // Newest first across the tables, by the server's time of arrival.
    std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) {
        // Rows without an arrival time are placed by their creation time. The times are compared
        // as text, and a row with neither sorts last.
        const std::string left =
            CellOf(a, "received_at").empty() ? CellOf(a, "created_at") : CellOf(a, "received_at");
        const std::string right =
            CellOf(b, "received_at").empty() ? CellOf(b, "created_at") : CellOf(b, "received_at");
        return left > right;
    });
    if (rows.size() > static_cast<std::size_t>(kNewestRows)) rows.resize(kNewestRows);
    StudyPages::Frame frame = SignedInFrame(guard, request, "Live rows");
    // The page text in StudyPages::Live names the same 5 seconds; change both together.
    frame.refreshSeconds = 5;
    return StudyPages::Render(200, frame, StudyPages::Live(store.ListTables(), rows));
}

ServiceAnswer StudyDashboard::Participant(const ServiceRequest& request) const {
    std::int64_t session = 0;
    try {
        const std::string text = FieldOf(FormBody::Parse(request.query), "session");
        std::size_t used = 0;
        // `used` must reach the end of the text: "12abc" parses as 12 with 2 of 5 characters used
        // and so becomes 0. A missing field makes std::stoll throw, with the same result.
        session = std::stoll(text, &used);
        if (used != text.size()) session = 0;
    } catch (const std::exception&) {
        session = 0;
    }
    // Zero and negative numbers skip the store and leave the figures empty, which leads to the 404
    // below.
    const StudyFigures figures = session > 0 ? StudyFigures::ReadSession(store, session) : StudyFigures{};
    if (figures.runs.empty())
        return StudyPages::Render(404, SignedInFrame(guard, request, "No such participant"),
                                  "<section><p>No run has that session. <a href=\"/study\">All "
                                  "participants</a></p></section>");
    RowSelection selection;
    selection.sessionId = session;
    std::vector<std::string> tables;
    // The table order counts: the stable sort below keeps it for rows with equal client_time.
    // "events" and "unmapped_rows" are added by name to those of the schema.
    for (const TableDefinition& table : schema.Tables()) tables.push_back(table.tableName);
    tables.emplace_back("events");
    tables.emplace_back("unmapped_rows");
    auto rows = ReadShown(store, tables, selection);
    // The order the game made them in: its clock, then the order each table stored them.
    std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) {
        return IntegerOf(a, "client_time") < IntegerOf(b, "client_time");
    });
    const std::string who = figures.runs.front().pid.empty() ? "Session " + std::to_string(session)
                                                             : "Participant " + figures.runs.front().pid;
    return StudyPages::Render(200, SignedInFrame(guard, request, who),
                              StudyPages::Participant(figures, rows));
}

// The archive is built whole in memory. This answer does not pass through StudyPages::Render, so
// it sets its own nosniff header.
ServiceAnswer StudyDashboard::Bundle() const {
    ServiceAnswer answer;
    answer.status = 200;
    answer.contentType = "application/zip";
    answer.text = StudyBundle::Zip(store, ShownStoreLocation(config.dbPath));
    answer.headers.emplace_back("Content-Disposition", "attachment; filename=\"velmora-export.zip\"");
    answer.headers.emplace_back("X-Content-Type-Options", "nosniff");
    ServerLog::Info("study dashboard: export bundle handed out (" + std::to_string(answer.text.size()) +
                    " bytes)");
    return answer;
}

}  // namespace platform_server
