/*
 * Run keeps one transfer in flight per Slot, and libcurl's private pointer leads from a finished
 * transfer back to its Slot. Send fills a Slot's request and hands its easy handle to the multi
 * handle; Run drives the transfers, passes each answer to the caller's check and calls Send again
 * until the Slot has sent its share. libcurl holds raw pointers into the Slots and the shared
 * header list, so both must stay in place while the handles live.
 */
#pragma once
// Many keep-alive connections posting to one server at once from one thread (libcurl's multi
// interface): each connection sends its next body as soon as the answer to its last one came.
// Call curl_global_init before making one.
#include <curl/curl.h>

#include <cstddef>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace bench {

class ConcurrentPoster {
public:
    // `body(connection, index)` is the index-th body a connection sends; `check(answer)` throws
    // unless the server stored it.
    using Body = std::function<std::string(std::size_t connection, std::size_t index)>;
    using Check = std::function<void(long status, const std::string& answer)>;

    // The slots vector gets its full size here and is not resized afterwards, which keeps the Slot
    // addresses given to libcurl below valid.
    ConcurrentPoster(std::size_t connections, std::string url, const std::string& apiKey)
        : url(std::move(url)), slots(connections) {
        multi = curl_multi_init();
        // The connection cache has room for one connection per slot, so a connection can stay open
        // while its handle is out of the multi handle between two posts.
        curl_multi_setopt(multi, CURLMOPT_MAXCONNECTS, static_cast<long>(connections));
        headers = curl_slist_append(headers, "Content-Type: application/json; charset=utf-8");
        headers = curl_slist_append(headers, ("api-key: " + apiKey).c_str());
        // An empty Expect header stops libcurl from announcing a larger body with "Expect:
        // 100-continue" and waiting for the go-ahead.
        headers = curl_slist_append(headers, "Expect:");
        for (auto& slot : slots) {
            slot.easy = curl_easy_init();
            curl_easy_setopt(slot.easy, CURLOPT_URL, this->url.c_str());
            curl_easy_setopt(slot.easy, CURLOPT_HTTPHEADER, headers);
            curl_easy_setopt(
                slot.easy, CURLOPT_WRITEFUNCTION,
                +[](char* data, std::size_t size, std::size_t count, void* out) {
                    static_cast<std::string*>(out)->append(data, size * count);
                    // Any other return value would make libcurl abort the transfer as a write
                    // error.
                    return size * count;
                });
            curl_easy_setopt(slot.easy, CURLOPT_WRITEDATA, &slot.answer);
            curl_easy_setopt(slot.easy, CURLOPT_PRIVATE, &slot);
        }
    }
    // Easy handles leave the multi handle before they are cleaned up, and the header list goes
    // last because libcurl does not copy it.
    ~ConcurrentPoster() {
        for (auto& slot : slots) {
            curl_multi_remove_handle(multi, slot.easy);
            curl_easy_cleanup(slot.easy);
        }
        curl_multi_cleanup(multi);
        curl_slist_free_all(headers);
    }
    ConcurrentPoster(const ConcurrentPoster&) = delete;
    ConcurrentPoster& operator=(const ConcurrentPoster&) = delete;

    // Each connection sends `perConnection` bodies, one after another; all connections at once.
    void Run(std::size_t perConnection, const Body& body, const Check& check) {
        std::size_t active = 0;
        for (std::size_t c = 0; c < slots.size(); ++c) {
            slots[c].connection = c;
            slots[c].sent = 0;
            if (perConnection > 0) {
                Send(slots[c], body);
                ++active;
            }
        }
        while (active > 0) {
            int running = 0;
            curl_multi_perform(multi, &running);
            int left = 0;
            while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
                if (message->msg != CURLMSG_DONE) continue;
                Slot* slot = nullptr;
                curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &slot);
                if (message->data.result != CURLE_OK)
                    throw std::runtime_error(std::string("POST failed: ") +
                                             curl_easy_strerror(message->data.result));
                long status = 0;
                curl_easy_getinfo(slot->easy, CURLINFO_RESPONSE_CODE, &status);
                // A handle has to leave the multi handle before Send can add it again. The message
                // is invalid after this, so its result is read above.
                curl_multi_remove_handle(multi, slot->easy);
                check(status, slot->answer);
                // Send has already counted the request just answered: with perConnection 2, the
                // first answer finds sent at 1 and sends again, the second finds 2 and retires the
                // connection.
                if (slot->sent < perConnection)
                    Send(*slot, body);
                else
                    --active;
            }
            // Sleeps until a socket has activity, for at most 100 ms, instead of spinning; skipped
            // once the last answer is in.
            if (active > 0) curl_multi_poll(multi, nullptr, 0, 100, nullptr);
        }
    }

private:
    struct Slot {
        CURL* easy = nullptr;
        std::size_t connection = 0;
        std::size_t sent = 0;
        std::string request;
        std::string answer;
    };

    void Send(Slot& slot, const Body& body) {
        // The body is kept in the slot because CURLOPT_POSTFIELDS stores only the pointer. The
        // index passed is the count before the increment, so it starts at 0 in each Run.
        slot.request = body(slot.connection, slot.sent++);
        slot.answer.clear();
        curl_easy_setopt(slot.easy, CURLOPT_POSTFIELDS, slot.request.data());
        curl_easy_setopt(slot.easy, CURLOPT_POSTFIELDSIZE_LARGE,
                         static_cast<curl_off_t>(slot.request.size()));
        curl_multi_add_handle(multi, slot.easy);
    }

    std::string url;
    std::vector<Slot> slots;
    CURLM* multi = nullptr;
    curl_slist* headers = nullptr;
};

}  // namespace bench
