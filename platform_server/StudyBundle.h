#pragma once
// The export bundle the study dashboard hands out as one .zip: built in a fresh temporary folder,
// packed, and the folder removed before the archive is sent.
#include "platform_server/PlatformStore.h"
#include "platform_server/SchemaRegistry.h"

#include <string>
#include <vector>

namespace platform_server {

class StudyBundle {
public:
    // The tables a bundle and the dashboard's row views may show: the research tables and the
    // platform's research-side tables. Never the accounts, sign-in sessions, links, throttles,
    // idempotency keys or secrets.
    static std::vector<std::string> ShownTables(const SchemaRegistry& schema);
    // The archive's bytes, with a README.txt naming the database, the time and the row counts.
    static std::string Zip(PlatformStore& store, const SchemaRegistry& schema,
                           const std::string& databaseName);
};

}  // namespace platform_server
