#pragma once
// The export bundle the study dashboard hands out as one .zip: written by WriteExportBundle into a
// fresh temporary folder, packed, and the folder removed before the archive is sent.
#include "platform_server/PlatformStore.h"
#include "platform_server/SchemaRegistry.h"

#include <string>
#include <vector>

namespace platform_server {

class StudyBundle {
public:
    // The tables whose rows the dashboard's row views may show: the research tables and the
    // platform's research-side tables. Never the accounts, sign-in sessions, links, throttles,
    // idempotency keys or secrets.
    static std::vector<std::string> ShownTables(const SchemaRegistry& schema);
    // The archive's bytes: the bundle's files under "velmora-export/". `databaseName` as it may be
    // shown (no password of a URL).
    static std::string Zip(PlatformStore& store, const std::string& databaseName);
};

}  // namespace platform_server
