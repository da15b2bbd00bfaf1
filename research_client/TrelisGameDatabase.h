#pragma once
// The base of a game's research database declaration, with the five tables every research
// database has. The service fills them itself (sessions, device metrics, error log, events and
// packages); the client never sends their rows. A game derives its declaration from this class
// and marks it with a GameDefinition (see DatabaseSchema.h).
#include <cstdint>
#include <string>

#include "research_client/DatabaseSchema.h"
#include "research_client/TableDescription.h"
#include "research_client/TrelisMysqlTable.h"

namespace engine {
class FieldVisitor;
}

namespace Orv::Trelis {

class TrelisGameDatabase {
public:
    // Date-time columns are UTC text ("2026-12-01T10:00:00Z") on this side.
    class SessionsTable : public TrelisMysqlTable {
    public:
        std::uint32_t id = 0;
        int game_id = 0;
        std::string install_id;
        int user_id = 0;
        int metric_id = 0;
        std::string session_token;
        std::string auth_type;
        std::uint32_t gp_version_id = 0;
        std::string created_at;
        std::string updated_at;
        int data_marker = 0;

        void Fields(engine::FieldVisitor& v);
        static void Describe(TableDescription& d);
    };

    class SessionMetricTable : public TrelisMysqlTable {
    public:
        std::uint32_t id = 0;
        std::string device_model;
        std::string operating_system;
        bool touch_support = false;
        int resolution_width = 0;
        int resolution_height = 0;
        float dpi = 0.0f;
        std::string created_at;
        std::string updated_at;

        void Fields(engine::FieldVisitor& v);
        static void Describe(TableDescription& d);
    };

    class ErrorLog : public TrelisMysqlTable {
    public:
        std::uint32_t id = 0;
        std::string message;
        std::string post_data;
        std::string created_at;
        std::string updated_at;

        void Fields(engine::FieldVisitor& v);
        static void Describe(TableDescription& d);
    };

    class EventsTable : public TrelisMysqlTable {
    public:
        std::uint32_t id = 0;
        std::uint32_t session_id = 0;
        std::uint32_t package_id = 0;
        std::string label;
        std::string value;
        std::uint64_t client_time = 0;
        float game_time = 0.0f;
        std::string created_at;
        std::string updated_at;

        void Fields(engine::FieldVisitor& v);
        static void Describe(TableDescription& d);
    };

    class PackagesTable : public TrelisMysqlTable {
    public:
        std::uint32_t id = 0;
        std::uint32_t size = 0;
        std::uint32_t session_id = 0;
        std::string created_at;
        std::string updated_at;

        void Fields(engine::FieldVisitor& v);
        static void Describe(TableDescription& d);
    };

    // The five standard tables, in the order above.
    static void Tables(DatabaseSchema& schema);
    static DatabaseSchema StandardTables() { return DatabaseSchema::Of<TrelisGameDatabase>(); }
};

}  // namespace Orv::Trelis
