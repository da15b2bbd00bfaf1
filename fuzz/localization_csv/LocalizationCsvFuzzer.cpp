// Sheet CSV: the reader on any text, and the translation table built from it. A table the loader
// refuses is a std::runtime_error naming the resource; the reader itself never refuses.
#include "localization/CSVParser.h"
#include "localization/LocalizationTable.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    try {
        Orv::CSVParser parser(text);
        const auto rows = parser.GetAsRowList();
        if (rows.empty()) {
            std::fprintf(stderr, "the reader answered no row\n");
            std::abort();
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "CSVParser threw: %s\n", e.what());
        std::abort();
    }
    try {
        const auto table = Orv::LocalizationTable::FromCsv(text, "Orv/localization.csv");
        for (const char* token : {"", "play", "language"}) (void)table.Find(token);
    } catch (const std::runtime_error&) {
    }
    return 0;
}
