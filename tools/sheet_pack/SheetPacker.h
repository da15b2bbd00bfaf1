#pragma once
// Merges CSV exports of translation sheets into the one sheet the game packages
// (resources/Orv/localization.csv), reading them with the game's own CSV reader so that what is
// checked here is what the game will read.
//
// Each export is cleaned of what spreadsheet exports add and the game's reader would keep: a
// UTF-8 byte order mark and "\r\n" line ends. The first export's header row is the header; every
// other export must have the same one. Data rows are appended in order, padded with empty cells to
// the header's width; rows without a token and texts are dropped.
#include <string>
#include <vector>

#include "localization/Row.h"

namespace Orv::GoogleSheet {

class SheetPacker {
public:
    struct Input {
        std::string name;  // shown in error messages (the file name)
        std::string text;
    };

    // Throws std::runtime_error naming the input and row for: a quote that is never closed, a
    // header that differs from the first, a row wider than the header, a token that appears twice
    // (letter case ignored, as the game looks tokens up), or a result the game cannot read.
    static std::vector<Row> Merge(const std::vector<Input>& inputs);
    // The merged rows as the packaged CSV text, checked by reading it back.
    static std::string Pack(const std::vector<Input>& inputs);

    static std::string Clean(std::string text);
};

}  // namespace Orv::GoogleSheet
