/*
 * Runs a small HTTP server for the tests and keeps a record of what reached it. The constructor
 * returns once the server accepts connections, so BaseUrl can be used at once. Requests are
 * handled on the server's threads while the test scripts and reads from its own, so one mutex
 * guards both the answers and the record, and readers get copies.
 */
#pragma once
// A real HTTP server on a free loopback port, on its own thread (test scaffolding only). Every
// path answers what the test scripted for it (status, body); every request is recorded.
#include <httplib.h>

#include <cctype>
#include <chrono>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace Orv::testing {

// HTTP header names ignore case. The recorded map compares names exactly, so lookups walk it with
// this function.
inline bool SameName(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

struct ReceivedRequest {
    std::string method;
    std::string path;
    std::multimap<std::string, std::string> headers;  // names as sent
    std::string body;

    // Gives the first match, or an empty string when the header is absent. HeaderCount tells a
    // missing header from an empty one.
    std::string Header(const std::string& name) const {
        for (const auto& [key, value] : headers)
            if (SameName(key, name)) return value;
        return {};
    }
    std::size_t HeaderCount(const std::string& name) const {
        std::size_t n = 0;
        for (const auto& [key, value] : headers) n += SameName(key, name) ? 1 : 0;
        return n;
    }
};

class ScriptedServer {
public:
    struct Answer {
        int status = 200;
        std::string body = R"({"success": true, "code": "", "message": "", "data": ""})";
    };

    ScriptedServer() {
        auto handle = [this](const httplib::Request& request, httplib::Response& response) {
            std::lock_guard lock(mutex);
            ReceivedRequest r{request.method, request.path, {}, request.body};
            for (const auto& [name, value] : request.headers) r.headers.emplace(name, value);
            received.push_back(std::move(r));
            // Looks before indexing, because operator[] would add an entry for a path nobody
            // scripted. Such a path gets the default success envelope.
            Answer answer = answers.count(request.path) ? answers[request.path] : Answer{};
            response.status = answer.status;
            response.set_content(answer.body, "application/json");
        };
        server.Get(".*", handle);
        server.Post(".*", handle);
        // Binding before the thread starts makes the port known to BaseUrl without any waiting.
        port = server.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { server.listen_after_bind(); });
        while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~ScriptedServer() {
        // Stopping makes the listening call return, so the join can finish. The thread has to be
        // joined before the members it uses are destroyed.
        server.stop();
        thread.join();
    }

    std::string BaseUrl() const { return "http://127.0.0.1:" + std::to_string(port); }

    void Script(const std::string& path, std::string body, int status = 200) {
        std::lock_guard lock(mutex);
        // Replaces an earlier answer for the same path; requests already answered are not
        // affected.
        answers[path] = Answer{status, std::move(body)};
    }
    std::vector<ReceivedRequest> Received() {
        std::lock_guard lock(mutex);
        return received;
    }
    ReceivedRequest Last() {
        std::lock_guard lock(mutex);
        return received.empty() ? ReceivedRequest{} : received.back();
    }

private:
    httplib::Server server;
    int port = 0;
    std::thread thread;
    std::mutex mutex;
    std::map<std::string, Answer> answers;
    std::vector<ReceivedRequest> received;
};

}  // namespace Orv::testing
