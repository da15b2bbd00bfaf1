/*
 * Reads a token answer's offer of batched saves, checks it, and keeps the accepted offer in one
 * process-wide map keyed by session token. FromTokenAnswer does the checking, and FromJson goes
 * through it too, so a stored offer meets the same rules as a fresh one. Remember, For, Forget and
 * Reset work on the shared map, while UrlBeside turns an accepted path into a full endpoint.
 */
#include "research_client/SaveBatchCapability.h"

#include <algorithm>
#include <cctype>

namespace Orv::DataCollection {

namespace {

std::map<std::string, SaveBatchCapability>& Known() {
    static std::map<std::string, SaveBatchCapability> known;
    return known;
}

// "v2/saveBatch" passes, while "a:b" and "a?b" fail on their punctuation. The empty test must come
// first because front() needs a character.
bool IsPlainRelativePath(const std::string& path) {
    if (path.empty() || path.size() > 200 || path.front() == '/' || path.find("..") != std::string::npos)
        return false;
    return std::all_of(path.begin(), path.end(), [](char c) {
        // isalnum is undefined for negative values, so a char is made unsigned first.
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.' || c == '/';
    });
}

// Takes JSON integers above zero only: 100.0, "100", 0 and -5 all give nothing.
std::optional<std::size_t> PositiveCount(const nlohmann::json& object, const char* name) {
    auto it = object.find(name);
    if (it == object.end() || !it->is_number_integer()) return std::nullopt;
    const auto value = it->get<long long>();
    if (value <= 0) return std::nullopt;
    return static_cast<std::size_t>(value);
}

}  // namespace

std::optional<SaveBatchCapability> SaveBatchCapability::FromTokenAnswer(const nlohmann::json& answer) {
    if (!answer.is_object()) return std::nullopt;
    auto capabilities = answer.find("capabilities");
    if (capabilities == answer.end() || !capabilities->is_object()) return std::nullopt;
    auto batch = capabilities->find("save_batch");
    if (batch == capabilities->end() || !batch->is_object()) return std::nullopt;
    auto path = batch->find("path");
    if (path == batch->end() || !path->is_string() || !IsPlainRelativePath(path->get<std::string>()))
        return std::nullopt;
    const auto rows = PositiveCount(*batch, "max_rows");
    const auto bytes = PositiveCount(*batch, "max_bytes");
    if (!rows || !bytes) return std::nullopt;
    SaveBatchCapability capability;
    capability.path = path->get<std::string>();
    // An offer of 5000 rows becomes 1000, while one of 100 stays 100.
    capability.maxRows = std::min(*rows, kMaxRows);
    capability.maxBytes = std::min(*bytes, kMaxBytes);
    return capability;
}

nlohmann::json SaveBatchCapability::ToJson() const {
    return {{"path", path}, {"max_rows", maxRows}, {"max_bytes", maxBytes}};
}

std::optional<SaveBatchCapability> SaveBatchCapability::FromJson(const nlohmann::json& saveBatch) {
    return FromTokenAnswer(nlohmann::json{{"capabilities", {{"save_batch", saveBatch}}}});
}

// ".../data/save" with the path "saveBatch" gives ".../data/saveBatch"; a URL without any slash
// gets one appended.
std::string SaveBatchCapability::UrlBeside(const std::string& saveUrl) const {
    const auto slash = saveUrl.rfind('/');
    return (slash == std::string::npos ? saveUrl + "/" : saveUrl.substr(0, slash + 1)) + path;
}

void SaveBatchCapability::Remember(const std::string& sessionToken,
                                   std::optional<SaveBatchCapability> capability) {
    // An empty capability erases the entry, so a later answer without an offer cancels an earlier
    // one.
    if (capability)
        Known()[sessionToken] = std::move(*capability);
    else
        Known().erase(sessionToken);
}

std::optional<SaveBatchCapability> SaveBatchCapability::For(const std::string& sessionToken) {
    auto it = Known().find(sessionToken);
    if (it == Known().end()) return std::nullopt;
    return it->second;
}

void SaveBatchCapability::Forget(const std::string& sessionToken) {
    Known().erase(sessionToken);
}

void SaveBatchCapability::Reset() {
    Known().clear();
}

}  // namespace Orv::DataCollection
