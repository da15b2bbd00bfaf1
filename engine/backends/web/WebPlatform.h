#pragma once
// The page's facts and notifications, handed to the engine's Application and Device (the
// platform services, opening addresses among them, are WebBackend::Services):
//   - the hosting page's address (Application::AbsoluteURL, so launch parameters come from the
//     page's own query, "?m=165&r=110&pid=abc");
//   - pause and focus from page visibility and window focus; the page unload notification from
//     pagehide (once per page life);
//   - internet reachability from navigator.onLine and its online/offline events;
//   - device facts: the user agent as the operating system text, touch support, handheld or
//     desktop, screen size and density (the canvas updates them when it is resized);
//   - engine log lines go to the browser console at their severity.
namespace engine {

class WebPlatform {
public:
    // Idempotent. Safe without a page (Node): only the facts that exist there are set.
    static void Install();
    // Reads navigator.onLine again.
    static void RefreshReachability();
};

}  // namespace engine
