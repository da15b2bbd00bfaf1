#include "platform_server/ResearchDataService.h"

#include "platform_server/FieldReader.h"
#include "platform_server/JsonText.h"
#include "platform_server/RequestError.h"
#include "platform_server/SecureTokens.h"
#include "platform_server/UnixClock.h"
#include "platform_server/UtcTime.h"

namespace platform_server {

void ResearchDataService::Register(HttpRouter& router) {
    router.Add("POST", "/trelis/generateSession", AnswerShape::Status,
               [this](const ServiceRequest& request) { return GenerateSession(request); });
    router.Add("POST", "/trelis/save", AnswerShape::ServerResponse,
               [this](const ServiceRequest& request) { return Save(request); });
}

std::optional<std::string> ResearchDataService::IdempotencyKey(const ServiceRequest& request) {
    auto key = request.Header("Idempotency-Key");
    if (!key) return std::nullopt;
    bool visible = !key->empty() && key->size() <= 255;
    for (unsigned char c : *key) visible = visible && c > 0x20 && c < 0x7F;
    if (!visible)
        throw RequestError::BadRequest(
            "the Idempotency-Key header must be 1 to 255 visible ASCII characters");
    return key;
}

ResearchDataService::SignIn ResearchDataService::ReadSignIn(const FieldReader& fields) {
    // The game fills exactly one of the three, by its configured sign-in type.
    SignIn signIn;
    const auto mturk = fields.OptionalText("mturk_token").value_or("");
    const auto auth = fields.OptionalText("auth_token").value_or("");
    const auto anon = fields.OptionalText("anon_token").value_or("");
    if (!mturk.empty()) {
        signIn.authType = "mturk";
    } else if (!auth.empty()) {
        signIn.authType = "wp";
        signIn.userId = store.FindUserBySessionToken(SecureTokens::Digest(auth), UnixClock::Now());
    } else if (!anon.empty()) {
        signIn.authType = "anon";
        signIn.userId = store.FindUserBySessionToken(SecureTokens::Digest(anon), UnixClock::Now());
    }
    return signIn;
}

std::optional<MetricRecord> ResearchDataService::ReadMetric(const FieldReader& fields) {
    auto object = fields.OptionalObject("metric_data");
    if (!object) return std::nullopt;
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
    if (auto refusal = versions.Refusal(gameId))
        return Answers::Failure(AnswerShape::Status, 200, *refusal, *refusal);

    NewSession session;
    session.gameId = gameId;
    session.installId = fields.OptionalText("install_id").value_or("");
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
    session.tokenDigest = SecureTokens::Digest(token);
    store.OpenSession(session);
    return Answers::Status({{"token", token}});
}

std::vector<SaveItem> ResearchDataService::ReadBuffer(const nlohmann::json& data) {
    auto list = data.find("list");
    if (list == data.end() || !list->is_array())
        throw RequestError::BadRequest("\"data\" of a DataManager buffer must hold a \"list\" array");
    std::vector<SaveItem> items;
    items.reserve(list->size());
    for (std::size_t i = 0; i < list->size(); ++i) {
        const std::string prefix = "list[" + std::to_string(i) + "].";
        const auto& entry = (*list)[i];
        if (!entry.is_object()) throw RequestError::BadRequest("\"" + prefix + "\" must be an object");
        FieldReader fields(entry, prefix);
        const std::string className = fields.RequiredText("table_name");
        if (className.empty()) throw RequestError::BadRequest(fields.Label("table_name") + " is empty");
        const nlohmann::json row = fields.RequiredObject("data");
        const std::int64_t clientTime = fields.RequiredInteger("client_time");
        const auto gameTime = fields.OptionalNumber("game_time");
        fields.OptionalBool("overwrite_existing");
        items.push_back(converter.Convert(className, row, clientTime, gameTime, prefix));
    }
    return items;
}

ServiceAnswer ResearchDataService::Save(const ServiceRequest& request) {
    const nlohmann::json object = request.FieldsAsObject();
    FieldReader fields(object);
    const std::int64_t gameId = fields.RequiredInteger("game_id");
    if (auto refusal = versions.Refusal(gameId))
        return Answers::Failure(AnswerShape::ServerResponse, 200, *refusal, *refusal);

    const std::string className = fields.RequiredText("table_name");
    if (className.empty()) throw RequestError::BadRequest("\"table_name\" is empty");
    const nlohmann::json data = fields.RequiredObject("data");
    const std::int64_t clientTime = fields.RequiredInteger("client_time");
    const auto gameTime = fields.OptionalNumber("game_time");
    fields.OptionalBool("overwrite_existing");
    fields.OptionalInteger("gp_version_id");
    fields.OptionalText("trelis_version");

    SaveRequest save;
    save.idempotencyKey = IdempotencyKey(request);
    save.gameId = gameId;
    if (className == kBufferClass) {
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
    const bool opensSession = token.empty();
    if (opensSession) {
        if (installId.empty()) installId = SecureTokens::NewInstallId();
        token = SecureTokens::NewSessionToken();
        NewSession session;
        session.tokenDigest = SecureTokens::Digest(token);
        session.gameId = gameId;
        session.installId = installId;
        session.authType = signIn.authType;
        session.userId = signIn.userId;
        session.metric = metric;
        if (auto version = fields.OptionalInteger("gp_version_id"); version && *version != 0)
            session.gpVersionId = version;
        save.newSession = std::move(session);
    } else {
        auto session = store.FindSession(SecureTokens::Digest(token));
        if (!session)
            throw RequestError(400, "unknown_session",
                               "\"session_token\" is not a session of this server; ask for a new one");
        save.sessionId = session->id;
        if (installId.empty()) installId = session->installId;
    }
    save.installId = installId;
    save.receivedAt = UtcNowIso();
    if (save.idempotencyKey) {
        // A retry carries the same rows in the same session; the sign-in tokens and device facts
        // around them may differ between attempts and are left out. Objects dump sorted by name.
        save.idempotencyScope = opensSession ? "new:" + fields.OptionalText("install_id").value_or("")
                                             : "session:" + std::to_string(*save.sessionId);
        save.requestDigest = SecureTokens::Digest(JsonText::Dump(
            nlohmann::json{{"table_name", className},
                           {"data", data},
                           {"client_time", clientTime},
                           {"game_time", gameTime ? nlohmann::json(*gameTime) : nlohmann::json()},
                           {"game_id", gameId}}));
    }

    const SaveResult result = store.Save(save);
    if (result.keyConflict)
        throw RequestError(409, "idempotency_key_reused",
                           "the Idempotency-Key was already used for another save (other rows, table or "
                           "session); nothing was stored");
    // A repeated first save of the buffered path opened no session this time; its token is unknown.
    const std::string answeredToken = result.duplicate && opensSession ? "" : token;
    return Answers::Success(
        {{"session_token", answeredToken}, {"install_id", result.installId}, {"insert_id", result.insertId}});
}

}  // namespace platform_server
