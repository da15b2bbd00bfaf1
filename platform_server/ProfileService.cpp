/*
 * Serves a player's profile over three POST routes: the choices, reading and updating. Reading and
 * updating both turn the session token into an account id, then load the account and its stored
 * profile, and both answer through ProfileJson, so the game sees one shape. Update works on a copy
 * of the stored record and saves it only after the last member is checked; a bad member leaves by
 * throwing RequestError. The service keeps no state of its own beyond references to the store and
 * the options.
 */
#include "platform_server/ProfileService.h"

#include "platform_server/FieldReader.h"
#include "platform_server/JsonText.h"
#include "platform_server/RequestError.h"
#include "platform_server/SecureTokens.h"
#include "platform_server/UnixClock.h"

#include <ctime>

namespace platform_server {

namespace {

// Counted in UTF-8 characters by TextFault, so a text of accented letters may take more than 100
// bytes.
constexpr std::size_t kMaxTextCharacters = 100;

std::string BirthPart(std::int64_t value) {
    return value == 0 ? "" : std::to_string(value);
}

// The year is taken in UTC, so the upper limit for birth years does not depend on the server's
// time zone. tm_year counts from 1900: 125 gives 2025.
std::int64_t CurrentYear() {
    const std::time_t now = static_cast<std::time_t>(UnixClock::Now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    return utc.tm_year + 1900;
}

RequestError Invalid(const std::string& message) {
    return RequestError(400, "invalid_field", message);
}

// Joins the keys, not the shown texts, because the keys are what a client must send: "student,
// employed, other".
std::string ChoicesOf(const nlohmann::ordered_json& choices) {
    std::string list;
    for (const auto& [key, shown] : choices.items()) {
        (void)shown;
        list += (list.empty() ? "" : ", ") + key;
    }
    return list;
}

// A birth part: a whole number (or its decimal text) in [low, high], or 0 / "" for not given.
std::int64_t BirthValue(const nlohmann::json& value, const std::string& name, std::int64_t low,
                        std::int64_t high) {
    std::int64_t number = 0;
    // Only integers pass here; a JSON number written as 5.0 is a float and ends in the last branch
    // as an error.
    if (value.is_number_integer()) {
        number = value.get<std::int64_t>();
    } else if (value.is_string() && value.get<std::string>().empty()) {
        number = 0;
    } else if (value.is_string()) {
        const std::string text = value.get<std::string>();
        std::size_t used = 0;
        try {
            // stoll stops at the first character that is no digit and reports how many it used:
            // "12a" gives 12 with used = 2, which differs from the size 3 and is refused. A number
            // too large for the type throws, and used = 0 then leads to the same refusal.
            number = std::stoll(text, &used);
        } catch (const std::exception&) {
            used = 0;
        }
        if (used != text.size() || used == 0) throw Invalid("\"" + name + "\" must be a whole number");
    } else {
        throw Invalid("\"" + name + "\" must be a whole number");
    }
    // 0 means not given, so it skips the range check; otherwise clearing a birth part would fail
    // for ranges starting at 1.
    if (number != 0 && (number < low || number > high))
        throw Invalid("\"" + name + "\" must be 0 (not given) or from " + std::to_string(low) + " to " +
                      std::to_string(high));
    return number;
}

}  // namespace

// Both arguments are kept by reference and must outlive the service.
ProfileService::ProfileService(PlatformStore& store, const ProfileOptions& options)
    : store(store), options(options) {}

// The handlers capture this, so the service must stay in place for as long as the router can call
// them.
void ProfileService::Register(HttpRouter& router) {
    router.Add("POST", "/user/profile/options", AnswerShape::Status,
               [this](const ServiceRequest& request) { return EnumData(request); });
    router.Add("POST", "/user/profile", AnswerShape::Status,
               [this](const ServiceRequest& request) { return Profile(request); });
    router.Add("POST", "/user/profile/update", AnswerShape::Status,
               [this](const ServiceRequest& request) { return Update(request); });
}

std::string ProfileService::TextFault(const std::string& text, std::size_t maxCharacters) {
    std::size_t characters = 0;
    // The bytes are read as unsigned, since as signed values those from 0x80 up would be negative
    // and pass for control characters.
    for (unsigned char c : text) {
        if (c < 0x20 || c == 0x7f) return "must not hold control characters";
        // UTF-8 continuation bytes have the form 10xxxxxx and are not counted. "é" is C3 A9: C3
        // counts, A9 does not, so it is one character.
        if ((c & 0xC0) != 0x80) ++characters;
    }
    if (characters > maxCharacters) return "must be at most " + std::to_string(maxCharacters) + " characters";
    return "";
}

// The id and email come from the account, the rest from the profile record; the picture address is
// a fixed empty text.
nlohmann::ordered_json ProfileService::ProfileJson(const AccountRecord& account, const UserProfileRecord& p) {
    return {{"ID", account.id},
            {"first_name", p.firstName},
            {"last_name", p.lastName},
            {"nickname", p.nickname},
            {"email", account.email},
            {"postcode", p.postcode},
            {"city", p.city},
            {"country", p.country},
            {"birth_year", BirthPart(p.birthYear)},
            {"birth_month", BirthPart(p.birthMonth)},
            {"birth_day", BirthPart(p.birthDay)},
            {"gender", p.gender},
            {"nationality", p.nationality},
            {"employment", p.employment},
            {"user_login", p.userLogin},
            {"education", p.education},
            {"profile_pic_url", ""}};
}

// Returns nothing for a missing or empty token without asking the store. Otherwise the token's
// digest is looked up together with the current time.
std::optional<std::int64_t> ProfileService::AccountOfSession(const ServiceRequest& request) const {
    const nlohmann::json object = request.FieldsAsObject();
    const std::string token = FieldReader(object).OptionalText("sessionToken").value_or("");
    if (token.empty()) return std::nullopt;
    return store.FindUserBySessionToken(SecureTokens::Digest(token), UnixClock::Now());
}

ServiceAnswer ProfileService::EnumData(const ServiceRequest&) const {
    // The study's choices are no one's personal data: any caller with the key may read them.
    return Answers::Status(options.Json());
}

ServiceAnswer ProfileService::Profile(const ServiceRequest& request) const {
    const auto userId = AccountOfSession(request);
    if (!userId)
        return Answers::Refusal(401, "not_logged_in", "a live \"sessionToken\" of the account is needed");
    // A session can be live without an account record behind it; that case is answered with 404,
    // apart from the 401 for no live session.
    const auto account = store.FindAccountById(*userId);
    if (!account) return Answers::Refusal(404, "no_profile", "an anonymous player has no profile");
    // An account that has never saved a profile reads as a default record instead of an error.
    const UserProfileRecord profile = store.FindUserProfile(*userId).value_or(UserProfileRecord{});
    return Answers::Status({{"userProfile", ProfileJson(*account, profile)}});
}

ServiceAnswer ProfileService::Update(const ServiceRequest& request) const {
    const auto userId = AccountOfSession(request);
    if (!userId)
        return Answers::Refusal(401, "not_logged_in", "a live \"sessionToken\" of the account is needed");
    const auto account = store.FindAccountById(*userId);
    if (!account) return Answers::Refusal(404, "no_profile", "an anonymous player has no profile");

    const nlohmann::json object = request.FieldsAsObject();
    const auto text = FieldReader(object).OptionalText("userData");
    // The profile arrives as JSON inside a text field, so it is parsed a second time after the
    // request itself.
    if (!text || text->empty()) throw Invalid("\"userData\" is needed: the profile as JSON text");
    const nlohmann::json data = JsonText::Parse(*text, "\"userData\"");
    if (!data.is_object()) throw Invalid("\"userData\" must be a JSON object");

    // Starting from the stored record makes the update partial: members absent from "userData"
    // keep their values, and an empty text clears one.
    UserProfileRecord profile = store.FindUserProfile(*userId).value_or(UserProfileRecord{});
    struct TextMember {
        const char* name;
        std::string* target;
        const char* kind;  // the choices it must be one of, or none
    };
    // The targets point into profile, so that record must not be moved or replaced while the loop
    // runs.
    const TextMember texts[] = {
        {"first_name", &profile.firstName, nullptr},
        {"last_name", &profile.lastName, nullptr},
        {"nickname", &profile.nickname, nullptr},
        {"postcode", &profile.postcode, nullptr},
        {"city", &profile.city, nullptr},
        {"country", &profile.country, "countries"},
        {"nationality", &profile.nationality, "nationality"},
        {"gender", &profile.gender, "genders"},
        {"education", &profile.education, "education"},
        {"employment", &profile.employment, "employment"},
    };
    const std::int64_t year = CurrentYear();
    for (const auto& [name, value] : data.items()) {
        const TextMember* member = nullptr;
        for (const auto& candidate : texts)
            if (name == candidate.name) member = &candidate;
        if (member) {
            if (!value.is_string()) throw Invalid("\"" + name + "\" must be a text");
            const std::string given = value.get<std::string>();
            if (const std::string fault = TextFault(given, kMaxTextCharacters); !fault.empty())
                throw Invalid("\"" + name + "\" " + fault);
            // Free texts have no kind and skip this check. The empty text is allowed for every
            // kind, which lets a player withdraw a choice.
            if (member->kind && !options.Allows(member->kind, given))
                throw Invalid("\"" + name + "\" must be one of the study's choices (" +
                              ChoicesOf(options.Json()[member->kind]) + ") or empty");
            *member->target = given;
        } else if (name == "birth_day") {
            profile.birthDay = BirthValue(value, name, 1, 31);
        } else if (name == "birth_month") {
            profile.birthMonth = BirthValue(value, name, 1, 12);
        } else if (name == "birth_year") {
            // With 2025 as the current year the accepted range is 1905 to 2025, besides 0.
            profile.birthYear = BirthValue(value, name, year - 120, year);
        } else {
            // The name comes from the client and may be of any length, so at most 40 bytes of it
            // go into the message.
            throw Invalid("\"userData\" has an unknown member \"" + name.substr(0, 40) + "\"");
        }
    }
    // Nothing is stored unless every member passed.
    store.SaveUserProfile(*userId, profile);
    return Answers::Status({{"userProfile", ProfileJson(*account, profile)}});
}

}  // namespace platform_server
