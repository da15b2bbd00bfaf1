#pragma once
// Which store a "--db" (or config "db") names: a postgresql:// (or postgres://) URL is a PostgreSQL
// database, anything else the path of the embedded SQLite file.
#include "platform_server/PlatformStore.h"
#include "platform_server/SqliteConnection.h"

#include <filesystem>
#include <memory>
#include <string>

namespace platform_server {

bool IsPostgresUrl(const std::string& location);

std::unique_ptr<PlatformStore> OpenPlatformStore(
    const std::string& location, std::shared_ptr<const SchemaRegistry> schema,
    SqliteConnection::Mode mode = SqliteConnection::Mode::ReadWrite);

// The location as it may be shown: a URL's password left out.
std::string ShownStoreLocation(const std::string& location);

// Where mails go when no mail folder is configured: "NAME-mail" beside "NAME.db", or
// "velmora-platform-mail" in the working folder for a database server.
std::filesystem::path DefaultMailFolder(const std::string& location);

}  // namespace platform_server
