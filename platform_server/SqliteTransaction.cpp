/*
 * Runs one write transaction per object: `open` is cleared only after COMMIT succeeds, so a failed
 * commit still rolls back, and rollback errors stay inside the destructor.
 */
#include "platform_server/SqliteTransaction.h"

namespace platform_server {

SqliteTransaction::SqliteTransaction(SqliteConnection& connection) : connection(connection) {
    connection.Cached("begin", "BEGIN IMMEDIATE").Run();
}

SqliteTransaction::~SqliteTransaction() {
    if (!open) return;
    try {
        connection.Cached("rollback", "ROLLBACK").Run();
    } catch (...) {
    }
}

void SqliteTransaction::Commit() {
    connection.Cached("commit", "COMMIT").Run();
    open = false;
}

}  // namespace platform_server
