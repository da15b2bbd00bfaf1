#pragma once
// Reads the launch parameters from the address of the page that hosts the game. In the browser
// that is the query of the page's address; elsewhere it is the configured query (the start-up sets
// it from --query "m=165&r=110&pid=abc", else the environment variable VELMORA_QUERY), else the
// query of the address the backend recorded (if any).
//
// The map of a query: without its leading "?", split at "&"; a part whose first "=" comes after at
// least one character gives the name before that "=" and the value after it; any other part is a
// name with an empty value; a later duplicate replaces the earlier value; nothing is
// percent-decoded. An empty or one-character query gives an empty map.
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace Game::Scripts::V2 {

class PageAddressReader {
public:
    using Parameters = std::map<std::string, std::string>;

    static Parameters ReadQuery(std::string_view query);
    // The query of an address: from its "?" up to a "#" (the fragment is not part of it); empty
    // when it has none.
    static std::string QueryOf(std::string_view address);

    // Sets the configured query directly (a leading "?" is optional); nullopt clears it.
    static void SetConfiguredQuery(std::optional<std::string> query);
    static const std::optional<std::string>& ConfiguredQuery();

    // The query in force: the page's own in the browser, else the configured one (with a "?").
    static std::string CurrentQuery();
    static Parameters Read() { return ReadQuery(CurrentQuery()); }
};

}  // namespace Game::Scripts::V2
