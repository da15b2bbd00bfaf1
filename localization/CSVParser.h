#pragma once
// Reads the comma-separated export of a sheet into rows.
//
// The rules are those of the spreadsheet exports the game's tables come from, and they are kept
// exactly, because the packaged translation table depends on them:
//  - only "\n" ends a row (a "\r" before it stays at the end of the row's last cell);
//  - a double quote may open or close quoting anywhere in a cell; the text before and after it
//    joins the same cell; commas and newlines inside quotes are cell text;
//  - inside quotes, two double quotes stand for one; outside quotes they vanish;
//  - an empty input gives one row with one empty cell, and a text ending in "\n" a last row with
//    one empty cell.
// A parser consumes its input: each instance reads once.
#include <string>
#include <vector>

#include "localization/Row.h"

namespace Orv {

class CSVParser {
public:
    explicit CSVParser(std::string input);

    // Both throw std::logic_error when the parser has already been read.
    std::vector<Row> GetAsRowList();
    std::vector<Row> GetAsRowArray();

    // True when the input ended inside quotes (a quote that is never closed): the last cell then
    // holds the rest of the text, commas and newlines included. Valid after reading.
    bool EndedInsideQuotes() const { return endedInsideQuotes_; }

private:
    std::string input_;
    bool consumed_ = false;
    bool endedInsideQuotes_ = false;
};

}  // namespace Orv
