/*
 * Sits in front of another transport and splits the traffic by path. Start records a consent
 * request and works out its reply at once from the public fields, but only queues it; Poll counts
 * the queue down and calls the callbacks. A test must therefore set the fields before the request
 * starts, and frames must pass before the caller sees a result. Recorded calls stay in the list
 * until a test clears it.
 */
#pragma once
// The platform's consent calls answered in memory (the rest goes on to the recording transport):
// the forms per language, what each form type counts as agreed to, and every answer sent. Replies
// arrive in the next frame's input phase, as real ones do.
//
//     auto consent = std::make_shared<ConsentPlatform>(transport);
//     engine::Http::SetTransport(consent);
//     consent->agreed["tos"] = true;
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/net/Http.h"

namespace accounts_test {

class ConsentPlatform : public engine::HttpTransport {
public:
    using Fields = std::map<std::string, std::string>;
    struct Call {
        std::string path;
        Fields fields;
    };

    explicit ConsentPlatform(std::shared_ptr<engine::HttpTransport> rest) : rest_(std::move(rest)) {}

    void Start(engine::HttpRequest request, std::function<void(engine::HttpResponse)> done) override {
        const std::string path = PathOf(request.url);
        // rfind with position 0 can match only at the very start, so this asks whether the path
        // begins with /consent/. A path such as /user/consent/get would be passed on.
        if (path.rfind("/consent/", 0) != 0) {
            rest_->Start(std::move(request), std::move(done));
            return;
        }
        Call call{path, Decode(request.body)};
        // Recorded before the outcome is decided, so a request that failForms makes fail counts as
        // a call too.
        calls.push_back(call);
        engine::HttpResponse response;
        response.status = 200;
        if (path == "/consent/get") {
            // The language field is read only when formReply is set, and `at` throws if the
            // request has none.
            response.body = formReply ? formReply(call.fields.at("language")) : Package().dump();
            if (failForms) {
                // Starting from a fresh response drops the 200 and the body set above, since a
                // refused connection brings neither.
                response = engine::HttpResponse{};
                response.networkError = true;
                response.error = "Connection refused";
            }
        } else if (path == "/consent/hasConsented") {
            // operator[] adds a type it does not know as false, so a test only has to name the
            // types that are agreed to.
            response.body = nlohmann::json{{"hasConsented", agreed[call.fields.at("type")]}}.dump();
        } else if (path == "/consent/update") {
            response.body = nlohmann::json{{"status", updateStatus}}.dump();
        }
        // Only forms answers can be slowed down. A consent path that no branch above knows gets a
        // 200 with an empty body.
        pending_.push_back(
            {std::move(done), std::move(response), path == "/consent/get" ? formAnswerPolls : 1});
    }
    void Poll() override {
        // Due answers are moved out of the queue before any callback runs. A callback may start
        // the next request, which appends to pending_ and would break a loop still going through
        // it. Such a request waits for a later Poll.
        std::vector<Pending> due;
        // The count drops before it is tested: a request with 1 is answered by the first Poll
        // after its start, one with 3 by the third.
        for (auto it = pending_.begin(); it != pending_.end();)
            if (--it->polls <= 0) {
                due.push_back(std::move(*it));
                it = pending_.erase(it);
            } else {
                ++it;
            }
        for (auto& p : due) p.done(std::move(p.response));
        rest_->Poll();
    }
    std::size_t InFlight() const override { return pending_.size() + rest_->InFlight(); }

    std::vector<Call> CallsTo(const std::string& path) const {
        std::vector<Call> found;
        for (const auto& c : calls)
            if (c.path == path) found.push_back(c);
        return found;
    }

    // A form of `type` with the given boxes ({name, required}).
    static nlohmann::json MakeForm(const std::string& type, std::vector<std::pair<std::string, bool>> boxes,
                                   std::string content = "Text") {
        // Made an array explicitly, so that a form without boxes carries [] and not null.
        nlohmann::json list = nlohmann::json::array();
        for (const auto& [name, required] : boxes)
            list.push_back({{"name", name}, {"label", "Label " + name}, {"required", required}});
        return {{"ID", 1},
                {"gameVersionId", 42},
                {"title", "Title " + type},
                {"content", content},
                {"type", type},
                {"showToUser", true},
                {"language", "en"},
                {"checkboxes", std::move(list)}};
    }
    nlohmann::json Package() const {
        // Made an object explicitly for the same reason: without any forms, consents is {} and not
        // null.
        nlohmann::json set = nlohmann::json::object();
        for (const auto& [type, form] : forms) set[type] = form;
        return {{"status", "success"}, {"consents", set}};
    }

    std::map<std::string, nlohmann::json> forms;
    std::map<std::string, bool> agreed;
    std::string updateStatus = "success";
    bool failForms = false;
    // The polls (frames) a forms answer takes to arrive: a slow network.
    int formAnswerPolls = 1;
    // Replaces the package for a language code when set.
    std::function<std::string(const std::string&)> formReply;
    std::vector<Call> calls;

private:
    static std::string PathOf(const std::string& url) {
        const auto scheme = url.find("://");
        const auto slash = url.find('/', scheme == std::string::npos ? 0 : scheme + 3);
        return slash == std::string::npos ? "/" : url.substr(slash, url.find('?', slash) - slash);
    }
    static Fields Decode(const std::string& body) {
        Fields fields;
        std::size_t start = 0;
        while (start <= body.size() && !body.empty()) {
            const auto end = std::min(body.find('&', start), body.size());
            const std::string pair = body.substr(start, end - start);
            const auto eq = pair.find('=');
            // The pair is split before it is unescaped, so an escaped & or = inside a value stays
            // part of it. A pair without = gives an empty value, and a repeated key keeps the last
            // one.
            fields[Unescape(pair.substr(0, eq))] =
                eq == std::string::npos ? "" : Unescape(pair.substr(eq + 1));
            start = end + 1;
        }
        return fields;
    }
    static std::string Unescape(const std::string& s) {
        std::string out;
        for (std::size_t i = 0; i < s.size(); ++i) {
            // A plus becomes a space and %XX the byte it names, so a%20b+c gives "a b c". A % with
            // fewer than two characters after it is kept as it is.
            if (s[i] == '+') {
                out += ' ';
            } else if (s[i] == '%' && i + 2 < s.size()) {
                out += static_cast<char>(std::stoi(s.substr(i + 1, 2), nullptr, 16));
                i += 2;
            } else {
                out += s[i];
            }
        }
        return out;
    }

    struct Pending {
        std::function<void(engine::HttpResponse)> done;
        engine::HttpResponse response;
        int polls;
    };
    std::shared_ptr<engine::HttpTransport> rest_;
    std::vector<Pending> pending_;
};

}  // namespace accounts_test
