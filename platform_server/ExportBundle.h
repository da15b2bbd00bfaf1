#pragma once
// The analysis-ready export: every research table as CSV, the tidy tables an analyst asks for
// first, the codebook and a README.txt, written into one folder that appears whole or not at all.
#include "platform_server/PlatformStore.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace platform_server {

struct ExportBundleInfo {
    std::string database;       // as it may be shown (no password of a URL)
    std::string serverVersion;  // of the velmora-platform that wrote the bundle
};

struct ExportBundleResult {
    std::vector<std::pair<std::string, std::int64_t>> rowCounts;  // per file written, data rows
};

// Writes the bundle into `dir`, which must not exist yet or be an empty folder. The files are made
// in a hidden folder beside `dir` and renamed into place at the end; on any failure that folder is
// removed and the exception travels to the caller. `progress` gets one line per step.
ExportBundleResult WriteExportBundle(PlatformStore& store, const std::filesystem::path& dir,
                                     const ExportBundleInfo& info,
                                     const std::function<void(const std::string&)>& progress = {});

// Adds the tidy tables to every later codebook of the process (WriteCodebook); once is enough.
void DescribeTidyTablesInCodebook();

// Tables the bundle leaves out because they hold credentials or account details (password hashes,
// token digests, the site secret, e-mail addresses); `user export` serves a player's own copy.
const std::vector<std::string>& ExportBundleExcludedTables();

}  // namespace platform_server
