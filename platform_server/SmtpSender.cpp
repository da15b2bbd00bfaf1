/*
 * Sends one finished mail through libcurl. Send checks the scheme of the URL, decides with HostOf
 * whether the relay is on this machine and from that how strict TLS must be, then sets up a handle
 * of its own and runs the transfer. libcurl pulls the message piece by piece through ReadUpload,
 * whose position lives in an Upload on Send's stack.
 */
#include "platform_server/SmtpSender.h"

#include "platform_server/ServerConfig.h"

#include <curl/curl.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <mutex>
#include <stdexcept>

namespace platform_server {

namespace {

// The message is referenced, not copied, so it must outlive the transfer; offset counts the bytes
// already handed over.
struct Upload {
    const std::string& text;
    std::size_t offset = 0;
};

// Copies the next piece, at most size * count bytes. Once offset reaches the end, n is 0, which
// tells libcurl that the message is complete.
std::size_t ReadUpload(char* buffer, std::size_t size, std::size_t count, void* user) {
    auto* upload = static_cast<Upload*>(user);
    const std::size_t n = std::min(size * count, upload->text.size() - upload->offset);
    std::memcpy(buffer, upload->text.data() + upload->offset, n);
    upload->offset += n;
    return n;
}

// The host of "scheme://[user@]host[:port][/...]".
std::string HostOf(const std::string& url) {
    auto start = url.find("://");
    start = start == std::string::npos ? 0 : start + 3;
    // With no slash after the host, find gives npos and substr takes the rest of the text.
    std::string rest = url.substr(start, url.find('/', start) - start);
    if (const auto at = rest.rfind('@'); at != std::string::npos) rest = rest.substr(at + 1);
    // An IPv6 host stands in brackets because it contains colons itself: [::1]:25 gives ::1.
    if (!rest.empty() && rest.front() == '[') return rest.substr(1, rest.find(']') - 1);
    return rest.substr(0, rest.find(':'));
}

}  // namespace

void SmtpSender::Send(const SmtpSettings& settings, const std::string& from, const std::string& to,
                      const std::string& message) {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    std::unique_ptr<CURL, void (*)(CURL*)> curl(curl_easy_init(), curl_easy_cleanup);
    if (!curl) throw std::runtime_error("libcurl could not start");
    const bool implicitTls = settings.url.rfind("smtps://", 0) == 0;
    if (!implicitTls && settings.url.rfind("smtp://", 0) != 0)
        throw std::runtime_error("the SMTP URL must start with smtp:// or smtps://");
    const bool loopback = ServerConfig::IsLoopbackHost(HostOf(settings.url));

    CURL* handle = curl.get();
    curl_easy_setopt(handle, CURLOPT_URL, settings.url.c_str());
    curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
    // A relay on this machine may speak plain SMTP; anything else must use TLS.
    curl_easy_setopt(handle, CURLOPT_USE_SSL, static_cast<long>(loopback ? CURLUSESSL_TRY : CURLUSESSL_ALL));
    curl_easy_setopt(handle, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(handle, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!settings.username.empty()) {
        curl_easy_setopt(handle, CURLOPT_USERNAME, settings.username.c_str());
        curl_easy_setopt(handle, CURLOPT_PASSWORD, settings.password.c_str());
    }
    const std::string mailFrom = "<" + from + ">";
    curl_easy_setopt(handle, CURLOPT_MAIL_FROM, mailFrom.c_str());
    const std::string rcpt = "<" + to + ">";
    std::unique_ptr<curl_slist, void (*)(curl_slist*)> recipients(curl_slist_append(nullptr, rcpt.c_str()),
                                                                  curl_slist_free_all);
    // libcurl does not copy this list, so recipients must stay alive until the transfer ends.
    curl_easy_setopt(handle, CURLOPT_MAIL_RCPT, recipients.get());
    Upload upload{message};
    curl_easy_setopt(handle, CURLOPT_READFUNCTION, ReadUpload);
    curl_easy_setopt(handle, CURLOPT_READDATA, &upload);
    curl_easy_setopt(handle, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(handle, CURLOPT_TIMEOUT, 30L);
    // Keeps libcurl from using signals for its timeouts, which do not suit a process with several
    // threads.
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    const CURLcode result = curl_easy_perform(handle);
    if (result != CURLE_OK) throw std::runtime_error(std::string("SMTP: ") + curl_easy_strerror(result));
}

}  // namespace platform_server
