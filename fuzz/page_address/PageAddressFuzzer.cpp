// The hosting page's address and its query: the launch parameters come from text anyone can put
// in a link, so reading them must never fail, and the parameter interpreters must take any value.
#include "kitchen/level/PageAddressReader.h"
#include "kitchen/level/PullUrlParameters.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using Game::Scripts::V2::PageAddressReader;
    using Game::Scripts::V2::PullUrlParameters;
    const std::string_view address(reinterpret_cast<const char*>(data), size);
    const std::string query = PageAddressReader::QueryOf(address);
    if (query.find('#') != std::string::npos || (!query.empty() && query.front() != '?')) {
        std::fprintf(stderr, "QueryOf answered more than the query\n");
        std::abort();
    }
    for (const std::string_view text : {std::string_view(query), address}) {
        const auto parameters = PageAddressReader::ReadQuery(text);
        for (const auto& [name, value] : parameters) {
            if (name.find('&') != std::string::npos || value.find('&') != std::string::npos) {
                std::fprintf(stderr, "a parameter holds the separator\n");
                std::abort();
            }
        }
        const auto get = [&](const char* name) -> std::optional<std::string> {
            auto it = parameters.find(name);
            if (it == parameters.end()) return std::nullopt;
            return it->second;
        };
        (void)PullUrlParameters::ModuleIndexFor(get("m"));
        (void)PullUrlParameters::ReminderTypeFor(get("r"));
    }
    return 0;
}
