#pragma once
// The batch form of the table-row save, when a research session's token answer advertises it:
//
//     "capabilities": {"save_batch": {"path": "saveBatch", "max_rows": 100, "max_bytes": 262144}}
//
// `path` is relative to the research-data root (where "save" is). A session whose token answer
// has no such member (or one this client cannot use) sends one row per request.
#include <cstddef>
#include <map>
#include <optional>
#include <string>

#include "engine/json/Json.h"

namespace Orv::DataCollection {

class SaveBatchCapability {
public:
    std::string path;
    std::size_t maxRows = 0;
    std::size_t maxBytes = 0;

    // Whatever the service advertises, a batch stays this small: a lost answer costs one resend.
    static constexpr std::size_t kMaxRows = 1000;
    static constexpr std::size_t kMaxBytes = 4u * 1024u * 1024u;

    // The advertisement in a token answer; nothing when it is absent or unusable: the path must
    // be a plain relative one (letters, digits, "_", "-", ".", "/"; no "..", no scheme, no
    // query), so the answer cannot send rows elsewhere than the research-data root.
    static std::optional<SaveBatchCapability> FromTokenAnswer(const nlohmann::json& answer);

    // The advertisement's "save_batch" object, as FromTokenAnswer reads it back.
    nlohmann::json ToJson() const;
    static std::optional<SaveBatchCapability> FromJson(const nlohmann::json& saveBatch);

    bool operator==(const SaveBatchCapability&) const = default;

    // The batch endpoint under the root the one-row save endpoint `saveUrl` lives in.
    std::string UrlBeside(const std::string& saveUrl) const;

    // What the token answers of this process advertised, by session token.
    static void Remember(const std::string& sessionToken, std::optional<SaveBatchCapability> capability);
    static std::optional<SaveBatchCapability> For(const std::string& sessionToken);
    // After the service refused a batch as a whole, that session goes on one row at a time.
    static void Forget(const std::string& sessionToken);
    static void Reset();
};

}  // namespace Orv::DataCollection
