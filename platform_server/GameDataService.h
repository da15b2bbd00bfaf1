#pragma once
// The game data documents: small JSON objects the game keeps per game version, one per player
// ("user", or "mturk_user" for a panel worker), one shared by all players ("global"), and named
// ones per player ("customdocument" with "custom_document_id").
//
//     POST /api/<version>/<kind>/[customdocument]json                 read: data = the JSON text
//     POST /api/<version>/<kind>/[customdocument]setjson  data=...    replace the whole document
//     POST /api/<version>/<kind>/deletealldocuments                   every document of the player
//
// The identity field is "auth_token" (a live session of the player) or, for "mturk_user",
// "mturk_token". A document belongs to the holder of its identity only: another player's token,
// or none, reads nothing and writes nothing (401). The shared document needs a live identity too.
#include "platform_server/HttpRouter.h"
#include "platform_server/PlatformStore.h"

#include <cstddef>

namespace platform_server {

class GameDataService {
public:
    static constexpr std::size_t kMaxDocumentBytes = 256 * 1024;
    static constexpr std::size_t kMaxIdentifierBytes = 255;

    explicit GameDataService(PlatformStore& store) : store(store) {}

    void Register(HttpRouter& router);
    ServiceAnswer Answer(const ServiceRequest& request) const;

private:
    PlatformStore& store;
};

}  // namespace platform_server
