/*
 * Serves the consent forms, tells whether a person has agreed to one, and records answers. The
 * three handlers share one ConsentLibrary, whose Find picks the form for a type and language, and
 * one PlatformStore, which is asked about and given records carrying the form's digest.
 * HasConsented and UpdateConsent must pick forms the same way, since the digest ties an agreement
 * to particular wording. A person is either a panel worker, known by a worker ID, or a user found
 * through the store.
 */
#include "platform_server/ConsentService.h"

#include "platform_server/EmailAddress.h"
#include "platform_server/FieldReader.h"
#include "platform_server/RequestError.h"
#include "platform_server/SecureTokens.h"
#include "platform_server/UnixClock.h"
#include "platform_server/UtcTime.h"

#include <algorithm>

namespace platform_server {

namespace {

// Tests against the fixed list of types, not the loaded forms, so a known type can still have no
// form and callers must handle a null from Find.
bool KnownType(const std::string& type) {
    const auto& types = ConsentLibrary::Types();
    return std::find(types.begin(), types.end(), type) != types.end();
}

// The language sent is that of the form found, so a client that asked for a missing language sees
// "en".
nlohmann::ordered_json FormJson(const ConsentFormText& form, std::int64_t formId,
                                std::int64_t gameVersionId) {
    nlohmann::ordered_json boxes = nlohmann::ordered_json::array();
    for (const auto& box : form.checkboxes)
        boxes.push_back({{"name", box.name}, {"label", box.label}, {"required", box.required}});
    return {{"ID", formId},
            {"gameVersionId", gameVersionId},
            {"title", form.title},
            {"content", form.content},
            {"type", form.type},
            {"showToUser", form.showToUser},
            {"language", form.language},
            {"checkboxes", std::move(boxes)}};
}

}  // namespace

// The handlers capture this, so the service must outlive the router's use of them.
void ConsentService::Register(HttpRouter& router) {
    router.Add("POST", "/consent/get", AnswerShape::Status,
               [this](const ServiceRequest& request) { return GetConsentForm(request); });
    router.Add("POST", "/consent/hasConsented", AnswerShape::Status,
               [this](const ServiceRequest& request) { return HasConsented(request); });
    router.Add("POST", "/consent/update", AnswerShape::Status,
               [this](const ServiceRequest& request) { return UpdateConsent(request); });
}

ServiceAnswer ConsentService::GetConsentForm(const ServiceRequest& request) const {
    const nlohmann::json object = request.FieldsAsObject();
    const FieldReader fields(object);
    const std::int64_t gameVersionId = fields.RequiredInteger("gameId");
    const std::string language = fields.OptionalText("language").value_or("");
    if (forms.Empty())
        return Answers::Refusal(404, "no_consent_forms",
                                "this server has no consent forms (start it with --consent DIR)");
    nlohmann::ordered_json set = nlohmann::ordered_json::object();
    const auto& types = ConsentLibrary::Types();
    // The ID is the type's position plus one, whether or not other types have forms: with only
    // account and tos loaded, the IDs are 1 and 3.
    for (std::size_t i = 0; i < types.size(); ++i)
        if (const ConsentFormText* form = forms.Find(types[i], language))
            set[types[i]] = FormJson(*form, static_cast<std::int64_t>(i + 1), gameVersionId);
    return Answers::Status({{"consents", std::move(set)}});
}

ServiceAnswer ConsentService::HasConsented(const ServiceRequest& request) const {
    const nlohmann::json object = request.FieldsAsObject();
    const FieldReader fields(object);
    const std::string type = fields.OptionalText("type").value_or("");
    if (!KnownType(type)) throw RequestError::BadRequest("\"type\" must be account, game or tos");
    const std::string language = fields.OptionalText("language").value_or("");
    const auto answer = [](bool consented) { return Answers::Status({{"hasConsented", consented}}); };

    std::optional<std::int64_t> userId;
    std::optional<std::string> workerId;
    // This request spells its fields "auth_type" and "mturk_id", while UpdateConsent reads
    // "authType" and "mturkId".
    if (fields.OptionalText("auth_type").value_or("") == "mturk") {
        workerId = fields.OptionalText("mturk_id").value_or("");
        if (workerId->empty()) throw RequestError::BadRequest("\"mturk_id\" is needed for a panel worker");
    } else {
        const std::string email = fields.OptionalText("email").value_or("");
        const std::string suffix = kAnonymousEmailSuffix;
        // The strict comparison leaves at least one character for the token. With the 26-character
        // suffix, an address of 29 characters yields a token of 3; the bare suffix is looked up as
        // an ordinary account instead.
        if (email.size() > suffix.size() &&
            email.compare(email.size() - suffix.size(), suffix.size(), suffix) == 0)
            userId = store.FindUserBySessionToken(
                SecureTokens::Digest(email.substr(0, email.size() - suffix.size())), UnixClock::Now());
        else if (auto account = store.FindAccount(EmailAddress::Normalise(email)))
            userId = account->id;
        // An unknown person is answered as not having consented, not with an error.
        if (!userId) return answer(false);
    }
    const ConsentFormText* form = forms.Find(type, language);
    if (!form) return answer(false);
    // Asks about the current wording: once a form's title, content or boxes are edited, the digest
    // passed here differs from the one in earlier records.
    return answer(store.HasConsented(userId, workerId, type, form->digest));
}

// Works in two passes: answers are first grouped by form type, then checked against the forms and
// turned into records. Nothing is stored until the whole request has passed, so a bad answer to
// one form also keeps the others from being recorded.
ServiceAnswer ConsentService::UpdateConsent(const ServiceRequest& request) const {
    const nlohmann::json object = request.FieldsAsObject();
    const FieldReader fields(object);
    const std::string language = fields.OptionalText("language").value_or("");

    ConsentRecord who;
    if (fields.OptionalText("authType").value_or("") == "mturk") {
        who.workerId = fields.OptionalText("mturkId").value_or("");
        if (who.workerId->empty()) throw RequestError::BadRequest("\"mturkId\" is needed for a panel worker");
    } else {
        // An answer belongs to the account of a live session, never to one the client names.
        const std::string token = fields.OptionalText("sessionToken").value_or("");
        // An empty token skips the lookup and ends in the same refusal as an unknown one.
        if (!token.empty())
            who.userId = store.FindUserBySessionToken(SecureTokens::Digest(token), UnixClock::Now());
        if (!who.userId)
            return Answers::Refusal(401, "not_logged_in", "consent needs a valid session; sign in again");
    }

    nlohmann::json answers;
    try {
        // The list arrives as JSON inside a text field. A missing field becomes an empty text,
        // which fails to parse and is refused like any malformed one.
        answers = nlohmann::json::parse(fields.OptionalText("consents").value_or(""));
    } catch (const nlohmann::json::parse_error&) {
        throw RequestError::BadRequest("\"consents\" must be a JSON list of answers");
    }
    if (!answers.is_array() || answers.empty())
        throw RequestError::BadRequest("\"consents\" must be a JSON list of answers");

    // The answers of one form, in the order the types first appear.
    struct FormAnswers {
        std::string type;
        std::int64_t gameVersionId = 0;
        std::map<std::string, bool> checked;
    };
    std::vector<FormAnswers> byForm;
    for (const auto& item : answers) {
        if (!item.is_object())
            throw RequestError::BadRequest("each answer in \"consents\" must be an object");
        const FieldReader answer(item);
        const std::string type = answer.RequiredText("type");
        if (!KnownType(type))
            throw RequestError::BadRequest("an answer's \"type\" must be account, game or tos");
        auto found =
            std::find_if(byForm.begin(), byForm.end(), [&](const FormAnswers& f) { return f.type == type; });
        if (found == byForm.end()) {
            // The game version is read from the first answer of a type and then holds for the
            // whole form.
            byForm.push_back({type, answer.RequiredInteger("gameVersionId"), {}});
            // push_back may move the elements, so the iterator has to be taken afresh.
            found = byForm.end() - 1;
        }
        // An answer without "status" counts as unchecked; if a name repeats, the last one wins.
        found->checked[answer.RequiredText("name")] = answer.OptionalBool("status").value_or(false);
    }

    // Taken once, so records from one request share the same time.
    const std::string receivedAt = UtcNowIso();
    std::vector<ConsentRecord> records;
    for (const FormAnswers& given : byForm) {
        const ConsentFormText* form = forms.Find(given.type, language);
        if (!form) throw RequestError::BadRequest("this server has no \"" + given.type + "\" consent form");
        ConsentRecord record = who;
        record.formType = given.type;
        record.gameVersionId = given.gameVersionId;
        // Taken from the form, not the request, so a fallback is recorded as "en" alongside the
        // English digest.
        record.language = form->language;
        record.formDigest = form->digest;
        record.receivedAt = receivedAt;
        // Stays true for a form without required boxes. A form with a required box left unchecked
        // is still recorded, with this set to false.
        record.requiredChecked = true;
        nlohmann::ordered_json boxes = nlohmann::ordered_json::array();
        // Goes through the form's boxes, not the answers, so a box the client left out is recorded
        // as unchecked.
        for (const auto& box : form->checkboxes) {
            const auto answer = given.checked.find(box.name);
            const bool checked = answer != given.checked.end() && answer->second;
            if (box.required && !checked) record.requiredChecked = false;
            boxes.push_back({{"name", box.name}, {"checked", checked}, {"required", box.required}});
        }
        // The loop above passes over names the form lacks, so they are caught here, even when sent
        // as unchecked.
        for (const auto& entry : given.checked) {
            const std::string& name = entry.first;
            if (std::none_of(form->checkboxes.begin(), form->checkboxes.end(),
                             [&](const ConsentCheckbox& box) { return box.name == name; }))
                throw RequestError::BadRequest("the \"" + given.type + "\" form has no box named \"" + name +
                                               "\"");
        }
        record.boxesJson = boxes.dump();
        records.push_back(std::move(record));
    }
    store.AppendConsentRecords(records);
    return Answers::Status(nlohmann::ordered_json::object());
}

}  // namespace platform_server
