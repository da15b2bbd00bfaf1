#pragma once
// Plain HTTP saves of research rows to a platform server over one keep-alive libcurl connection,
// the way the game's save request looks on the wire: the baseline the benchmarks compare the
// game's own paths against. Call curl_global_init before making one.
#include <curl/curl.h>

#include <nlohmann/json.hpp>

#include <cstdint>
#include <stdexcept>
#include <string>

namespace bench {

class PlatformPoster {
public:
    PlatformPoster(const std::string& baseUrl, const std::string& researchRootUrl, const std::string& apiKey)
        : saveUrl_(researchRootUrl + "save") {
        curl_ = curl_easy_init();
        headers_ = curl_slist_append(headers_, "Content-Type: application/json");
        headers_ = curl_slist_append(headers_, ("api-key: " + apiKey).c_str());
        // An empty value removes the header libcurl may add to larger posts, which would make it
        // wait for a "100 Continue" before sending the body.
        headers_ = curl_slist_append(headers_, "Expect:");
        // Must come last: Post needs the handle and the finished header list. An answer without
        // "token" throws, so a constructed poster has a session.
        token_ = nlohmann::json::parse(Post(baseUrl + "/trelis/generateSession", R"({"game_id":"42"})"))
                     .at("token");
    }
    ~PlatformPoster() {
        curl_slist_free_all(headers_);
        curl_easy_cleanup(curl_);
    }
    // The handle and the header list are owned raw pointers; a copy would free them a second time.
    PlatformPoster(const PlatformPoster&) = delete;
    PlatformPoster& operator=(const PlatformPoster&) = delete;

    // One UserAction row in the save envelope; throws unless the server stored it.
    template <class Json>
    void SaveUserAction(const Json& data, std::int64_t clientTime) {
        const std::string answer = Post(saveUrl_, Envelope(data, clientTime).dump());
        if (answer.find("\"success\":true") == std::string::npos)
            throw std::runtime_error("save refused: " + answer);
    }

    // The save envelope of one UserAction row in this poster's session.
    template <class Json>
    nlohmann::ordered_json Envelope(const Json& data, std::int64_t clientTime) const {
        return nlohmann::ordered_json{{"table_name", "UserAction"},
                                      {"data", data},
                                      {"client_time", clientTime},
                                      {"game_time", 1.5},
                                      {"overwrite_existing", false},
                                      {"gp_version_id", ""},
                                      {"game_id", "42"},
                                      {"install_id", "bench"},
                                      {"session_token", token_},
                                      {"mturk_token", ""},
                                      {"auth_token", ""},
                                      {"anon_token", ""},
                                      {"metric_data", "{}"},
                                      {"trelis_version", "1"}};
    }

private:
    std::string Post(const std::string& url, const std::string& body) {
        std::string answer;
        curl_easy_setopt(curl_, CURLOPT_URL, url.c_str());
        curl_easy_setopt(curl_, CURLOPT_HTTPHEADER, headers_);
        // libcurl keeps this pointer without copying the data; body outlives the transfer because
        // curl_easy_perform blocks.
        curl_easy_setopt(curl_, CURLOPT_POSTFIELDS, body.data());
        curl_easy_setopt(curl_, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
        // The plus turns the lambda into a plain function pointer, which the variadic
        // curl_easy_setopt needs. Returning fewer bytes than were given would abort the transfer.
        curl_easy_setopt(
            curl_, CURLOPT_WRITEFUNCTION, +[](char* data, std::size_t size, std::size_t count, void* out) {
                static_cast<std::string*>(out)->append(data, size * count);
                return size * count;
            });
        // Set anew on each call, since answer is a local of this one.
        curl_easy_setopt(curl_, CURLOPT_WRITEDATA, &answer);
        if (curl_easy_perform(curl_) != CURLE_OK) throw std::runtime_error("POST " + url + " failed");
        return answer;
    }

    CURL* curl_ = nullptr;
    curl_slist* headers_ = nullptr;
    std::string token_;
    std::string saveUrl_;
};

}  // namespace bench
