#pragma once
// One row of a sheet: its cells as text, as many as the row has (rows of one sheet may differ).
#include <string>
#include <vector>

struct Row {
    std::vector<std::string> cells;

    bool operator==(const Row&) const = default;
};
