/*
 * Supplies small tables and buffered objects with known names and fields, so that tests can
 * compare stored or sent text exactly. Each row type hands its fields to a visitor, and the order
 * of those calls is the order of the keys in the stored JSON. A database type lists its tables in
 * Tables and names its game in GameDefinition.
 */
#pragma once
// Research rows and buffered objects declared the way the game declares them, for the tests.
#include <string>

#include "engine/json/EnumNames.h"
#include "engine/scene/FieldVisitor.h"
#include "research_client/DatabaseSchema.h"
#include "research_client/FullTrelisTable.h"
#include "research_client/GameDefinitionAttribute.h"
#include "research_client/SessionedTrelisTable.h"
#include "research_client/TableDescription.h"
#include "research_client/TableNameAttribute.h"
#include "research_client/TrelisGameDatabase.h"
#include "research_client/Writable.h"

namespace velmora_tests {

using namespace Orv::Trelis;

class KitchenTestDatabase : public TrelisGameDatabase {
public:
    enum class EventTypes { NONE, GAME_START, PICK_UP_OBJECT };
    ENGINE_ENUM_NAMES_IN_CLASS(EventTypes, {EventTypes::NONE, "NONE"}, {EventTypes::GAME_START, "GAME_START"},
                               {EventTypes::PICK_UP_OBJECT, "PICK_UP_OBJECT"})

    static GameDefinitionAttribute GameDefinition() { return {"velmora", "tov"}; }

    // Travels as "UserAction", which the platform server stores in its user_action table.
    class UserAction : public FullTrelisTable {
    public:
        int uid = 0;
        EventTypes event_id = EventTypes::NONE;
        bool fridge_open = false;
        std::string pid;

        // The strings are the names used outside the program, so renaming a C++ member leaves them
        // unchanged, while a change here changes the data.
        void Fields(engine::FieldVisitor& v) {
            v.Field("uid", uid);
            v.Field("event_id", event_id);
            v.Field("fridge_open", fridge_open);
            v.Field("pid", pid);
        }
        // The table name is given separately, so it can differ from the class name.
        static void Describe(TableDescription& d) { d.Mark(TableNameAttribute("user_action")); }
    };

    class Feedback : public SessionedTrelisTable {
    public:
        int user_action_id = 0;
        int num_correct = 0;
        void Fields(engine::FieldVisitor& v) {
            v.Field("user_action_id", user_action_id);
            v.Field("num_correct", num_correct);
        }
        static void Describe(TableDescription& d) { d.Mark(TableNameAttribute("feedback")); }
    };

    static void Tables(DatabaseSchema& schema) { schema.Add<UserAction>().Add<Feedback>(); }
};

// The older edition of a database: no version.
class OldKitchenTestDatabase : public TrelisGameDatabase {
public:
    static GameDefinitionAttribute GameDefinition() { return {"velmora"}; }
    static void Tables(DatabaseSchema&) {}
};

// Declares neither a game definition nor tables of its own, for tests of a database that leaves
// them out.
class UndeclaredDatabase : public TrelisGameDatabase {};

// Declared directly in the namespace, so its full name "velmora_tests.Score" also serves as its
// table name.
struct Score : Orv::DataCollection::Writable {
    int points = 0;
    std::string level;
    void Fields(engine::FieldVisitor& v) {
        v.Field("points", points);
        v.Field("level", level);
    }
};

struct ScoreBoard {
    // DeclaringType records the enclosing class. The full name becomes
    // "velmora_tests.ScoreBoard+Entry", and the table name is the part after the '+', "Entry".
    struct Entry : Orv::DataCollection::Writable {
        using DeclaringType = ScoreBoard;
        int rank = 0;
        void Fields(engine::FieldVisitor& v) { v.Field("rank", rank); }
    };
};

}  // namespace velmora_tests
