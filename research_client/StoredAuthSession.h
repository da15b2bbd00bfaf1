#pragma once
// The sign-in service's current session, as the research client needs it: read from the stored
// "Auth_Session" the sign-in service keeps in the settings store, so that this module needs no
// sign-in module at build time and runs without one (nobody signed in: empty tokens).
#include <optional>
#include <string>

namespace Orv::DataCollection {

class StoredAuthSession {
public:
    static constexpr const char* kKey = "Auth_Session";

    std::string token;
    std::string authType;
    bool hasConsented = false;

    // No stored session reads as the empty session; a stored value that is not a session object
    // reads as none.
    static std::optional<StoredAuthSession> Read();

    // The session's token for the envelope member of its sign-in kind, else "". An account's
    // token names the player, so it goes out only once the player has agreed (as the sign-in
    // service's GetSessionToken): a research session opened before that carries no user.
    std::string TokenIfAuthType(const std::string& type) const {
        if (authType != type || (type == "wp" && !hasConsented)) return std::string();
        return token;
    }
};

}  // namespace Orv::DataCollection
