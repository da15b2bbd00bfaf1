/*
 * Answers POST requests below /api by reading, replacing or deleting JSON documents in the store.
 * Answer keeps a fixed order: it checks the path, reads the fields, turns the caller's token into
 * an owner and only then acts on the endpoint, so a request refused for its path or identity has
 * touched no document. Along the way it fills a GameDocumentKey, whose parts select what the store
 * reads, writes or deletes. Refusals travel as thrown RequestError values.
 */
#include "platform_server/GameDataService.h"

#include "platform_server/FieldReader.h"
#include "platform_server/RequestError.h"
#include "platform_server/SecureTokens.h"
#include "platform_server/UnixClock.h"
#include "platform_server/UtcTime.h"

#include <string_view>
#include <vector>

namespace platform_server {

namespace {

constexpr std::string_view kRoot = "/api";
constexpr std::string_view kCustomPrefix = "customdocument";

// Keeps empty parts, so the count of three in Answer is strict: "1/user/json/" gives four parts
// and is refused, while "1//json" gives three and fails on its empty kind.
std::vector<std::string> Segments(std::string_view path) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start <= path.size()) {
        const std::size_t end = path.find('/', start);
        parts.emplace_back(
            path.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return parts;
}

RequestError UnknownDocumentPath(const std::string& path) {
    return {404, "not_found",
            "unknown game data endpoint " + path.substr(0, 200) +
                ": expected /api/<version>/{user,mturk_user,global}/[customdocument]{json,setjson,"
                "deletealldocuments}"};
}

// Tokens and ids are visible ASCII of a bounded length: they name rows, never shape a request.
bool IsPlainIdentifier(const std::string& text) {
    if (text.empty() || text.size() > GameDataService::kMaxIdentifierBytes) return false;
    for (unsigned char c : text)
        if (c <= 0x20 || c >= 0x7F) return false;
    return true;
}

RequestError NotSignedIn(const std::string& what) {
    return {401, "not_logged_in", what};
}

}  // namespace

void GameDataService::Register(HttpRouter& router) {
    // The handler holds a pointer to this service, which must therefore outlive the router's use
    // of it.
    router.AddPrefix("POST", std::string(kRoot), AnswerShape::ServerResponse,
                     [this](const ServiceRequest& request) { return Answer(request); });
}

ServiceAnswer GameDataService::Answer(const ServiceRequest& request) const {
    const std::vector<std::string> parts = Segments(std::string_view(request.path).substr(kRoot.size() + 1));
    if (parts.size() != 3) throw UnknownDocumentPath(request.path);
    const std::string& versionText = parts[0];
    const std::string& kind = parts[1];
    std::string endpoint = parts[2];
    // At most 18 digits, so the largest version, 999999999999999999, fits a 64-bit integer and the
    // later std::stoll can neither overflow nor meet a sign or letter.
    if (versionText.empty() || versionText.size() > 18 ||
        versionText.find_first_not_of("0123456789") != std::string::npos)
        throw UnknownDocumentPath(request.path);
    if (kind != "user" && kind != "mturk_user" && kind != "global") throw UnknownDocumentPath(request.path);
    const bool custom = endpoint.rfind(kCustomPrefix, 0) == 0;
    // "customdocumentsetjson" becomes "setjson" here, so both forms share the code below and
    // differ only in key.customId.
    if (custom) endpoint = endpoint.substr(kCustomPrefix.size());
    if (endpoint != "json" && endpoint != "setjson" && endpoint != "deletealldocuments")
        throw UnknownDocumentPath(request.path);
    if (custom && endpoint == "deletealldocuments") throw UnknownDocumentPath(request.path);

    const nlohmann::json object = request.FieldsAsObject();
    // The reader keeps a reference to the object, so the object has to be a named variable that
    // lives as long as the reader.
    const FieldReader fields(object);
    GameDocumentKey key;
    key.gameVersionId = std::stoll(versionText);
    key.kind = kind;

    // Whose document: the holder of the identity, never a player the client names.
    const std::string authToken = fields.OptionalText("auth_token").value_or("");
    const std::string mturkToken = fields.OptionalText("mturk_token").value_or("");
    std::string owner;
    // For the shared document "auth_token" goes first: if it is given but not valid, the request
    // is refused even when an "mturk_token" comes with it. The kind "user" ignores "mturk_token"
    // altogether.
    if (kind == "mturk_user" || (kind == "global" && authToken.empty())) {
        if (!IsPlainIdentifier(mturkToken))
            throw NotSignedIn(
                "a panel worker's document needs its \"mturk_token\" (1 to 255 visible characters)");
        // The prefixes keep the two sorts of owner apart, and the key holds only a digest of the
        // worker's token.
        owner = "mturk:" + SecureTokens::Digest(mturkToken);
    } else {
        std::optional<std::int64_t> userId;
        if (!authToken.empty())
            userId = store.FindUserBySessionToken(SecureTokens::Digest(authToken), UnixClock::Now());
        if (!userId) throw NotSignedIn("game data needs a valid session in \"auth_token\"; sign in again");
        owner = "user:" + std::to_string(*userId);
    }
    // The shared document has an empty owner, so all callers reach the same one; for it, the
    // identity found above serves only as admission.
    key.owner = kind == "global" ? "" : owner;

    if (custom) {
        key.customId = fields.OptionalText("custom_document_id").value_or("");
        if (!IsPlainIdentifier(key.customId))
            throw RequestError::BadRequest("\"custom_document_id\" must be 1 to 255 visible characters");
    }

    // A document not yet written reads as an empty object, not as an error.
    if (endpoint == "json") return Answers::Success(store.ReadGameDocument(key).value_or("{}"));

    if (endpoint == "setjson") {
        const std::string data = fields.OptionalText("data").value_or("");
        // Measured in bytes and before parsing, so an oversized text costs no parse. Exactly
        // 262144 bytes are still accepted.
        if (data.size() > kMaxDocumentBytes)
            throw RequestError(413, "document_too_large",
                               "a game data document may hold at most " + std::to_string(kMaxDocumentBytes) +
                                   " bytes of JSON; this one has " + std::to_string(data.size()) +
                                   " and was not stored");
        nlohmann::json document;
        try {
            // Parsed only to check it: the store gets the text as sent, with its spacing and
            // member order. A missing "data" arrives here as "" and fails as invalid JSON.
            document = nlohmann::json::parse(data);
        } catch (const nlohmann::json::parse_error&) {
            throw RequestError::BadRequest("\"data\" must be the JSON text of an object");
        }
        if (!document.is_object())
            throw RequestError::BadRequest("\"data\" must be the JSON text of an object");
        store.WriteGameDocument(key, data, UtcNowIso());
        return Answers::Success(nullptr);
    }

    // Only deletealldocuments gets this far. The shared document is turned away before the store
    // is asked to delete by owner, since its owner is empty.
    if (kind == "global")
        throw RequestError::BadRequest(
            "the shared document belongs to no player; deletealldocuments "
            "deletes the documents of \"user\" or \"mturk_user\"");
    // Limited to the game version and kind in the path; the player's documents of other versions
    // are not selected.
    const std::int64_t deleted = store.DeleteGameDocuments(key.gameVersionId, key.kind, key.owner);
    ServiceAnswer answer = Answers::Success(nullptr);
    answer.body["message"] = std::to_string(deleted) + " documents deleted";
    return answer;
}

}  // namespace platform_server
