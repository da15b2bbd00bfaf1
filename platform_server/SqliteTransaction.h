#pragma once
#include "platform_server/SqliteConnection.h"

namespace platform_server {

// BEGIN IMMEDIATE on construction; rolls back unless committed, so a failure part-way through
// stores nothing.
class SqliteTransaction {
public:
    explicit SqliteTransaction(SqliteConnection& connection);
    ~SqliteTransaction();
    SqliteTransaction(const SqliteTransaction&) = delete;
    SqliteTransaction& operator=(const SqliteTransaction&) = delete;

    void Commit();

private:
    SqliteConnection& connection;
    bool open = true;
};

}  // namespace platform_server
