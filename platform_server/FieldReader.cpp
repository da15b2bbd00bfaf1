/*
 * Reads typed members out of a JSON object and answers a missing or ill-typed one with a
 * bad-request error naming the field. The optional readers look the member up through Find and
 * convert it; each required reader calls its optional counterpart and adds only the error for
 * absence, so both accept the same forms. The number helpers return nothing for a value they
 * cannot convert, which their callers turn into an error, not into absence. The object is held by
 * reference and must outlive the reader.
 */
#include "platform_server/FieldReader.h"

#include "platform_server/JsonText.h"
#include "platform_server/RequestError.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace platform_server {

namespace {

std::optional<std::int64_t> IntegerFrom(const nlohmann::json& value) {
    if (value.is_number_integer()) {
        // An unsigned value above 2^63-1 would turn negative in the cast below, so
        // 9223372036854775808 is refused.
        if (value.is_number_unsigned() &&
            value.get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
            return std::nullopt;
        return value.get<std::int64_t>();
    }
    if (value.is_number_float()) {
        const double number = value.get<double>();
        // Whole means unchanged by truncation: 3.0 gives 3, 3.5 gives none. The bound lies below
        // 2^63 (about 9.22e18), so the cast cannot overflow; NaN fails the first test and infinity
        // the second.
        if (std::trunc(number) == number && std::abs(number) < 9.0e18)
            return static_cast<std::int64_t>(number);
        return std::nullopt;
    }
    if (value.is_string()) {
        const auto& text = value.get_ref<const std::string&>();
        std::int64_t number = 0;
        auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
        // The digits must fill the whole text: "12a", " 12" and "+12" are refused, as is a number
        // out of the 64-bit range.
        if (error == std::errc() && end == text.data() + text.size() && !text.empty()) return number;
    }
    return std::nullopt;
}

std::optional<double> NumberFrom(const nlohmann::json& value) {
    if (value.is_number()) return value.get<double>();
    if (value.is_string()) {
        std::string text = value.get<std::string>();
        // Some platforms write the game time with a decimal comma.
        if (text.find('.') == std::string::npos) {
            // Only the first comma is replaced, and only when there is no point: "1,5" reads as
            // 1.5, while "1,234.5" and "1,2,3" still fail the full-length test below.
            const auto comma = text.find(',');
            if (comma != std::string::npos) text[comma] = '.';
        }
        double number = 0;
        auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
        // from_chars also accepts "inf" and "nan", hence the finite test.
        if (error == std::errc() && end == text.data() + text.size() && !text.empty() &&
            std::isfinite(number))
            return number;
    }
    return std::nullopt;
}

}  // namespace

FieldReader::FieldReader(const nlohmann::json& object, std::string prefix)
    : object(object), prefix(std::move(prefix)) {}

std::string FieldReader::Label(std::string_view name) const {
    return "\"" + prefix + std::string(name) + "\"";
}

const nlohmann::json* FieldReader::Find(std::string_view name) const {
    auto found = object.find(name);
    // An explicit null is treated like a member that is not there.
    if (found == object.end() || found->is_null()) return nullptr;
    return &*found;
}

std::string FieldReader::RequiredText(std::string_view name) const {
    auto text = OptionalText(name);
    if (!text) throw RequestError::BadRequest(Label(name) + " is missing");
    return *text;
}

std::optional<std::string> FieldReader::OptionalText(std::string_view name) const {
    const auto* value = Find(name);
    if (!value) return std::nullopt;
    if (!value->is_string()) throw RequestError::BadRequest(Label(name) + " must be a text");
    return value->get<std::string>();
}

std::int64_t FieldReader::RequiredInteger(std::string_view name) const {
    auto number = OptionalInteger(name);
    if (!number) throw RequestError::BadRequest(Label(name) + " is missing");
    return *number;
}

std::optional<std::int64_t> FieldReader::OptionalInteger(std::string_view name) const {
    const auto* value = Find(name);
    // An empty text means no value here, whereas OptionalText returns it as a text.
    if (!value || (value->is_string() && value->get_ref<const std::string&>().empty())) return std::nullopt;
    auto number = IntegerFrom(*value);
    if (!number) throw RequestError::BadRequest(Label(name) + " must be a whole number");
    return number;
}

std::optional<double> FieldReader::OptionalNumber(std::string_view name) const {
    const auto* value = Find(name);
    if (!value || (value->is_string() && value->get_ref<const std::string&>().empty())) return std::nullopt;
    auto number = NumberFrom(*value);
    if (!number) throw RequestError::BadRequest(Label(name) + " must be a number");
    return number;
}

std::optional<bool> FieldReader::OptionalBool(std::string_view name) const {
    const auto* value = Find(name);
    if (!value) return std::nullopt;
    if (value->is_boolean()) return value->get<bool>();
    if (value->is_string()) {
        const auto& text = value->get_ref<const std::string&>();
        if (text == "True" || text == "true") return true;
        if (text == "False" || text == "false") return false;
        // Other texts, and numbers such as 0 or 1, fall through to the error.
        if (text.empty()) return std::nullopt;
    }
    throw RequestError::BadRequest(Label(name) + " must be true or false");
}

nlohmann::json FieldReader::RequiredObject(std::string_view name) const {
    auto value = OptionalObject(name);
    if (!value) throw RequestError::BadRequest(Label(name) + " is missing");
    return *value;
}

std::optional<nlohmann::json> FieldReader::OptionalObject(std::string_view name) const {
    const auto* value = Find(name);
    if (!value) return std::nullopt;
    if (value->is_object()) return *value;
    if (value->is_string()) {
        const auto& text = value->get_ref<const std::string&>();
        if (text.empty()) return std::nullopt;
        // Malformed JSON throws from Parse itself; valid JSON of another kind, such as "[1]",
        // reaches the error below.
        auto parsed = JsonText::Parse(text, Label(name));
        if (parsed.is_object()) return parsed;
    }
    throw RequestError::BadRequest(Label(name) + " must be a JSON object");
}

}  // namespace platform_server
