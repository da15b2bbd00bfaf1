#include "engine/net/Http.h"

#include <cctype>

#include "engine/async/FrameLoop.h"
#include "engine/async/TaskCompletionSource.h"

namespace engine {
namespace {

struct HttpState {
    std::shared_ptr<HttpTransport> transport;
    int pollId = 0;
    int resetHookId = 0;
};

// Polls the installed transport once per frame, from the Input phase, after the player's input
// (whatever was installed first): a tap goes to what was on screen when it was made, never to a
// loader that an answer read in the same frame puts up.
constexpr int kPollOrder = 1;

void AddPoll(HttpState& s) {
    std::weak_ptr<HttpTransport> weak = s.transport;
    s.pollId = FrameLoop::Add(
        FramePhase::Input,
        [weak] {
            if (auto t = weak.lock()) t->Poll();
        },
        kPollOrder);
}

HttpState& State() {
    static HttpState state;
    return state;
}

bool EqualsIgnoreCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

}  // namespace

std::string HttpResponse::Header(const std::string& name) const {
    for (auto& [key, value] : headers)
        if (EqualsIgnoreCase(key, name)) return value;
    return {};
}

Task<HttpResponse> Http::Send(HttpRequest request) {
    auto transport = State().transport;
    if (!transport) {
        HttpResponse none;
        none.networkError = true;
        none.error = "no HTTP transport installed";
        co_return none;
    }
    TaskCompletionSource<HttpResponse> source;
    transport->Start(std::move(request),
                     [source](HttpResponse response) mutable { source.TrySetResult(std::move(response)); });
    co_return co_await source;
}

void Http::SetTransport(std::shared_ptr<HttpTransport> transport) {
    auto& s = State();
    if (s.pollId) FrameLoop::Remove(s.pollId);
    s.pollId = 0;
    s.transport = std::move(transport);
    if (s.transport) AddPoll(s);
    if (!s.resetHookId) {
        // A reset of the frame loop (a fresh test world) drops every callback: keep polling.
        s.resetHookId = FrameLoop::OnReset([] {
            auto& state = State();
            state.pollId = 0;
            if (state.transport) AddPoll(state);
        });
    }
}

HttpTransport* Http::GetTransport() {
    return State().transport.get();
}

std::shared_ptr<HttpTransport> Http::GetTransportShared() {
    return State().transport;
}

std::string Http::UrlEncode(const std::string& text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size() * 3);
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out.push_back(static_cast<char>(c));
        } else if (c == ' ') {
            out.push_back('+');
        } else {
            out.push_back('%');
            out.push_back(hex[c >> 4]);
            out.push_back(hex[c & 15]);
        }
    }
    return out;
}

std::string Http::FormEncode(const std::vector<std::pair<std::string, std::string>>& fields) {
    std::string out;
    for (auto& [key, value] : fields) {
        if (!out.empty()) out.push_back('&');
        out += UrlEncode(key);
        out.push_back('=');
        out += UrlEncode(value);
    }
    return out;
}

}  // namespace engine
