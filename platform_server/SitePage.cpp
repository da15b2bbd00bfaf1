/*
 * Builds complete HTML pages as ServiceAnswer values. Render joins the fixed style sheet, the
 * frame settings, a title and a body into one document and attaches the security headers. The
 * title and the language code pass through Escape inside Render, while the body, the language
 * links and the footer go in as they are and must be finished HTML already. No state is kept
 * between calls.
 */
#include "platform_server/SitePage.h"

namespace platform_server {

namespace {

// The colours of the game's sign-in panel: deep teal text and buttons on a pale mint page.
const char* kStyle =
    "body{margin:0;background:#eef8f7;color:#0b3d44;font:18px/1.5 system-ui,-apple-system,'Segoe UI',"
    "Roboto,sans-serif}"
    "header{background:#05717d;color:#fff;padding:.8em 1em}header.red{background:#b3261e}"
    "header p{margin:0;font-weight:700;letter-spacing:.04em}"
    "nav{max-width:34em;margin:.5em auto 0;padding:0 1em;text-align:right;font-size:.9em}"
    "nav a{color:#05717d;margin-left:.6em}nav "
    "a[aria-current]{color:#0b3d44;font-weight:700;text-decoration:none}"
    "main{max-width:34em;margin:1em auto 2em;padding:1.5em;background:#fff;border-radius:12px;"
    "box-shadow:0 2px 8px #0b3d444d}"
    "h1{font-size:1.5em;margin:0 0 .6em;color:#1d3b40}"
    "label{display:block;font-weight:600;margin-top:1em}"
    "input,select{box-sizing:border-box;width:100%;font:inherit;padding:.55em .6em;margin-top:.3em;"
    "border:2px solid #7a9599;border-radius:8px;background:#fff;color:#0b3d44}"
    "input:focus,select:focus,button:focus,a:focus{outline:3px solid #05717d;outline-offset:2px}"
    ".hint{font-size:.85em;color:#3d5f64;margin:.2em 0 0}"
    "button{margin-top:1.5em;width:100%;font:inherit;font-weight:700;padding:.7em;border:0;border-radius:8px;"
    "background:#0b3d44;color:#fff;cursor:pointer}button:hover{background:#05717d}"
    ".error{background:#fdecea;color:#8c1d18;border-left:4px solid #b3261e;padding:.6em .8em;margin:0 0 1em}"
    "main a{color:#05717d}"
    "footer{max-width:34em;margin:0 auto 2em;padding:0 1.5em;color:#3d5f64}footer p{margin:0;font-size:.8em}";

}  // namespace

// Walks the text once and appends an entity for the five characters that HTML gives a meaning, so
// the result fits element text as well as quoted attribute values. UTF-8 letters pass unchanged,
// because their bytes all lie above the ASCII range.
std::string SitePage::Escape(std::string_view text) {
    std::string out;
    // A lower bound: a replaced character makes the result longer, and the string then grows by
    // itself.
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += "&#39;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

// Escapes the title itself, so callers pass plain text; a title escaped beforehand would show its
// entities on the page. The same title fills the browser tab and the heading.
ServiceAnswer SitePage::Render(int status, const Frame& frame, const std::string& title,
                               const std::string& bodyHtml) {
    ServiceAnswer answer;
    answer.status = status;
    answer.contentType = "text/html; charset=utf-8";
    // No script, no frames, forms only to this origin, and no address (a reset link's token) in
    // the Referer of a link followed from here.
    answer.headers = {{"Content-Security-Policy",
                       "default-src 'none'; style-src 'unsafe-inline'; img-src 'self'; form-action 'self'; "
                       "frame-ancestors 'none'; base-uri 'none'"},
                      {"Referrer-Policy", "no-referrer"},
                      {"X-Content-Type-Options", "nosniff"},
                      {"X-Frame-Options", "DENY"}};
    // Optional parts depend on their frame field: an empty languageLinks or footer leaves out the
    // whole element around it, not just its content.
    answer.text =
        "<!DOCTYPE html>\n<html lang=\"" + Escape(frame.language) +
        "\">\n<head>\n<meta charset=\"utf-8\">\n"
        "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n<title>" +
        Escape(title) + " – Velmora</title>\n<style>" + kStyle + "</style>\n</head>\n<body>\n<header" +
        (frame.redHeader ? " class=\"red\"" : "") + "><p>Velmora</p></header>\n" +
        (frame.languageLinks.empty() ? ""
                                     : "<nav aria-label=\"Language\">" + frame.languageLinks + "</nav>\n") +
        "<main>\n<h1>" + Escape(title) + "</h1>\n" + bodyHtml + "\n</main>\n" +
        (frame.footer.empty() ? "" : "<footer><p>" + frame.footer + "</p></footer>\n") + "</body>\n</html>\n";
    return answer;
}

}  // namespace platform_server
