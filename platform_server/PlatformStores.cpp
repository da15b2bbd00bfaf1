#include "platform_server/PlatformStores.h"

#include "platform_server/MailOutbox.h"
#include "platform_server/PostgresPlatformStore.h"
#include "platform_server/SqlitePlatformStore.h"

namespace platform_server {

bool IsPostgresUrl(const std::string& location) {
    return location.rfind("postgresql://", 0) == 0 || location.rfind("postgres://", 0) == 0;
}

std::unique_ptr<PlatformStore> OpenPlatformStore(const std::string& location,
                                                 std::shared_ptr<const SchemaRegistry> schema,
                                                 SqliteConnection::Mode mode) {
    if (IsPostgresUrl(location))
        return std::make_unique<PostgresPlatformStore>(location, std::move(schema), mode);
    return std::make_unique<SqlitePlatformStore>(location, std::move(schema), mode);
}

std::string ShownStoreLocation(const std::string& location) {
    return IsPostgresUrl(location) ? PostgresConnection::Redacted(location) : location;
}

std::filesystem::path DefaultMailFolder(const std::string& location) {
    if (IsPostgresUrl(location)) return "velmora-platform-mail";
    return MailOutbox::FolderFor(location);
}

}  // namespace platform_server
