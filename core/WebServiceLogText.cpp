/*
 * Turns requests, answers and failures into log text, replacing the values of sensitive names.
 * Answers are scanned rather than parsed, so an error page or truncated JSON still gives a usable
 * line. The scanning helpers return the index just past what they recognise, or the end of the
 * text when it is cut off, which lets Answer copy or skip whole pieces. Failures are unwound
 * recursively, outermost message first.
 */
#include "core/WebServiceLogText.h"

#include <cctype>

#include "core/CredentialMask.h"
#include "core/NetworkException.h"

namespace Orv {
namespace {

// Carries its own quotes because it replaces a whole value, so a masked number or object still
// leaves a JSON string in its place.
constexpr std::string_view kMaskedValue = "\"****\"";

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

std::size_t SkipSpace(std::string_view text, std::size_t i) {
    while (i < text.size() && IsSpace(text[i])) ++i;
    return i;
}

// Index just past the string literal that opens at `start` (or the end of a cut-off one).
std::size_t EndOfString(std::string_view text, std::size_t start) {
    std::size_t i = start + 1;
    while (i < text.size()) {
        // A backslash takes the next character with it, so an escaped quote does not end the
        // literal. The step of two can pass the end of a cut-off text, which is why the final
        // return gives text.size() and not i.
        if (text[i] == '\\')
            i += 2;
        else if (text[i] == '"')
            return i + 1;
        else
            ++i;
    }
    return text.size();
}

// Index just past the value that starts at `start`: a string, a balanced object or array, or a
// bare token.
std::size_t EndOfValue(std::string_view text, std::size_t start) {
    if (start >= text.size()) return start;
    if (text[start] == '"') return EndOfString(text, start);
    if (text[start] == '{' || text[start] == '[') {
        // Braces and brackets share one counter, and strings are skipped whole so that a brace
        // inside one is not counted. In {"a":"}"} the depth goes from 1 to 0 only at the last
        // character.
        int depth = 0;
        std::size_t i = start;
        while (i < text.size()) {
            char c = text[i];
            if (c == '"') {
                i = EndOfString(text, i);
                continue;
            }
            if (c == '{' || c == '[') ++depth;
            if (c == '}' || c == ']') {
                if (--depth == 0) return i + 1;
            }
            ++i;
        }
        // An object or array that never closes runs to the end, so everything left of a cut-off
        // credential value is masked.
        return text.size();
    }
    std::size_t i = start;
    while (i < text.size() && !IsSpace(text[i]) && text[i] != ',' && text[i] != '}' && text[i] != ']') ++i;
    return i;
}

// Appends one failure and calls itself for the one inside it; a null pointer ends the chain.
// Depths 0 to 16 print their messages, and a deeper one becomes "..." so that a very long chain
// cannot recurse without limit.
void AppendFailure(std::string& out, std::exception_ptr failure, int depth) {
    if (!failure) return;
    if (depth > 0) out += " ---> ";
    if (depth > 16) {
        out += "...";
        return;
    }
    // Rethrowing is how the type behind an exception_ptr is found, and the order of the handlers
    // matters. An object from std::throw_with_nested is usually both a nested_exception and a
    // std::exception, so the nested handler must come first or the inner failures would be lost.
    try {
        std::rethrow_exception(failure);
    } catch (const NetworkException& e) {
        out += "NetworkException: ";
        out += e.what();
        AppendFailure(out, e.InnerException(), depth + 1);
    } catch (const std::nested_exception& nested) {
        // nested_exception does not derive from std::exception, so the message is reached by a
        // cast across to the object's other base, which gives null if there is none.
        if (auto* e = dynamic_cast<const std::exception*>(&nested))
            out += e->what();
        else
            out += "unknown failure";
        AppendFailure(out, nested.nested_ptr(), depth + 1);
    } catch (const std::exception& e) {
        out += e.what();
    } catch (...) {
        out += "unknown failure";
    }
}

}  // namespace

std::string WebServiceLogText::Body(const TextDictionary& body) {
    std::string out;
    for (const auto& [key, value] : body) {
        if (!out.empty()) out += "; ";
        out += key;
        out += '=';
        out += CredentialMask::IsSensitiveName(key) ? std::string(CredentialMask::kMask) : value;
    }
    return out;
}

// Copies text until a quoted literal is followed by a colon and has a sensitive name, then swaps
// the value for the mask. For example, {"sessionToken": 12} becomes {"sessionToken": "****"}.
std::string WebServiceLogText::Answer(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] != '"') {
            out += text[i++];
            continue;
        }
        const std::size_t end = EndOfString(text, i);
        const std::string_view literal = text.substr(i, end - i);
        out += literal;
        i = end;
        const std::size_t colon = SkipSpace(text, end);
        // Without a colon the literal is a value or an array element. It has been copied already,
        // and the scan goes on after it.
        if (colon >= text.size() || text[colon] != ':') continue;
        std::string_view name = literal.substr(1);
        if (!name.empty() && name.back() == '"') name.remove_suffix(1);
        if (!CredentialMask::IsSensitiveName(name)) continue;
        const std::size_t valueStart = SkipSpace(text, colon + 1);
        // Copies the colon and the spaces around it, so the answer keeps its original layout.
        out += text.substr(end, valueStart - end);
        i = valueStart;
        // With i at the value, a null is copied by the plain loop and stays visible, which tells
        // an absent credential from a masked one.
        if (valueStart >= text.size() || text.substr(valueStart, 4) == "null") continue;
        out += kMaskedValue;
        i = EndOfValue(text, valueStart);
    }
    return out;
}

// Splits the query at '&' and masks by parameter name: "p?auth_token=abc&x=1" becomes
// "p?auth_token=****&x=1". A parameter without '=' is copied as it is.
std::string WebServiceLogText::Url(std::string_view url) {
    const std::size_t query = url.find('?');
    if (query == std::string_view::npos) return std::string(url);
    std::string out(url.substr(0, query + 1));
    std::size_t start = query + 1;
    // start may equal the size, as after a trailing '?' or '&'. The parameter is then empty and
    // the loop ends at the break below.
    while (start <= url.size()) {
        std::size_t end = url.find_first_of("&#", start);
        if (end == std::string_view::npos) end = url.size();
        const std::string_view parameter = url.substr(start, end - start);
        const std::size_t equals = parameter.find('=');
        if (equals != std::string_view::npos &&
            CredentialMask::IsSensitiveName(parameter.substr(0, equals))) {
            out += parameter.substr(0, equals + 1);
            out += CredentialMask::kMask;
        } else {
            out += parameter;
        }
        if (end >= url.size()) break;
        if (url[end] == '#') {
            out += url.substr(end);
            break;
        }
        out += '&';
        start = end + 1;
    }
    return out;
}

std::string WebServiceLogText::Failure(std::exception_ptr failure) {
    if (!failure) return "no failure";
    std::string out;
    AppendFailure(out, failure, 0);
    return out;
}

}  // namespace Orv
