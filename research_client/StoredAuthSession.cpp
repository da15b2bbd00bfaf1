/*
 * Turns the stored sign-in text into a StoredAuthSession, telling a missing entry from one that
 * cannot be parsed as an object.
 */
#include "research_client/StoredAuthSession.h"

#include "engine/json/Json.h"
#include "engine/platform/KeyValueStore.h"

namespace Orv::DataCollection {

std::optional<StoredAuthSession> StoredAuthSession::Read() {
    auto& store = engine::KeyValueStore::Default();
    if (!store.HasKey(kKey)) return StoredAuthSession{};
    auto document = engine::TryParseJson(store.GetString(kKey), kKey);
    if (!document || !document->is_object()) return std::nullopt;
    StoredAuthSession session;
    // Members are checked one by one: a missing or wrongly typed one keeps its default, so a
    // numeric authType still leaves a valid token readable.
    if (auto it = document->find("token"); it != document->end() && it->is_string()) session.token = *it;
    if (auto it = document->find("authType"); it != document->end() && it->is_string())
        session.authType = *it;
    if (auto it = document->find("hasConsented"); it != document->end() && it->is_boolean())
        session.hasConsented = *it;
    return session;
}

}  // namespace Orv::DataCollection
