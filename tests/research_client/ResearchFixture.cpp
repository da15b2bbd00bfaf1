/*
 * Turns recorded form bodies into decoded key-value pairs and reads single database columns as
 * text, so tests can compare what was sent with what was stored.
 */
#include "ResearchFixture.h"

#include <cctype>

namespace velmora_tests {

namespace {

std::string Decode(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A percent sign without two characters after it is kept as it stands: "%41" gives "A",
        // while "%4" stays "%4".
        if (text[i] == '+')
            out += ' ';
        else if (text[i] == '%' && i + 2 < text.size()) {
            out += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else
            out += text[i];
    }
    return out;
}

}  // namespace

std::vector<std::pair<std::string, std::string>> FormFields(const std::string& body) {
    std::vector<std::pair<std::string, std::string>> fields;
    std::size_t start = 0;
    while (start <= body.size() && !body.empty()) {
        std::size_t end = body.find('&', start);
        if (end == std::string::npos) end = body.size();
        // Splitting comes before decoding, so an encoded "&" or "=" inside a value cannot cut it.
        const std::string pair = body.substr(start, end - start);
        const auto equals = pair.find('=');
        fields.emplace_back(Decode(pair.substr(0, equals)),
                            equals == std::string::npos ? "" : Decode(pair.substr(equals + 1)));
        start = end + 1;
    }
    return fields;
}

std::vector<std::string> ReadColumn(const test_support::TestStore& store, const std::string& sql) {
    std::vector<std::string> values;
    try {
        for (const auto& row : store.Query(sql)) values.push_back(row.at(0).value_or("NULL"));
    } catch (const std::exception& error) {
        // A failed query fails the test but still returns the rows gathered so far.
        ADD_FAILURE() << error.what() << " in " << sql;
    }
    return values;
}

}  // namespace velmora_tests
