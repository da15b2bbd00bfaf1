/*
 * Turns figures and rows already read into the dashboard's HTML, without touching the store. The
 * page methods join sections into a body, and Render wraps a body in the document with its
 * headers, style and navigation. Values that come from data pass through H once, at the point
 * where they are joined to markup. Helpers such as YesNo and ParticipantLink return finished
 * markup, which must not be escaped again. The overview's sections and its chart work from the
 * same StudyFigures, whose arm order fixes table columns and bar colours.
 */
#include "platform_server/StudyPages.h"

#include "platform_server/FormGuard.h"
#include "platform_server/SitePage.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <set>

namespace platform_server {

namespace {

// The platform's colours, on a wider page: tables need the room on a laptop; on a tablet they scroll.
const char* kStyle =
    "body{margin:0;background:#eef8f7;color:#0b3d44;font:16px/1.45 system-ui,-apple-system,'Segoe UI',"
    "Roboto,sans-serif}"
    "header{background:#05717d;color:#fff;padding:.6em 1em;display:flex;flex-wrap:wrap;align-items:center;"
    "gap:.4em 1.2em}header p{margin:0;font-weight:700;letter-spacing:.04em}"
    "header a{color:#fff}header form{margin:0 0 0 auto}"
    "header button{background:#0b3d44;color:#fff;border:0;border-radius:6px;padding:.35em .8em;font:inherit;"
    "cursor:pointer}"
    "main{max-width:72em;margin:1em auto 2em;padding:0 1em}"
    "section{background:#fff;border-radius:12px;box-shadow:0 2px 8px #0b3d444d;padding:1em 1.2em;"
    "margin-bottom:1.2em}"
    "h1{font-size:1.5em;margin:.2em 0 .6em}h2{font-size:1.15em;margin:0 0 .6em}"
    ".scroll{overflow-x:auto}table{border-collapse:collapse;min-width:100%}"
    "th,td{text-align:left;padding:.3em .6em;border-bottom:1px solid #d4e4e2;vertical-align:top}"
    "th{background:#e2f1ef}td.n,th.n{text-align:right;font-variant-numeric:tabular-nums}"
    ".ok{color:#1b6e20;font-weight:700}.bad{color:#b3261e;font-weight:700}.muted{color:#5c7a7e}"
    "code{font-size:.85em;word-break:break-all}"
    "label{display:block;font-weight:600;margin-top:1em}"
    "input{box-sizing:border-box;width:100%;max-width:24em;font:inherit;padding:.5em;margin-top:.3em;"
    "border:2px solid #7a9599;border-radius:8px}"
    "form.login button{display:block;margin-top:1.2em;font:inherit;font-weight:700;padding:.6em 1.4em;"
    "border:0;border-radius:8px;background:#0b3d44;color:#fff;cursor:pointer}"
    "input:focus,button:focus,a:focus{outline:3px solid #05717d;outline-offset:2px}"
    ".error{background:#fdecea;color:#8c1d18;border-left:4px solid #b3261e;padding:.6em .8em}"
    "svg{max-width:100%;height:auto}svg text{font:12px system-ui,sans-serif;fill:#0b3d44}";

// One colour per arm, in the order the arms are listed.
const char* kArmColours[] = {"#05717d", "#e07a1f", "#6a4fb3", "#3b8f3e", "#b3261e", "#7a9599"};

// Text is escaped here once; a second pass would show the escapes themselves on the page.
std::string H(std::string_view text) {
    return SitePage::Escape(text);
}

// Adding half of `whole` rounds to the nearest percent in whole numbers: 2 of 3 is (200 + 1) / 3 =
// 67. With nothing to divide by, a dash is shown, so "no data" does not look like 0%.
std::string Percent(std::int64_t part, std::int64_t whole) {
    return whole == 0 ? "–" : std::to_string((part * 100 + whole / 2) / whole) + "%";
}

// The two sizes divided give the number of colours, so the list can grow without a change here.
// After six arms the colours repeat: index 6 gets the first again.
std::string Colour(std::size_t index) {
    return kArmColours[index % (sizeof kArmColours / sizeof kArmColours[0])];
}

std::string YesNo(bool value) {
    return value ? "<span class=\"ok\">yes</span>" : "<span class=\"muted\">no</span>";
}

// The link goes by session id, as the participant id can be empty; then the session number is the
// visible text as well.
std::string ParticipantLink(const StudyRun& run) {
    return "<a href=\"/study/participant?session=" + std::to_string(run.sessionId) + "\">" +
           (run.pid.empty() ? "session " + std::to_string(run.sessionId) : H(run.pid)) + "</a>";
}

// Horizontal bars with a label on the left: the funnel, the checks.
struct Bar {
    // May be empty: ChecksByArm names only the first bar of a group.
    std::string label;
    // BarChart clamps values outside this range, so a bar can't leave its track.
    double share = 0;  // 0 to 1
    // The text printed to the right of the track; it is not worked out from `share`.
    std::string value;
    // Written into the fill attribute as it stands, so it has to be a fixed colour and not text
    // from data.
    std::string colour;
};
// Draws one 20-pixel row per bar: 260 for the label, a track of 380 and 150 for the value, 790
// wide in all. The viewBox has the same size as the picture, so the style sheet can shrink it with
// everything in proportion.
std::string BarChart(const std::string& title, const std::vector<Bar>& bars) {
    constexpr int kLabel = 260, kWidth = 380, kRow = 20;
    // The 4 extra pixels leave 2 above and 2 below the rows: three bars give 64.
    const int height = static_cast<int>(bars.size()) * kRow + 4;
    std::string svg = "<svg role=\"img\" aria-label=\"" + H(title) + "\" viewBox=\"0 0 " +
                      std::to_string(kLabel + kWidth + 150) + " " + std::to_string(height) + "\" width=\"" +
                      std::to_string(kLabel + kWidth + 150) + "\" height=\"" + std::to_string(height) + "\">";
    for (std::size_t i = 0; i < bars.size(); ++i) {
        const int y = static_cast<int>(i) * kRow + 2;
        // The added 0.5 rounds to the nearest pixel: a share of one third is 126.67, plus 0.5 is
        // 127.17, cut to 127.
        const int width = static_cast<int>(std::clamp(bars[i].share, 0.0, 1.0) * kWidth + 0.5);
        // Anchored at its end, the label is aligned to the right, 6 pixels before the track, and a
        // long one grows to the left.
        svg += "<text x=\"" + std::to_string(kLabel - 6) + "\" y=\"" + std::to_string(y + 13) +
               "\" text-anchor=\"end\">" + H(bars[i].label) + "</text>";
        // The pale track comes first because SVG paints in document order; after the coloured bar
        // it would cover it.
        svg += "<rect x=\"" + std::to_string(kLabel) + "\" y=\"" + std::to_string(y + 2) + "\" width=\"" +
               std::to_string(kWidth) + "\" height=\"" + std::to_string(kRow - 6) + "\" fill=\"#e2f1ef\"/>";
        svg += "<rect x=\"" + std::to_string(kLabel) + "\" y=\"" + std::to_string(y + 2) + "\" width=\"" +
               std::to_string(width) + "\" height=\"" + std::to_string(kRow - 6) + "\" fill=\"" +
               bars[i].colour + "\"/>";
        // Placed after the full track and not after the bar, so the values line up in a column.
        svg += "<text x=\"" + std::to_string(kLabel + kWidth + 6) + "\" y=\"" + std::to_string(y + 13) +
               "\">" + H(bars[i].value) + "</text>";
    }
    return svg + "</svg>";
}

// Counts runs per pair of arm and module in one pass, then writes a row per arm and a column per
// module seen. Both lists are sorted, so the layout does not depend on the order of the runs.
std::string ByArmAndModule(const StudyFigures& figures) {
    std::set<std::string> modules;
    std::map<std::pair<std::string, std::string>, std::int64_t> counts;
    for (const StudyRun& run : figures.runs) {
        // Runs without a module get a column of their own under a dash, which keeps them in the
        // totals.
        const std::string module = run.module.empty() ? "–" : run.module;
        modules.insert(module);
        ++counts[{run.arm, module}];
    }
    std::string html =
        "<section id=\"arms\"><h2>Participants by arm and module</h2><div class=\"scroll\">"
        "<table><tr><th>Arm</th>";
    for (const std::string& module : modules) html += "<th class=\"n\">module " + H(module) + "</th>";
    html += "<th class=\"n\">all</th></tr>";
    for (const std::string& arm : figures.arms) {
        std::int64_t all = 0;
        html += "<tr><td>" + H(arm) + "</td>";
        for (const std::string& module : modules) {
            // A pair that never occurred is created here with 0, so the table has no gaps.
            const std::int64_t count = counts[{arm, module}];
            // As `modules` covers the module of each run, the row's sum is the number of runs in
            // that arm.
            all += count;
            html += "<td class=\"n\">" + std::to_string(count) + "</td>";
        }
        html += "<td class=\"n\"><strong>" + std::to_string(all) + "</strong></td></tr>";
    }
    return html + "</table></div></section>";
}

// Counts each step over all runs by itself, not over those that passed the step before. A later
// step can therefore be larger than an earlier one, for instance when runs finish a level without
// a consent record.
std::string Funnel(const StudyFigures& figures) {
    const auto started = static_cast<std::int64_t>(figures.runs.size());
    // Starting from 1 keeps the "finished level 1" step even when there are no runs.
    int levels = 1;
    // The highest level started or finished in a single run sets the number of level steps: a run
    // with 3 started and 2 finished gives three, the last possibly at 0.
    for (const StudyRun& run : figures.runs)
        levels = std::max({levels, run.levelsStarted, run.levelsFinished});
    std::vector<std::pair<std::string, std::int64_t>> steps = {{"started", started}};
    const auto count = [&](auto pick) {
        return static_cast<std::int64_t>(std::count_if(figures.runs.begin(), figures.runs.end(), pick));
    };
    steps.emplace_back("signed in", count([](const StudyRun& run) { return run.signedIn; }));
    steps.emplace_back("consented", count([](const StudyRun& run) { return run.consented; }));
    // The level steps build on each other: a run with 2 levels finished counts for levels 1 and 2
    // but not for 3.
    for (int level = 1; level <= levels; ++level)
        steps.emplace_back("finished level " + std::to_string(level),
                           count([level](const StudyRun& run) { return run.levelsFinished >= level; }));
    steps.emplace_back("clicked the survey link",
                       count([](const StudyRun& run) { return run.surveyClicked; }));
    std::vector<Bar> bars;
    std::string rows;
    for (const auto& [label, value] : steps) {
        // The test on `started` prevents a division by zero in an empty study; the bar is then
        // empty and the text shows a dash.
        bars.push_back({label, started ? static_cast<double>(value) / static_cast<double>(started) : 0.0,
                        std::to_string(value) + " (" + Percent(value, started) + ")", "#05717d"});
        rows += "<tr><td>" + H(label) + "</td><td class=\"n\">" + std::to_string(value) +
                "</td><td class=\"n\">" + Percent(value, started) + "</td></tr>";
    }
    return "<section id=\"funnel\"><h2>Funnel</h2>" + BarChart("Funnel", bars) +
           "<div class=\"scroll\"><table><tr><th>Step</th><th class=\"n\">runs</th><th class=\"n\">of "
           "started</th></tr>" +
           rows + "</table></div></section>";
}

// Tallies the final decisions per check and arm, then fills the table and the chart in the same
// loop so that both show the same numbers.
std::string ChecksByArm(const StudyFigures& figures) {
    // A decision knows its session but not its arm, so the arm is looked up through the run.
    std::map<std::int64_t, std::string> armOf;
    for (const StudyRun& run : figures.runs) armOf[run.sessionId] = run.arm;
    std::map<std::pair<int, std::string>, std::pair<std::int64_t, std::int64_t>> tally;  // correct, decided
    for (const CheckDecision& decision : figures.decisions) {
        // Binds to the pair inside the map, so the two lines below change the tally itself. A new
        // pair starts at 0 and 0.
        auto& [correct, decided] = tally[{decision.subtype, armOf[decision.sessionId]}];
        correct += decision.correct ? 1 : 0;
        ++decided;
    }
    std::vector<Bar> bars;
    // The row is left open here; its closing tag follows when the table is put together at the
    // end.
    std::string head = "<tr><th>Check</th>";
    for (const std::string& arm : figures.arms) head += "<th class=\"n\">" + H(arm) + "</th>";
    std::string rows;
    // Going by the fixed list shows a check nobody has decided as well, with a dash and (0/0). A
    // subtype outside the list is tallied but gets no row.
    for (const StudyFigures::Check& check : StudyFigures::Checks()) {
        rows += "<tr><td>" + H(check.label) + "</td>";
        for (std::size_t a = 0; a < figures.arms.size(); ++a) {
            const auto [correct, decided] = tally[{check.subtype, figures.arms[a]}];
            rows += "<td class=\"n\">" + Percent(correct, decided) + " <span class=\"muted\">(" +
                    std::to_string(correct) + "/" + std::to_string(decided) + ")</span></td>";
            // Only the first arm's bar has the check's name, so the bars of a check read as one
            // group. The arm is named in the value text, which tells the bars apart without their
            // colours.
            bars.push_back({a == 0 ? check.label : "",
                            decided ? static_cast<double>(correct) / static_cast<double>(decided) : 0.0,
                            figures.arms[a] + ": " + Percent(correct, decided), Colour(a)});
        }
        rows += "</tr>";
    }
    std::string legend;
    // Uses the same index into figures.arms as the bars; another order here would give the arms
    // the wrong colours.
    for (std::size_t a = 0; a < figures.arms.size(); ++a)
        legend += "<span style=\"color:" + Colour(a) + "\">&#9632;</span> " + H(figures.arms[a]) + " ";
    return "<section id=\"checks\"><h2>Correct decisions per check, by arm</h2><p>Share of runs and recipes "
           "whose final decision of the check was correct (correct/decided).</p><p>" +
           legend + "</p><div class=\"scroll\">" + BarChart("Correct decisions per check by arm", bars) +
           "</div><div class=\"scroll\"><table>" + head + "</tr>" + rows + "</table></div></section>";
}

// Adds up each run's decisions over all recipes and checks first, then writes one row per run in
// order of session id.
std::string RunsTable(const StudyFigures& figures) {
    std::map<std::int64_t, std::pair<std::int64_t, std::int64_t>> checks;
    for (const CheckDecision& decision : figures.decisions) {
        checks[decision.sessionId].first += decision.correct ? 1 : 0;
        ++checks[decision.sessionId].second;
    }
    std::string html =
        "<section id=\"participants\"><h2>Participants</h2><div "
        "class=\"scroll\"><table><tr><th>Participant</th>"
        "<th class=\"n\">session</th><th>arm</th><th>module</th><th>started (UTC)</th><th>signed in</th>"
        "<th>consented</th><th class=\"n\">levels finished</th><th>survey</th><th class=\"n\">checks "
        "right</th></tr>";
    for (const StudyRun& run : figures.runs) {
        // A run without decisions gets a zero pair here and shows 0/0.
        const auto [correct, decided] = checks[run.sessionId];
        html += "<tr><td>" + ParticipantLink(run) + "</td><td class=\"n\">" + std::to_string(run.sessionId) +
                "</td><td>" + H(run.arm) + "</td><td>" + H(run.module) + "</td><td>" + H(run.startedAt) +
                "</td><td>" + YesNo(run.signedIn) + "</td><td>" + YesNo(run.consented) +
                "</td><td class=\"n\">" + std::to_string(run.levelsFinished) + "</td><td>" +
                YesNo(run.surveyClicked) + "</td><td class=\"n\">" + std::to_string(correct) + "/" +
                std::to_string(decided) + "</td></tr>";
    }
    return html + "</table></div></section>";
}

// Shows rows of different tables in one layout: the common columns have fixed places and the rest
// become name=value pairs. `withSession` is for lists that mix runs; on a participant's page the
// session is the same throughout.
std::string RowTable(const std::vector<StudyPages::ArrivedRow>& rows, bool withSession) {
    // The service columns every research table has are shown once, in their own columns.
    static const std::set<std::string> kService = {"id",         "session_id",  "client_time",
                                                   "game_time",  "received_at", "game_id",
                                                   "install_id", "created_at",  "updated_at"};
    std::string html = "<div class=\"scroll\"><table><tr><th>table</th><th class=\"n\">id</th>" +
                       std::string(withSession ? "<th class=\"n\">session</th>" : "") +
                       "<th>received (UTC)</th><th class=\"n\">game time</th><th>values</th></tr>";
    for (const auto& row : rows) {
        // An absent column gives "", which leaves an empty cell for tables that lack, for example,
        // game_time.
        const auto cell = [&](const std::string& name) -> std::string {
            const auto found = std::find(row.columns.begin(), row.columns.end(), name);
            if (found == row.columns.end()) return "";
            return row.cells[static_cast<std::size_t>(found - row.columns.begin())].value_or("");
        };
        std::string values;
        for (std::size_t i = 0; i < row.columns.size(); ++i) {
            const std::string& name = row.columns[i];
            // Left out are columns that have their own place, names that Shown rejects, and NULL
            // or empty cells. Shown is the step that keeps keys and tokens off the page, so new
            // output of cells has to ask it too.
            if (kService.count(name) || !StudyPages::Shown(name) || !row.cells[i] || row.cells[i]->empty())
                continue;
            // Cut to 200 bytes before escaping: the other way round, the cut could fall inside an
            // escape such as &amp;amp; and leave half of it.
            values += "<code>" + H(name) + "=" + H(row.cells[i]->substr(0, 200)) + "</code> ";
        }
        const std::string session = cell("session_id");
        // The same fallback as the sort in StudyDashboard::Live, so the time shown is the one the
        // row was placed by.
        const std::string received = cell("received_at").empty() ? cell("created_at") : cell("received_at");
        // The session cell depends on `withSession` just as its heading does; if the two differ,
        // the columns shift.
        html += "<tr><td>" + H(row.table) + "</td><td class=\"n\">" + H(cell("id")) + "</td>" +
                (withSession ? "<td class=\"n\"><a href=\"/study/participant?session=" + H(session) + "\">" +
                                   H(session) + "</a></td>"
                             : "") +
                "<td>" + H(received) + "</td><td class=\"n\">" + H(cell("game_time")) + "</td><td>" + values +
                "</td></tr>";
    }
    return html + "</table></div>";
}

}  // namespace

// Compares in lower case and looks anywhere in the name, so "Session_Token" is hidden because it
// contains "token". A longer word around one of these is hidden too.
bool StudyPages::Shown(const std::string& column) {
    std::string name = column;
    // The lambda takes an unsigned char because std::tolower is undefined for negative values,
    // which a plain char can hold.
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (const char* secret : {"token", "key", "password", "secret", "hash"})
        if (name.find(secret) != std::string::npos) return false;
    return true;
}

// Puts a finished body into the full page. The title is escaped here and is passed in plain;
// `bodyHtml` goes in as it is, so its maker must have escaped it.
ServiceAnswer StudyPages::Render(int status, const Frame& frame, const std::string& bodyHtml) {
    ServiceAnswer answer;
    answer.status = status;
    answer.contentType = "text/html; charset=utf-8";
    // With 'none' as the default no script runs and no outside style sheet loads; the style block
    // works because inline styles are allowed. A page that needs more has to widen the policy here
    // first.
    answer.headers = {{"Content-Security-Policy",
                       "default-src 'none'; style-src 'unsafe-inline'; img-src 'self'; form-action 'self'; "
                       "frame-ancestors 'none'; base-uri 'none'"},
                      // Not "no-referrer": under it a browser sends its form posts with "Origin: null",
                      // and the dashboard's posts must name this origin.
                      {"Referrer-Policy", "same-origin"},
                      {"X-Content-Type-Options", "nosniff"},
                      {"X-Frame-Options", "DENY"}};
    std::string nav;
    // The links and the log-out form appear only with a signed-in frame, which must then bring a
    // log-out token, or the dashboard refuses the form.
    if (frame.signedIn)
        nav =
            "<a href=\"/study\">Overview</a><a href=\"/study/live\">Live rows</a>"
            "<a href=\"/study/bundle.zip\" download>Export bundle (.zip)</a>"
            "<form method=\"post\" action=\"/study/logout\"><input type=\"hidden\" name=\"" +
            std::string(FormGuard::kFieldName) + "\" value=\"" + H(frame.logoutToken) +
            "\"><button type=\"submit\">Log out</button></form>";
    // A refreshSeconds of 0 writes no refresh tag, so the page stays until the reader leaves it.
    answer.text =
        "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
        "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n" +
        (frame.refreshSeconds > 0
             ? "<meta http-equiv=\"refresh\" content=\"" + std::to_string(frame.refreshSeconds) + "\">\n"
             : std::string()) +
        "<title>" + H(frame.title) + " – Velmora study</title>\n<style>" + kStyle +
        "</style>\n</head>\n<body>\n<header><p>Velmora study</p>" + nav + "</header>\n<main>\n<h1>" +
        H(frame.title) + "</h1>\n" + bodyHtml + "\n</main>\n</body>\n</html>\n";
    return answer;
}

// Served with status 403 for every dashboard path while no password is set, so it has no links
// into the dashboard.
std::string StudyPages::Off() {
    return "<section><p>The study dashboard is off: this server has no researcher password.</p><p>Set one "
           "with <code>velmora-platform study-password --config FILE</code> and start the server with "
           "<code>--config FILE</code>.</p></section>";
}

// `error` is plain text and is escaped here; when empty, no message box is written. The field
// names have to stay as StudyDashboard::LogIn reads them: FormGuard::kFieldName for the token and
// "password".
std::string StudyPages::Login(const std::string& formToken, const std::string& error) {
    return "<section>" +
           (error.empty() ? std::string() : "<p class=\"error\" role=\"alert\">" + H(error) + "</p>") +
           "<form class=\"login\" method=\"post\" action=\"/study/login\"><input type=\"hidden\" name=\"" +
           FormGuard::kFieldName + "\" value=\"" + H(formToken) +
           "\"><label for=\"password\">Researcher password</label><input id=\"password\" name=\"password\" "
           "type=\"password\" autocomplete=\"current-password\" required autofocus><button "
           "type=\"submit\">Log in</button></form></section>";
}

// The sections each make their own pass over the same figures, so they agree with one another
// within a page.
std::string StudyPages::Overview(const StudyFigures& figures) {
    return "<p>" + std::to_string(figures.runs.size()) +
           " runs so far. <a href=\"/study/live\">Rows per table "
           "and the newest rows</a> refresh themselves.</p>\n" +
           ByArmAndModule(figures) + Funnel(figures) + ChecksByArm(figures) + RunsTable(figures);
}

// The counts and the rows come from separate reads by the caller, so a row arriving in between can
// show up in one and not yet in the other.
std::string StudyPages::Live(const std::vector<TableSummary>& tables, const std::vector<ArrivedRow>& newest) {
    std::string counts =
        "<section id=\"tables\"><h2>Rows per table</h2><div class=\"scroll\"><table><tr><th>"
        "table</th><th class=\"n\">rows</th></tr>";
    for (const TableSummary& table : tables)
        counts +=
            "<tr><td>" + H(table.name) + "</td><td class=\"n\">" + std::to_string(table.rows) + "</td></tr>";
    counts += "</table></div></section>";
    // The number in the text is fixed; the reload itself comes from refreshSeconds, set in
    // StudyDashboard::Live.
    return "<p class=\"muted\">This page reloads itself every 5 seconds.</p>" + counts +
           "<section id=\"newest\"><h2>Newest rows</h2>" + RowTable(newest, true) + "</section>";
}

// Needs at least one run, as front() on an empty list is undefined; the dashboard answers 404
// before calling with none. The figures must be those of a single session, because decisions are
// looked up by recipe and check alone.
std::string StudyPages::Participant(const StudyFigures& figures, const std::vector<ArrivedRow>& rows) {
    const StudyRun& run = figures.runs.front();
    std::string html = "<section id=\"run\"><h2>Run</h2><div class=\"scroll\"><table>";
    // Escapes the name but not the value, which may be markup such as YesNo's; callers escape
    // plain text themselves.
    const auto fact = [&](const std::string& name, const std::string& valueHtml) {
        html += "<tr><th>" + H(name) + "</th><td>" + valueHtml + "</td></tr>";
    };
    fact("participant id", run.pid.empty() ? "<span class=\"muted\">none</span>" : H(run.pid));
    fact("session", std::to_string(run.sessionId));
    fact("arm", H(run.arm));
    fact("module", H(run.module));
    // The study context's own wording goes first. Without it the run's ids decide: "signed in"
    // when a user or worker is known, "none" otherwise.
    fact("sign-in", H(run.signInType.empty() ? (run.signedIn ? "signed in" : "none") : run.signInType));
    if (run.userId) fact("user id", std::to_string(*run.userId));
    if (run.workerId) fact("worker id", H(*run.workerId));
    fact("consented", YesNo(run.consented));
    fact("started (UTC)", H(run.startedAt));
    fact("levels started / finished",
         std::to_string(run.levelsStarted) + " / " + std::to_string(run.levelsFinished));
    fact("clicked the survey link", YesNo(run.surveyClicked));
    html += "</table></div></section>";

    // The columns start with the recipes in the order played, then take in those known only from
    // decisions. A check before the run's first action has recipe 0, which gets a column this way.
    std::vector<std::int64_t> recipes = run.recipes;
    for (const CheckDecision& decision : figures.decisions)
        if (std::find(recipes.begin(), recipes.end(), decision.recipeId) == recipes.end())
            recipes.push_back(decision.recipeId);
    // At most one decision fits, as Build keeps one per session, recipe and subtype. nullptr means
    // the check was not decided, which the tables below tell apart from a wrong one.
    const auto find = [&](std::int64_t recipe, int subtype) -> const CheckDecision* {
        for (const CheckDecision& decision : figures.decisions)
            if (decision.recipeId == recipe && decision.subtype == subtype) return &decision;
        return nullptr;
    };
    // Shared by both tables below, so their recipe columns stand in the same order.
    std::string head = "<tr><th>Check</th>";
    for (std::int64_t recipe : recipes) head += "<th>recipe " + std::to_string(recipe) + "</th>";
    head += "</tr>";
    html +=
        "<section id=\"checks\"><h2>Checks</h2><p>The final decision of each check per recipe, with the uid "
        "of the deciding user action.</p><div class=\"scroll\"><table>" +
        head;
    for (const StudyFigures::Check& check : StudyFigures::Checks()) {
        html += "<tr><td>" + H(check.label) + "</td>";
        for (std::int64_t recipe : recipes) {
            const CheckDecision* decision = find(recipe, check.subtype);
            // The undecided case is tested first because the other branch reads through the
            // pointer.
            html += !decision ? "<td class=\"muted\">not decided</td>"
                              : std::string("<td>") +
                                    (decision->correct ? "<span class=\"ok\">correct</span>"
                                                       : "<span class=\"bad\">wrong</span>") +
                                    " <span class=\"muted\">uid " + std::to_string(decision->userActionUid) +
                                    "</span></td>";
        }
        html += "</tr>";
    }
    html += "</table></div></section>";

    html +=
        "<section id=\"stars\"><h2>Stars</h2><p>Per row of the results screen: correct final decisions of "
        "its checks, of the checks it has.</p><div class=\"scroll\"><table><tr><th>Star row</th>" +
        head.substr(head.find("</th>") + 5);
    for (const StudyFigures::StarRow& star : StudyFigures::StarRows()) {
        html += "<tr><td>" + H(star.label) + "</td>";
        for (std::int64_t recipe : recipes) {
            int earned = 0, possible = 0;
            for (const StudyFigures::Check& check : StudyFigures::Checks()) {
                // Whole-number division leaves the tens digit: 41 to 44 give 4 and fall under
                // "Wash tools after use".
                if (check.subtype / 10 != star.group) continue;
                const CheckDecision* decision = find(recipe, check.subtype);
                // The dropped-food check exists only in recipes that drop bread: it counts once decided.
                if (star.group == 8 && !decision) continue;
                // An undecided check still counts as possible. In group 4, with 41 correct, 43
                // wrong and the other two undecided, the cell shows 1/4.
                ++possible;
                earned += decision && decision->correct ? 1 : 0;
            }
            // The dash can appear only in group 8, when the recipe has no dropped-food decision;
            // the other groups have at least one check that counts.
            html +=
                "<td>" +
                std::string(possible == 0 ? "–" : std::to_string(earned) + "/" + std::to_string(possible)) +
                "</td>";
        }
        html += "</tr>";
    }
    html += "</table></div></section>";
    // The number is that of all rows passed in, and the table is not shortened, so a long run
    // makes a long page.
    html += "<section id=\"rows\"><h2>Rows in order (" + std::to_string(rows.size()) + ")</h2>" +
            RowTable(rows, false) + "</section>";
    return html;
}

}  // namespace platform_server
