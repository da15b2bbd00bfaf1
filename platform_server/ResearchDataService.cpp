/*
 * Receives research data from the game: it opens sessions, and stores single saves and batches of
 * them. Save and SaveBatch share one path: Prepare checks an envelope and builds a SaveRequest,
 * the committer stores it, and Finish turns the result into the answer. Prepare writes nothing, so
 * a refused row leaves no trace. Sessions are known by the digest of their token, and looked-up
 * ones are remembered in a map guarded by sessionsMutex. Bad requests travel as RequestError; a
 * refused game version is returned as a finished answer.
 */
#include "platform_server/ResearchDataService.h"

#include "platform_server/FieldReader.h"
#include "platform_server/JsonText.h"
#include "platform_server/RequestError.h"
#include "platform_server/SecureTokens.h"
#include "platform_server/UnixClock.h"
#include "platform_server/UtcTime.h"

namespace platform_server {

// The handlers capture this, so the service must outlive the router's use of them.
void ResearchDataService::Register(HttpRouter& router) {
    router.Add("POST", "/trelis/generateSession", AnswerShape::Status,
               [this](const ServiceRequest& request) { return GenerateSession(request); });
    router.Add("POST", "/trelis/save", AnswerShape::ServerResponse,
               [this](const ServiceRequest& request) { return Save(request); });
    router.Add("POST", "/trelis/saveBatch", AnswerShape::ServerResponse,
               [this](const ServiceRequest& request) { return SaveBatch(request); });
}

std::optional<std::string> ResearchDataService::IdempotencyKey(const ServiceRequest& request) {
    return CheckedKey(request.Header("Idempotency-Key"), "the Idempotency-Key header");
}

ResearchDataService::SignIn ResearchDataService::ReadSignIn(const FieldReader& fields) {
    // The game fills exactly one of the three, by its configured sign-in type.
    SignIn signIn;
    // If more than one token is filled, the first in the order mturk, auth, anon wins. A worker
    // token is kept as it came, while the other two are looked up as sessions by digest. authType
    // is set even when that lookup finds no user.
    const auto mturk = fields.OptionalText("mturk_token").value_or("");
    const auto auth = fields.OptionalText("auth_token").value_or("");
    const auto anon = fields.OptionalText("anon_token").value_or("");
    if (!mturk.empty()) {
        signIn.authType = "mturk";
        signIn.workerId = mturk;
    } else if (!auth.empty()) {
        signIn.authType = "wp";
        signIn.userId = store.FindUserBySessionToken(SecureTokens::Digest(auth), UnixClock::Now());
    } else if (!anon.empty()) {
        signIn.authType = "anon";
        signIn.userId = store.FindUserBySessionToken(SecureTokens::Digest(anon), UnixClock::Now());
    }
    return signIn;
}

// No "metric_data" means no record at all, which differs from a record whose fields are all empty.
std::optional<MetricRecord> ResearchDataService::ReadMetric(const FieldReader& fields) {
    auto object = fields.OptionalObject("metric_data");
    if (!object) return std::nullopt;
    // The prefix makes errors name the full path, such as "metric_data.dpi".
    FieldReader metric(*object, "metric_data.");
    MetricRecord record;
    record.deviceModel = metric.OptionalText("device_model");
    record.operatingSystem = metric.OptionalText("operating_system");
    record.touchSupport = metric.OptionalBool("touch_support");
    record.resolutionWidth = metric.OptionalInteger("resolution_width");
    record.resolutionHeight = metric.OptionalInteger("resolution_height");
    record.dpi = metric.OptionalNumber("dpi");
    return record;
}

ServiceAnswer ResearchDataService::GenerateSession(const ServiceRequest& request) {
    const nlohmann::json object = request.FieldsAsObject();
    FieldReader fields(object);
    const std::int64_t gameId = fields.RequiredInteger("game_id");
    // The version check comes before anything is generated or stored, so a refused game opens no
    // session.
    if (auto refusal = versions.Refusal(gameId))
        return Answers::Failure(AnswerShape::Status, 200, *refusal, *refusal);

    NewSession session;
    session.gameId = gameId;
    session.installId = fields.OptionalText("install_id").value_or("");
    // An install id made here is not part of the answer; it is kept with the session, and Prepare
    // takes it from there when a later save names none.
    if (session.installId.empty()) session.installId = SecureTokens::NewInstallId();
    session.metric = ReadMetric(fields);
    const SignIn signIn = ReadSignIn(fields);
    session.authType = signIn.authType;
    session.userId = signIn.userId;
    // The game sends "0" when it has no parameterization version.
    if (auto version = fields.OptionalInteger("gp_version_id"); version && *version != 0)
        session.gpVersionId = version;
    fields.OptionalText("trelis_version");

    const std::string token = SecureTokens::NewSessionToken();
    // The store gets only the digest. The token itself exists in the answer alone and cannot be
    // read back later.
    session.tokenDigest = SecureTokens::Digest(token);
    store.OpenSession(session);
    // Clients that know the batch form use it for this session; the others ignore the member.
    if (!offerSaveBatch) return Answers::Status({{"token", token}});
    // The limits announced here are the same constants SaveBatch enforces, so a client that keeps
    // to them is not refused for size.
    return Answers::Status(
        {{"token", token},
         {"capabilities",
          {{"save_batch",
            {{"path", "saveBatch"}, {"max_rows", kBatchMaxRows}, {"max_bytes", kBatchMaxBytes}}}}}});
}

// Unpacks a buffer into one item per entry, in list order. One faulty entry throws and thereby
// refuses the whole buffer. An empty list gives no items.
std::vector<SaveItem> ResearchDataService::ReadBuffer(const nlohmann::json& data) {
    auto list = data.find("list");
    if (list == data.end() || !list->is_array())
        throw RequestError::BadRequest("\"data\" of a DataManager buffer must hold a \"list\" array");
    std::vector<SaveItem> items;
    items.reserve(list->size());
    for (std::size_t i = 0; i < list->size(); ++i) {
        // For the third entry the prefix is "list[2].", so messages point at the exact field, such
        // as "list[2].table_name".
        const std::string prefix = "list[" + std::to_string(i) + "].";
        const auto& entry = (*list)[i];
        if (!entry.is_object()) throw RequestError::BadRequest("\"" + prefix + "\" must be an object");
        FieldReader fields(entry, prefix);
        const std::string className = fields.RequiredText("table_name");
        if (className.empty()) throw RequestError::BadRequest(fields.Label("table_name") + " is empty");
        const nlohmann::json row = fields.RequiredObject("data");
        // Each entry brings its own times; those of the surrounding envelope are not applied to
        // it.
        const std::int64_t clientTime = fields.RequiredInteger("client_time");
        const auto gameTime = fields.OptionalNumber("game_time");
        fields.OptionalBool("overwrite_existing");
        items.push_back(converter.Convert(className, row, clientTime, gameTime, prefix));
    }
    return items;
}

// No key is fine and means the save is not protected against repeats. A key that is present must
// hold 1 to 255 characters from 0x21 to 0x7E, so an empty key or one with a space is refused
// instead of being treated as absent.
std::optional<std::string> ResearchDataService::CheckedKey(std::optional<std::string> key,
                                                           const std::string& label) {
    if (!key) return std::nullopt;
    bool visible = !key->empty() && key->size() <= 255;
    for (unsigned char c : *key) visible = visible && c > 0x20 && c < 0x7F;
    if (!visible) throw RequestError::BadRequest(label + " must be 1 to 255 visible ASCII characters");
    return key;
}

// Checks one envelope and gathers all a save needs, without storing it. session is the record the
// caller already looked up, as SaveBatch does once for all rows; with null the token in the
// envelope is looked up here. The result is a finished answer only when the game version is
// refused; other faults throw.
std::variant<ServiceAnswer, ResearchDataService::PreparedSave> ResearchDataService::Prepare(
    const nlohmann::json& object, std::optional<std::string> idempotencyKey, const SessionRecord* session) {
    FieldReader fields(object);
    const std::int64_t gameId = fields.RequiredInteger("game_id");
    if (auto refusal = versions.Refusal(gameId))
        return Answers::Failure(AnswerShape::ServerResponse, 200, *refusal, *refusal);

    // The envelope is read in full before any conversion, so a missing "client_time" is reported
    // even for a buffer, whose items do not use it.
    const std::string className = fields.RequiredText("table_name");
    if (className.empty()) throw RequestError::BadRequest("\"table_name\" is empty");
    const nlohmann::json data = fields.RequiredObject("data");
    const std::int64_t clientTime = fields.RequiredInteger("client_time");
    const auto gameTime = fields.OptionalNumber("game_time");
    fields.OptionalBool("overwrite_existing");
    fields.OptionalInteger("gp_version_id");
    fields.OptionalText("trelis_version");

    PreparedSave prepared;
    SaveRequest& save = prepared.save;
    save.idempotencyKey = std::move(idempotencyKey);
    save.gameId = gameId;
    if (className == kBufferClass) {
        // The buffer is one save with many items, so one key and one digest cover all of them.
        save.asPackage = true;
        save.items = ReadBuffer(data);
    } else {
        save.items.push_back(converter.Convert(className, data, clientTime, gameTime, ""));
    }

    // A save without a session token (the buffered path before its first answer) opens a session;
    // the answer hands its token back. A token the server never issued is refused.
    std::string token = fields.OptionalText("session_token").value_or("");
    std::string installId = fields.OptionalText("install_id").value_or("");
    const SignIn signIn = ReadSignIn(fields);
    const auto metric = ReadMetric(fields);
    prepared.opensSession = token.empty();
    if (prepared.opensSession) {
        // The install id must be settled before the session is built, because both the new session
        // and the save carry it.
        if (installId.empty()) installId = SecureTokens::NewInstallId();
        token = SecureTokens::NewSessionToken();
        NewSession opened;
        opened.tokenDigest = SecureTokens::Digest(token);
        opened.gameId = gameId;
        opened.installId = installId;
        opened.authType = signIn.authType;
        opened.userId = signIn.userId;
        opened.metric = metric;
        if (auto version = fields.OptionalInteger("gp_version_id"); version && *version != 0)
            opened.gpVersionId = version;
        save.newSession = std::move(opened);
    } else {
        // found is declared outside the lookup because record may refer to it until the end of
        // this branch.
        std::optional<SessionRecord> found;
        if (!session) found = FindSession(SecureTokens::Digest(token));
        if (!session && !found) throw UnknownSession();
        const SessionRecord& record = session ? *session : *found;
        save.sessionId = record.id;
        // An install id in the envelope takes precedence; the session's own fills in when there is
        // none.
        if (installId.empty()) installId = record.installId;
    }
    prepared.token = token;
    save.installId = installId;
    save.userId = signIn.userId;
    save.workerId = signIn.workerId;
    save.receivedAt = UtcNowIso();
    // For a new session the scope uses the install id as the client sent it. A generated one would
    // differ on each retry, and the repeat would not be recognised. Without one the scope is
    // "new:"; a save in session 17 has "session:17".
    if (save.idempotencyKey) {
        // A retry carries the same rows in the same session; the sign-in tokens and device facts
        // around them may differ between attempts and are left out. Objects dump sorted by name.
        save.idempotencyScope = prepared.opensSession
                                    ? "new:" + fields.OptionalText("install_id").value_or("")
                                    : "session:" + std::to_string(*save.sessionId);
        // The digest tells a true retry from a key reused for other rows. A missing game time
        // enters as null, so it stays distinct from 0. For a buffer, "data" holds the entire list,
        // so a change in any entry changes the digest.
        save.requestDigest = SecureTokens::Digest(JsonText::Dump(
            nlohmann::json{{"table_name", className},
                           {"data", data},
                           {"client_time", clientTime},
                           {"game_time", gameTime ? nlohmann::json(*gameTime) : nlohmann::json()},
                           {"game_id", gameId}}));
    }
    return prepared;
}

// Looks in the map first and asks the store only on a miss. Unknown tokens are not remembered, so
// a session opened after a failed lookup is still found later.
std::optional<SessionRecord> ResearchDataService::FindSession(const std::string& tokenDigest) {
    {
        // Readers share this lock, and its block ends before the store is asked, so a slow query
        // does not hold up other requests.
        std::shared_lock lock(sessionsMutex);
        if (auto found = knownSessions.find(tokenDigest); found != knownSessions.end()) return found->second;
    }
    auto session = store.FindSession(tokenDigest);
    if (!session) return session;
    std::unique_lock lock(sessionsMutex);
    // Bounded: a long-running server forgets them all now and then and asks the store again.
    if (knownSessions.size() >= kRememberedSessions) knownSessions.clear();
    // Two threads may miss on the same token and both query the store; emplace then keeps the
    // first entry and ignores the second. Both return their own copy, so a later clear cannot
    // touch it.
    knownSessions.emplace(tokenDigest, *session);
    return session;
}

RequestError ResearchDataService::UnknownSession() {
    return RequestError(400, "unknown_session",
                        "\"session_token\" is not a session of this server; ask for a new one");
}

// Runs after the commit. Throwing here undoes nothing, and the conflict case relies on the result
// meaning that this save was not stored.
ServiceAnswer ResearchDataService::Finish(const PreparedSave& prepared, const SaveResult& result) {
    if (result.keyConflict)
        throw RequestError(409, "idempotency_key_reused",
                           "the Idempotency-Key was already used for another save (other rows, table or "
                           "session); nothing was stored");
    // A repeated first save of the buffered path opened no session this time; its token is unknown.
    const std::string answeredToken = result.duplicate && prepared.opensSession ? "" : prepared.token;
    // For a repeated save the install and insert ids come from the store's result, not from what
    // this attempt prepared.
    return Answers::Success(
        {{"session_token", answeredToken}, {"install_id", result.installId}, {"insert_id", result.insertId}});
}

// A single save is a commit of one. Arrive is called before the body is read, and its result goes
// to Commit with the save.
ServiceAnswer ResearchDataService::Save(const ServiceRequest& request) {
    auto arrival = committer.Arrive();
    auto prepared = Prepare(request.FieldsAsObject(), IdempotencyKey(request), nullptr);
    if (auto* answer = std::get_if<ServiceAnswer>(&prepared)) return std::move(*answer);
    auto& save = std::get<PreparedSave>(prepared);
    std::vector<SaveRequest> saves;
    // Only the inner request is moved out. The token and opensSession stay in save, where Finish
    // needs them.
    saves.push_back(std::move(save.save));
    return Finish(save, committer.Commit(std::move(saves), arrival).front());
}

namespace {

// A result of a batch: the one-row answer with the status it would have had.
nlohmann::ordered_json RowResult(ServiceAnswer answer) {
    // The batch has one HTTP status of its own, so each row's status has to travel inside its
    // body.
    answer.body["status"] = answer.status;
    return std::move(answer.body);
}

}  // namespace

// Faults fall into two kinds. Those of the batch as a whole (size, form, sessions) throw before
// any row is prepared, so nothing is stored. Those of one row become that row's result while the
// others go on.
ServiceAnswer ResearchDataService::SaveBatch(const ServiceRequest& request) {
    auto arrival = committer.Arrive();
    // The byte limit is tested before the body is turned into JSON, so an oversized batch costs no
    // parsing here.
    if (request.bodyBytes > kBatchMaxBytes)
        throw RequestError(
            413, "batch_too_large",
            "a batch carries at most " + std::to_string(kBatchMaxBytes) + " body bytes (max_bytes)");
    if (request.bodyKind != ServiceRequest::BodyKind::Json)
        throw RequestError::BadRequest("a batch is a JSON body");
    const nlohmann::json object = request.FieldsAsObject();
    const auto rows = object.find("rows");
    if (rows == object.end() || !rows->is_array())
        throw RequestError::BadRequest("a batch must hold a \"rows\" array");
    if (rows->size() > kBatchMaxRows)
        throw RequestError(413, "batch_too_large",
                           "a batch carries at most " + std::to_string(kBatchMaxRows) + " rows (max_rows)");

    // All rows belong to one research session, named by every envelope.
    std::optional<std::string> token;
    // This pass looks only at the envelopes and their tokens. It must finish before the next loop,
    // which relies on a single session for all rows.
    for (std::size_t i = 0; i < rows->size(); ++i) {
        const auto& row = (*rows)[i];
        const std::string label = "rows[" + std::to_string(i) + "]";
        if (!row.is_object() || !row.contains("envelope") || !row["envelope"].is_object())
            throw RequestError::BadRequest("\"" + label + "\" must be an object with an \"envelope\" object");
        const auto found = row["envelope"].find("session_token");
        if (found == row["envelope"].end() || !found->is_string() ||
            found->get_ref<const std::string&>().empty())
            throw RequestError(400, "batch_without_session",
                               "\"" + label +
                                   ".envelope\" has no \"session_token\"; a batch carries rows "
                                   "of one open research session");
        // Comparing with the previous row is enough: if each equals the one before, all are equal.
        if (token && *token != found->get_ref<const std::string&>())
            throw RequestError(400, "batch_of_several_sessions",
                               "the envelopes of a batch carry different session tokens");
        token = found->get<std::string>();
    }
    std::optional<SessionRecord> session;
    // A batch without rows has no token, skips the lookup and is answered with an empty result
    // list.
    if (token) {
        session = FindSession(SecureTokens::Digest(*token));
        if (!session) throw UnknownSession();
    }

    std::vector<nlohmann::ordered_json> results(rows->size());
    // positions[k] is the row that prepared[k] came from. If row 1 of three is refused, positions
    // is {0, 2}, and the second stored result belongs to row 2.
    std::vector<std::size_t> positions;
    std::vector<PreparedSave> prepared;
    for (std::size_t i = 0; i < rows->size(); ++i) {
        const auto& row = (*rows)[i];
        const std::string label = "rows[" + std::to_string(i) + "].idempotency_key";
        try {
            std::optional<std::string> key;
            // A key given as null counts as absent; any other value that is no text is an error of
            // this row alone.
            if (const auto found = row.find("idempotency_key"); found != row.end() && !found->is_null()) {
                if (!found->is_string()) throw RequestError::BadRequest("\"" + label + "\" must be a text");
                key = CheckedKey(found->get<std::string>(), "\"" + label + "\"");
            }
            // The session is set whenever this loop runs, since rows exist only with a token and
            // an unknown token has already thrown. All rows share that one record.
            auto one = Prepare(row["envelope"], std::move(key), &*session);
            if (auto* answer = std::get_if<ServiceAnswer>(&one)) {
                results[i] = RowResult(std::move(*answer));
                continue;
            }
            positions.push_back(i);
            prepared.push_back(std::move(std::get<PreparedSave>(one)));
        } catch (const RequestError& e) {
            results[i] = RowResult(Answers::Failure(AnswerShape::ServerResponse, e.status, e.code, e.what()));
        }
    }

    std::vector<SaveRequest> saves;
    saves.reserve(prepared.size());
    for (auto& one : prepared) saves.push_back(std::move(one.save));
    // Every accepted row in one transaction; a storage failure throws and stores none (503).
    const std::vector<SaveResult> stored =
        saves.empty() ? std::vector<SaveResult>{} : committer.Commit(std::move(saves), arrival);
    // This pairing needs one stored result per save, in the order given to Commit. A reused key
    // makes Finish throw for its own row, which becomes a 409 there and leaves the other results
    // as they are.
    for (std::size_t k = 0; k < prepared.size(); ++k) {
        try {
            results[positions[k]] = RowResult(Finish(prepared[k], stored[k]));
        } catch (const RequestError& e) {
            results[positions[k]] =
                RowResult(Answers::Failure(AnswerShape::ServerResponse, e.status, e.code, e.what()));
        }
    }
    ServiceAnswer answer;
    answer.body = nlohmann::ordered_json::object();
    // success says the batch was processed, not that each row was stored; a client must read the
    // status in every result.
    answer.body["success"] = true;
    answer.body["results"] = std::move(results);
    return answer;
}

}  // namespace platform_server
