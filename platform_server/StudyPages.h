#pragma once
// The study dashboard's pages as HTML: plain server-rendered tables and small inline SVG charts,
// no script, readable on a laptop and on a tablet. Every value from the database goes through
// SitePage::Escape; no page shows a column that holds a token, key, password or secret.
#include "platform_server/PlatformStore.h"
#include "platform_server/ServiceRequest.h"
#include "platform_server/StudyFigures.h"

#include <string>
#include <vector>

namespace platform_server {

class StudyPages {
public:
    struct Frame {
        std::string title;
        bool signedIn = false;
        std::string logoutToken;  // the log-out form's token, when signed in
        int refreshSeconds = 0;   // reloads itself every so often when not 0
    };
    static ServiceAnswer Render(int status, const Frame& frame, const std::string& bodyHtml);

    static std::string Off();
    static std::string Login(const std::string& formToken, const std::string& error);
    static std::string Overview(const StudyFigures& figures);
    // Row counts of every table and the newest rows of the shown tables, newest first.
    struct ArrivedRow {
        std::string table;
        std::vector<std::string> columns;
        std::vector<std::optional<std::string>> cells;
    };
    static std::string Live(const std::vector<TableSummary>& tables, const std::vector<ArrivedRow>& newest);
    // One run: its facts, recipes, checks, stars and every row it stored, in order.
    static std::string Participant(const StudyFigures& figures, const std::vector<ArrivedRow>& rows);

    // Whether a column's values may be shown (not a token, key, password or secret).
    static bool Shown(const std::string& column);
};

}  // namespace platform_server
