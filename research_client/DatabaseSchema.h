#pragma once
// A game's research database as tools and the platform server read it: its game definition and
// its tables. A database declaration lists its tables in a static member function:
//
//     class VelmoraGameDatabase_tov : public TrelisGameDatabase {
//     public:
//         static GameDefinitionAttribute GameDefinition() { return {"velmora", "tov"}; }
//         static void Tables(DatabaseSchema& schema) { schema.Add<UserAction>().Add<AppSettings>(); }
//         ...
//     };
//
//     DatabaseSchema::Of<VelmoraGameDatabase_tov>().ToJson();
//
// The five standard tables of TrelisGameDatabase belong to the service and are listed on their
// own (TrelisGameDatabase::StandardTables()); a game's Tables lists only its own.
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "research_client/GameDefinitionAttribute.h"
#include "research_client/TableSchema.h"

namespace Orv::Trelis {

class DatabaseSchema {
public:
    std::string className;
    std::optional<GameDefinitionAttribute> gameDefinition;
    std::vector<TableSchema> tables;

    template <class Row>
    DatabaseSchema& Add() {
        tables.push_back(TableSchema::Of<Row>());
        return *this;
    }

    template <class Database>
    static DatabaseSchema Of() {
        static_assert(
            requires(DatabaseSchema & s) { Database::Tables(s); },
            "a database declaration lists its tables in static void Tables(DatabaseSchema&)");
        DatabaseSchema schema;
        schema.className = engine::ShortTypeName<Database>();
        if constexpr (requires { Database::GameDefinition(); })
            schema.gameDefinition = GameDefinitionAttribute::GetFromGame<Database>();
        Database::Tables(schema);
        return schema;
    }

    const TableSchema* FindByClassName(const std::string& name) const;
    nlohmann::ordered_json ToJson() const;
};

}  // namespace Orv::Trelis
