#include "kitchen/level/PageAddressReader.h"

#include "engine/platform/Application.h"

namespace Game::Scripts::V2 {
namespace {

std::optional<std::string>& Configured() {
    static std::optional<std::string> query;
    return query;
}

std::string WithQuestionMark(std::string query) {
    if (query.empty() || query.front() != '?') query.insert(query.begin(), '?');
    return query;
}

}  // namespace

PageAddressReader::Parameters PageAddressReader::ReadQuery(std::string_view query) {
    Parameters out;
    if (query.size() <= 1) return out;
    if (query.front() == '?') query.remove_prefix(1);
    while (true) {
        auto amp = query.find('&');
        std::string_view part = query.substr(0, amp);
        auto eq = part.find('=');
        if (eq != std::string_view::npos && eq > 0)
            out[std::string(part.substr(0, eq))] = std::string(part.substr(eq + 1));
        else
            out[std::string(part)] = std::string();
        if (amp == std::string_view::npos) break;
        query.remove_prefix(amp + 1);
    }
    return out;
}

std::string PageAddressReader::QueryOf(std::string_view address) {
    address = address.substr(0, address.find('#'));
    auto q = address.find('?');
    if (q == std::string_view::npos) return {};
    return std::string(address.substr(q));
}

void PageAddressReader::SetConfiguredQuery(std::optional<std::string> query) {
    Configured() = query ? std::optional<std::string>(WithQuestionMark(std::move(*query))) : std::nullopt;
}

const std::optional<std::string>& PageAddressReader::ConfiguredQuery() {
    return Configured();
}

std::string PageAddressReader::CurrentQuery() {
    if (engine::Application::Platform() == engine::Application::kWebPlayer)
        return QueryOf(engine::Application::AbsoluteURL());
    if (Configured()) return *Configured();
    return QueryOf(engine::Application::AbsoluteURL());
}

}  // namespace Game::Scripts::V2
