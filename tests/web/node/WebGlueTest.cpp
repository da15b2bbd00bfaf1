// The web backend's C++ ↔ page glue, run under Node: the harness (run-glue.mjs) stands in for
// the browser's fetch and localStorage and serves HTTP on loopback; there is no IndexedDB, so the
// data folder falls back to memory. Prints one line per check and "N passed, N failed".
#include <emscripten.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/async/Awaitables.h"
#include "engine/async/Routine.h"
#include "engine/async/Task.h"
#include "engine/backends/web/FetchHttpTransport.h"
#include "engine/backends/web/WebBackend.h"
#include "engine/backends/web/WebDataBackend.h"
#include "engine/backends/web/WebInput.h"
#include "engine/backends/web/WebKeyValueBackend.h"
#include "engine/net/Http.h"
#include "engine/platform/Application.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/Log.h"
#include "engine/platform/PersistentData.h"
#include "nlohmann/json.hpp"

using namespace engine;

namespace {

// The failure count also decides the exit code at the end of the run.
int g_passed = 0, g_failed = 0;
std::string g_server;  // "http://127.0.0.1:PORT"

void Check(bool ok, const std::string& what) {
    (ok ? g_passed : g_failed)++;
    std::printf("%s %s\n", ok ? "ok  " : "FAIL", what.c_str());
}

// Both values are turned into JSON only on a mismatch, so that strings are printed quoted and
// escaped. The types compared must therefore convert to JSON as well as support ==.
template <class A, class B>
void Equal(const A& actual, const B& expected, const std::string& what) {
    bool ok = actual == expected;
    if (!ok) {
        nlohmann::json a = actual, e = expected;
        Check(false, what + ": got " + a.dump() + ", expected " + e.dump());
    } else {
        Check(true, what);
    }
}

// Collects the log lines written while it is in scope. The hook holds `this`, so an instance must
// not be copied or moved. `lines` is declared before `id` so that it exists before the hook can
// fire, and the destructor removes the hook before `lines` is destroyed.
struct LogLines {
    std::vector<std::pair<LogSeverity, std::string>> lines;
    int id = Log::AddHook([this](LogSeverity s, const std::string& line) { lines.emplace_back(s, line); });
    ~LogLines() { Log::RemoveHook(id); }
    bool Has(LogSeverity severity, const std::string& part) const {
        for (auto& [s, l] : lines)
            if (s == severity && l.find(part) != std::string::npos) return true;
        return false;
    }
};

void KeyNames() {
    struct Case {
        const char* code;
        const char* key;
        const char* name;
    };
    // A Latin letter in `key` decides the name; otherwise the physical `code` does. Digits go by
    // the code, so the key that types & on a French layout is still Alpha1. An empty name means
    // that the key has none.
    for (const Case& c : std::vector<Case>{
             {"KeyA", "a", "A"},
             {"KeyQ", "a", "A"},         // AZERTY: the letter printed on the key
             {"KeyA", "\xD1\x84", "A"},  // Cyrillic layout: the physical key
             {"KeyZ", "Z", "Z"},
             {"Digit1", "&", "Alpha1"},
             {"Numpad5", "5", "Keypad5"},
             {"F1", "F1", "F1"},
             {"F12", "F12", "F12"},
             {"F13", "F13", ""},
             {"Enter", "Enter", "Return"},
             {"NumpadEnter", "Enter", "KeypadEnter"},
             {"ArrowLeft", "ArrowLeft", "LeftArrow"},
             {"ShiftRight", "Shift", "RightShift"},
             {"MetaLeft", "Meta", "LeftCommand"},
             {"Equal", "=", "Equals"},
             {"Backquote", "`", "BackQuote"},
             {"Space", " ", "Space"},
             {"", "Backspace", "Backspace"},  // phone keyboards send no code
             {"Unidentified", "Unidentified", ""},
             {"AudioVolumeUp", "AudioVolumeUp", ""},
         })
        Equal(WebInput::KeyName(c.code, c.key), std::string(c.name),
              std::string("key name of ") + c.code + "/" + c.key);
}

void PageFacts() {
    Equal(Application::AbsoluteURL(), std::string("http://127.0.0.1/velmora/index.html?m=165&r=110&pid=abc"),
          "the hosting page's address, launch parameters and all");
    Equal(Application::Platform(), Application::kWebPlayer, "the platform is the web player");
}

void SettingsOnLocalStorage() {
    Check(WebKeyValueBackend::Available(), "localStorage is available");
    // The default store was switched to localStorage at start-up.
    auto& store = KeyValueStore::Default();
    // The name holds a two-byte UTF-8 letter, so the save also shows that text beyond ASCII
    // survives the trip through the page's strings.
    store.SetString("player", "Ana \xC3\xA9");
    store.SetInt("volume", 7);
    Check(store.Save(), "the settings store saves to localStorage");
    // A second backend on the same item reads what localStorage really holds, not the store's copy
    // in memory. The search text below has a space after the colon, so it depends on how the store
    // formats its JSON.
    WebKeyValueBackend backend("velmora.settings");
    auto text = backend.Load();
    Check(text && text->find("Ana \xC3\xA9") != std::string::npos &&
              text->find("\"volume\": 7") != std::string::npos,
          "the saved document is in the item");

    // Written through the backend because the store itself would only save well-formed JSON. The
    // reader is created afterwards so that it meets the broken text when it loads.
    WebKeyValueBackend other("glue.broken");
    Check(other.Save("{not json"), "a raw save");
    KeyValueStore reader(std::make_unique<WebKeyValueBackend>("glue.broken"));
    Equal(reader.GetInt("anything", -1), -1, "an unreadable document loads as empty settings");
    // clang-format off
    auto aside = EM_ASM_INT({ return globalThis.localStorage.keysWith('glue.broken.corrupt-', '{not json'); });
    // clang-format on
    Equal(aside, 1, "the unreadable document is set aside under its own key");

    // The hook has to be in place before the failing save, or the logged reason would be missed.
    // The quota property belongs to the harness, not to a browser's localStorage; 200 characters
    // do not fit within 64.
    LogLines log;
    EM_ASM({ globalThis.localStorage.quota = 64; });
    WebKeyValueBackend full("glue.full");
    Check(!full.Save(std::string(200, 'x')), "a save over the quota reports failure");
    Check(log.Has(LogSeverity::Error, "QuotaExceededError"), "and logs the browser's reason");
    EM_ASM({ globalThis.localStorage.quota = 0; });
}

void DataFolderWithoutIndexedDb() {
    Check(PersistentData::WriteText("outbox/0001.json", "{\"row\":1}"), "the data folder takes a write");
    // ReadText may return nothing; the empty fallback turns a missing file into a failed
    // comparison instead of an access to an empty optional.
    Equal(PersistentData::ReadText("outbox/0001.json").value_or(""), std::string("{\"row\":1}"),
          "and reads it back");
    Equal(WebDataBackend::PendingWrites(), 0, "nothing waits for a database that is not there");
}

// Builds a request to the harness's server. The path is appended to g_server as it is, so it must
// begin with a slash. The time-out is in seconds.
HttpRequest Request(std::string method, std::string path, std::string body = {}, HttpHeaders headers = {},
                    double timeout = 5.0) {
    HttpRequest r;
    r.method = std::move(method);
    r.url = g_server + path;
    r.body = std::move(body);
    r.headers = std::move(headers);
    r.timeoutSeconds = timeout;
    return r;
}

// Runs one request after another, each block waiting for its answer before the next starts. It is
// a coroutine because the answers need the page's event loop, which cannot turn while C++ code is
// blocking.
Task<void> HttpThroughFetch() {
    {
        std::string body = "{\"name\":\"\xC3\xA9t\xC3\xA9\",\"zero\":\"";
        // The NUL is appended on its own because a string built from a literal would end at it.
        body += '\0';
        body += "\"}";
        auto r = co_await Http::Send(
            Request("POST", "/echo", body, {{"Content-Type", "application/json"}, {"api-key", "k-123"}}));
        Equal(r.status, 200L, "POST answered");
        Check(!r.networkError, "no network error");
        auto echo = nlohmann::json::parse(r.body, nullptr, false);
        Equal(echo.value("method", ""), std::string("POST"), "the method arrives");
        Equal(echo.value("contentType", ""), std::string("application/json"), "the content type arrives");
        Equal(echo.value("apiKey", ""), std::string("k-123"), "a custom header arrives");
        Equal(
            echo.value("bodyHex", ""),
            [&] {
                static const char* hex = "0123456789abcdef";
                std::string out;
                // Two digits per byte, high half first: 0xC3 becomes "c3" and NUL becomes "00".
                // The unsigned char matters, since a signed byte above 0x7F would give a negative
                // index.
                for (unsigned char c : body) out += {hex[c >> 4], hex[c & 15]};
                return out;
            }(),
            "the body arrives byte for byte (UTF-8 and NUL)");
        Equal(r.Header("X-ECHO"), std::string("yes"), "answer headers are read case-insensitively");
    }
    {
        // No header is passed here, so the content type that arrives is the one the client side
        // fills in.
        auto r = co_await Http::Send(Request("POST", "/echo", Http::FormEncode({{"a", "1 2"}, {"b", "&"}})));
        auto echo = nlohmann::json::parse(r.body, nullptr, false);
        Equal(echo.value("contentType", ""), std::string("application/x-www-form-urlencoded"),
              "a body without a content type goes as a form");
    }
    {
        auto r = co_await Http::Send(Request("GET", "/status/503"));
        Equal(r.status, 503L, "an error status is an answer");
        Check(!r.networkError && r.body == "unavailable", "with its body, not a network error");
    }
    {
        double start = emscripten_get_now();
        auto r = co_await Http::Send(Request("GET", "/slow?ms=3000", {}, {}, 0.2));
        double took = emscripten_get_now() - start;
        Check(r.networkError && r.timedOut && r.status == 0, "a slow answer times out: " + r.error);
        // The time-out is 200 ms and the answer would take 3000 ms. The lower bound leaves room
        // for timer slack, and the upper one shows that the request ended before the answer could
        // have come.
        Check(took >= 150 && took < 2500,
              "at about its time-out (" + std::to_string(static_cast<int>(took)) + " ms)");
    }
    {
        auto r = co_await Http::Send(Request("GET", "/nothing", {}, {}, 5.0));
        Equal(r.status, 404L, "a missing page is a 404");
        auto refused = co_await Http::Send([] {
            HttpRequest q;
            q.url = "http://127.0.0.1:9/";  // discard port: nobody listens
            return q;
        }());
        Check(refused.networkError && !refused.timedOut && !refused.error.empty(),
              "a refused connection is a network error: " + refused.error);
    }
    {
        // A line break is not allowed in a header value, so fetch throws before sending anything.
        // The request must still end with an answer to the caller, not hang.
        auto r = co_await Http::Send(Request("GET", "/echo", {}, {{"X-Bad", "a\nb"}}));
        Check(r.networkError && r.error.find("refused") != std::string::npos,
              "a header the browser refuses fails the request: " + r.error);
    }
    {
        // Answers wait for the transport's Poll, in the frame: never in the page's callback.
        FetchHttpTransport local;
        int calls = 0;
        local.Start(Request("GET", "/status/200"), [&](HttpResponse) { ++calls; });
        // The delay gives the answer time to arrive while frames go by. Nothing but this test
        // polls `local`, so the count can only change at the Poll calls below.
        co_await RealtimeDelay(0.3);
        Equal(calls, 0, "an arrived answer waits for Poll");
        Equal(local.InFlight(), std::size_t{1}, "and still counts as in flight");
        local.Poll();
        Equal(calls, 1, "Poll hands it over once");
        local.Poll();
        Equal(calls, 1, "and only once");
        Equal(local.InFlight(), std::size_t{0}, "then nothing is in flight");
    }
    {
        // `calls` lives outside the inner block because the callback refers to it and must be able
        // to outlast the transport.
        int calls = 0;
        {
            FetchHttpTransport doomed;
            doomed.Start(Request("GET", "/slow?ms=400"), [&](HttpResponse) { ++calls; });
        }
        // Waits well past the 400 ms at which the answer would have come, so that a late callback
        // would be counted.
        co_await RealtimeDelay(0.7);
        Equal(calls, 0, "a destroyed transport's request is aborted and never answers");
    }
}

// Runs the checks in order, with those that need no waiting first. A coroutine does not keep the
// lambda it came from alive, so the callable is held at namespace scope for the whole run.
std::function<Task<void>()> g_all = []() -> Task<void> {
    KeyNames();
    PageFacts();
    SettingsOnLocalStorage();
    DataFolderWithoutIndexedDb();
    co_await HttpThroughFetch();
    std::printf("%d passed, %d failed\n", g_passed, g_failed);
    // Flushed before the forced exit so that the summary is not left in the buffer. The forced
    // exit ends the program even though the frame loop would keep it alive, and gives 1 if any
    // check failed.
    std::fflush(stdout);
    emscripten_force_exit(g_failed == 0 ? 0 : 1);
};

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: web-glue-test SERVER-URL (run it through run-glue.mjs)\n");
        // Differs from the 1 of a failed check, so a wrong call can be told from a failing run.
        return 2;
    }
    // Set before the backend runs, because Request reads it for each address.
    g_server = argv[1];
    WebOptions options;
    // Node has no canvas to draw on.
    options.render = false;
    options.database = "velmora-glue-test";
    // Static so that the routine's handle outlives this start-up callback, which returns while the
    // HTTP checks are still waiting.
    WebBackend::Run(options, [] { static Routine routine = Routine::Start(g_all); });
    return 0;
}
