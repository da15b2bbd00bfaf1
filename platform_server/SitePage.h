#pragma once
// The frame of every web page the platform serves: plain HTML in the game's colours, readable on a
// phone, without script. Every text from outside goes through Escape.
#include "platform_server/ServiceRequest.h"

#include <string>
#include <string_view>

namespace platform_server {

class SitePage {
public:
    struct Frame {
        std::string language = "en";  // of the page, for lang= and the texts
        bool redHeader = false;       // the game asks for its red header band ("header=red")
        std::string languageLinks;    // HTML: links to the page in the other languages, or ""
        std::string footer;           // escaped text under the card, or ""
    };

    static std::string Escape(std::string_view text);
    // A whole page: `title` (plain text) as its heading, `bodyHtml` inside the card.
    static ServiceAnswer Render(int status, const Frame& frame, const std::string& title,
                                const std::string& bodyHtml);
};

}  // namespace platform_server
