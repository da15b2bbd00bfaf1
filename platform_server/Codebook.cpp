/*
 * Builds the description of the research data and writes it as JSON for programs and as Markdown
 * for people. CodebookJson joins two sources: the stored tables with their types, and the game's
 * declarations, which give meanings and enumeration names. The server's own columns get their
 * meanings from tables in this code, and tidy tables have to be registered through AddTidyTable
 * beforehand. CodebookMarkdown works from the finished JSON alone, so the two files cannot
 * disagree. WriteCodebook ties the steps together.
 */
#include "platform_server/Codebook.h"

#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <system_error>

#include "platform_server/KnownTables.h"
#include "platform_server/SchemaRegistry.h"
#include "research_client/DatabaseSchema.h"
#include "telemetry/IfsaCheck.h"
#include "telemetry/VelmoraGameDatabase_tov.h"

namespace platform_server {
namespace {

using nlohmann::ordered_json;
using Orv::Trelis::TrelisColumnType;

// The one list behind AddTidyTable and TidyTables. As a static inside a function it is made on
// first use, so a registration from another file's start-up code would already find it ready.
std::vector<TidyTable>& Tidy() {
    static std::vector<TidyTable> tables;
    return tables;
}

// What each stored research table holds, by the class name its rows travel under.
const std::map<std::string, std::string>& TableMeanings() {
    // A class without an entry still appears in the codebook, but with an empty meaning and no
    // error. A new research table therefore needs its line added here.
    static const std::map<std::string, std::string> meanings{
        {"UserAction", "one row per recorded action of the player or event of the game, numbered by uid"},
        {"AppSettings", "one row whenever the audio settings are first applied or changed"},
        {"Feedback", "one row per feedback item shown at the end of a level"},
        {"TrelisState",
         "the six columns every state record starts with; the game writes no row of it itself"},
        {"LocationState", "a fixed place (sink, worktop, stove) after an action touched it"},
        {"FoodState", "a food item after an action touched it"},
        {"ObjectState", "a tool after an action touched it"},
        {"DistrationState",
         "a distraction (the cat, a dropped slice of bread) when it appears, changes or ends"},
        {"IFSAEvent", "one row each time an important food-safety check is decided"},
        {"ReminderEvent", "one row when a reminder appears and one when it goes away"},
        {"StudyContext",
         "our extension: one row at the start of each run with its study arm, module, language, sign-in, "
         "build, content digest and device"},
    };
    return meanings;
}

// The link is a plain C string and never null; ResearchTable looks at its first character to see
// whether there is one.
struct ServiceColumn {
    const char* meaning;
    const char* link;  // "" or the column it refers to
};

// The columns the server adds to every research table.
const std::map<std::string, ServiceColumn>& ServiceMeanings() {
    // Looked up by column name alone, so one text serves the column in each research table. The
    // names must match those of SchemaRegistry's service columns; one that is not found here gets
    // an empty meaning.
    static const std::map<std::string, ServiceColumn> meanings{
        {"id", {"number of the stored row within its table, in the order the server stored them", ""}},
        {"session_id",
         {"the research session the row was sent in: one run of the game; joins the rows of one run",
          "sessions.id"}},
        {"client_time", {"when the game saved the row", ""}},
        {"game_time", {"time of play when the game saved the row, pauses left out", ""}},
        {"received_at", {"when the server stored the row", ""}},
        {"game_id", {"the game version id the game sent with the row", ""}},
        {"install_id", {"the installation id the game sent with the row", ""}},
        {"extra_data",
         {"members the row carried beyond its declaration, as a JSON object; empty when there were none",
          ""}},
        {"idempotency_key", {"the key the game gave the row, so that a resent row is stored once", ""}},
        {"user_id",
         {"the signed-in account (users.id), sent only once the player consented; empty before", "users.id"}},
        {"worker_id", {"the panel worker's id, sent only once the worker consented; empty before", ""}},
    };
    return meanings;
}

// Unit, clock and zone of every column that holds a time or a duration.
ordered_json TimeOf(const std::string& table, const std::string& column) {
    // The first five names are recognised in any table, while timer_time counts only for
    // UserAction. As an example, a client_time of 1000 means one second after the start of 1970 in
    // UTC.
    if (column == "client_time")
        return {
            {"unit", "milliseconds since 1970-01-01T00:00:00Z"}, {"zone", "UTC"}, {"clock", "the device's"}};
    if (column == "game_time")
        return {{"unit", "seconds since the game started, pauses left out"},
                {"zone", "none (a duration)"},
                {"clock", "the device's"}};
    if (column == "received_at")
        return {{"unit", "ISO 8601 text with milliseconds, e.g. 2027-01-02T13:45:10.454Z"},
                {"zone", "UTC (Z)"},
                {"clock", "the server's"}};
    // Names are compared letter by letter, so a column gets this entry only when it is spelled
    // exactly like this.
    if (column == "contaminiated_since")
        return {{"unit", "milliseconds since the object became contaminated"},
                {"zone", "none (a duration)"},
                {"clock", "the device's"}};
    if (column == "active_time")
        return {{"unit", "milliseconds since the distraction appeared"},
                {"zone", "none (a duration)"},
                {"clock", "the device's"}};
    if (table == "UserAction" && column == "timer_time")
        return {{"unit", "whole seconds left on the recipe's countdown"},
                {"zone", "none (a countdown)"},
                {"clock", "the game's, scaled and paused with play"}};
    // Becomes a JSON null, by which Column knows that this is no time and leaves the "time" member
    // out.
    return nullptr;
}

// Columns whose text holds a JSON object.
bool HoldsJson(const std::string& table, const std::string& column) {
    // extra_data holds JSON wherever it appears; the other two names count only in StudyContext,
    // so a column of the same name elsewhere is not marked.
    return column == "extra_data" ||
           (table == "StudyContext" && (column == "launch_parameters" || column == "accessibility"));
}

// Gives the reader's view of a type, so the three integer kinds become one word; the exact storage
// type is written separately as sql_type.
const char* TypeName(ColumnType type) {
    switch (type) {
        case ColumnType::Int32:
        case ColumnType::UInt32:
        case ColumnType::Int64:
            return "integer";
        case ColumnType::Bool:
            return "boolean";
        case ColumnType::Float:
            return "real";
        case ColumnType::Text:
            return "text";
        case ColumnType::Enum:
            return "enum";
        case ColumnType::DateTime:
            return "datetime";
    }
    // Reached only for a value outside the enumerators above. Since the switch has no default, a
    // compiler can warn when a new type is added without a case.
    return "text";
}

// Makes the entry shared by service and declared columns. Members such as "values", "format" and
// "time" are added only where they apply, so readers have to test for them. The source is more
// than a label: CodebookMarkdown turns "service" into "added by the server".
ordered_json Column(const std::string& table, const std::string& name, ColumnType type,
                    const std::string& meaning, const char* source) {
    ordered_json column = {{"name", name},
                           {"type", TypeName(type)},
                           {"sql_type", SqlType(type)},
                           {"source", source},
                           {"meaning", meaning}};
    if (type == ColumnType::Bool) column["values"] = "1 true, 0 false";
    if (HoldsJson(table, name)) column["format"] = "JSON object as text";
    if (auto time = TimeOf(table, name); !time.is_null()) column["time"] = std::move(time);
    return column;
}

// Describes one research table, with the leading service columns first, then the declared ones,
// then the trailing service columns. The enumerations object is shared by the calls for all
// tables, and each call adds the enumerations not yet in it.
ordered_json ResearchTable(const TableDefinition& stored, const Orv::Trelis::TableSchema& declared,
                           ordered_json& enumerations) {
    const auto meaning = TableMeanings().find(stored.className);
    ordered_json table = {{"name", stored.tableName},
                          {"class_name", stored.className},
                          {"kind", "research"},
                          {"meaning", meaning != TableMeanings().end() ? meaning->second : ""},
                          {"columns", ordered_json::array()}};
    // Used for the service columns before and after the declared ones. It adds straight to the
    // table, so the order of the calls is the order in the codebook.
    const auto service = [&](const ColumnDefinition& c) {
        const auto found = ServiceMeanings().find(c.name);
        ordered_json column =
            Column(stored.className, c.name, c.type,
                   found != ServiceMeanings().end() ? found->second.meaning : "", "service");
        // Reading the first character tells an empty link from a real one. The first test has to
        // come first, because the end iterator must not be dereferenced.
        if (found != ServiceMeanings().end() && *found->second.link)
            column["links_to"] = {{"column", found->second.link}};
        table["columns"].push_back(std::move(column));
    };
    for (const auto& c : SchemaRegistry::ServiceColumns()) service(c);
    for (const auto& c : stored.columns) {
        // The stored definition decides which columns are listed; the declaration only adds to
        // them. A column it does not know stays in the list with an empty meaning and without
        // enumeration details.
        const auto* schema = declared.FindColumn(c.name);
        ordered_json column =
            Column(stored.className, c.name, c.type, schema ? schema->meaning : "", "declared");
        // The type is taken from the declaration and not from the stored column, since only the
        // declaration carries the enumeration's type name and value names.
        if (schema && schema->type == TrelisColumnType::Enum) {
            column["enum"] = schema->enumTypeName;
            column["values"] = "the value's name (see enumerations)";
            // Columns in several tables may share an enumeration. It is written once, when first
            // met, and the columns refer to it by its type name.
            if (!enumerations.contains(schema->enumTypeName)) {
                ordered_json values = ordered_json::array();
                // The number is the position in the list, so the first name gets 0 and the third
                // gets 2. Reordering the names would change the numbers in the codebook.
                for (std::size_t i = 0; i < schema->enumNames.size(); ++i)
                    values.push_back({{"number", i}, {"name", schema->enumNames[i]}});
                enumerations[schema->enumTypeName] = std::move(values);
            }
        }
        // Every other research row points at its user action by that action's uid, never by id.
        if (c.name == "user_action_id" || c.name == "user_action_uid" || c.name == "contaminated_ref")
            column["links_to"] = {{"column", "user_action.uid"}, {"within", "session_id"}};
        table["columns"].push_back(std::move(column));
    }
    for (const auto& c : SchemaRegistry::TrailingServiceColumns()) service(c);
    return table;
}

// What user_action_uid points at, per check. The tracker decides while it handles an event, before
// the collector writes that event's user action.
std::string IfsaRuleMeaning(const Orv::Trelis::Tov::IfsaCheck& check) {
    // Checks 11 and 61 need their own wording, so they are handled before the general rule. Both
    // texts say "uid", while IfsaRules takes its short form from nextAction; the two agree as long
    // as nextAction is false for these checks.
    if (check.subtype == 11)
        return "uid: decided at each hand wash before the first pick-up (the last counts) or, without one, "
               "at the first pick-up; points at the row written before that WASH_HAND_... or PICK_UP_OBJECT "
               "row (e.g. APPLY_SOAP)";
    if (check.subtype == 61)
        return "uid: decided when the thermometer shows the meat done, which writes no row of its own; "
               "points at the last row before it (normally ACTIVATE_THERMOMETER)";
    // If the last written user action has uid 7, a check of this kind carries 7, while one with
    // nextAction carries 8, the action about to be written.
    if (!check.nextAction) return "uid: the last user action written before the decision";
    return "uid + 1: the user action of the event at which it was decided (e.g. PICK_UP_OBJECT, "
           "PUT_DOWN_OBJECT); checks still open when the player leaves the kitchen point at its "
           "LEAVE_KITCHEN row";
}

// One rule per entry of kIfsaChecks, in its order, so a check added there appears in both codebook
// files without a change here.
ordered_json IfsaRules() {
    ordered_json rules = ordered_json::array();
    for (const auto& check : Orv::Trelis::Tov::kIfsaChecks)
        rules.push_back({{"subtype", check.subtype},
                         {"check", std::string(check.check)},
                         {"type", std::string(engine::EnumToName(check.type))},
                         {"user_action_uid", check.nextAction ? "uid + 1" : "uid"},
                         {"meaning", IfsaRuleMeaning(check)}});
    return rules;
}

// Replaces the file in one step, so a reader sees either the old codebook or the complete new one.
// The partial file lies in the same folder, which keeps the rename within one file system.
void WriteAtomically(const std::filesystem::path& path, const std::string& text) {
    const std::filesystem::path partial = path.string() + ".partial";
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        // Nothing is tested before this point because a stream that failed to open ignores what is
        // written to it. The one check after the flush therefore covers opening, writing and
        // flushing.
        out << text;
        out.flush();
        if (!out) throw std::runtime_error("cannot write " + partial.string());
    }
    // The form with an error code is used so that the exception can name the target file along
    // with the system's reason.
    std::error_code ec;
    std::filesystem::rename(partial, path, ec);
    if (ec) throw std::runtime_error("cannot write " + path.string() + ": " + ec.message());
}

// Markdown table cells hold no line breaks or bars.
std::string Cell(const std::string& text) {
    // "a|b" becomes "a\|b", which Markdown shows as a bar inside the cell instead of starting a
    // new column. A line break would end the table row, so it becomes a space.
    std::string out;
    for (char c : text) {
        if (c == '|')
            out += "\\|";
        else if (c == '\n')
            out += ' ';
        else
            out += c;
    }
    return out;
}

}  // namespace

// Registering a name again replaces the earlier table at its old position. The registration can
// thus run more than once in a process without listing a table twice.
void AddTidyTable(TidyTable table) {
    for (auto& existing : Tidy())
        if (existing.name == table.name) {
            existing = std::move(table);
            return;
        }
    Tidy().push_back(std::move(table));
}

// Hands out the live list and not a copy. A later AddTidyTable may move its elements, so
// references into it should not be kept across such a call.
const std::vector<TidyTable>& TidyTables() {
    return Tidy();
}

ordered_json CodebookJson() {
    // Reads the declarations compiled into the program and not a database, so the result does not
    // depend on any stored data. It does depend on which tidy tables are registered at the time of
    // the call.
    const auto declared = Orv::Trelis::DatabaseSchema::Of<Orv::Trelis::Tov::VelmoraGameDatabase_tov>();
    // ordered_json keeps members in the order they are added, which fixes the order in the file. A
    // missing slug or version becomes an empty text and not null, because CodebookMarkdown reads
    // both as strings.
    ordered_json codebook = {
        {"title", "Velmora research data codebook"},
        {"database",
         {{"class_name", declared.className},
          {"slug", declared.gameDefinition ? declared.gameDefinition->slug : ""},
          {"version", declared.gameDefinition && declared.gameDefinition->version
                          ? *declared.gameDefinition->version
                          : ""}}},
        {"conventions",
         {{"runs", "a run is one research session: every research row carries its session_id"},
          {"links",
           "user_action_id, user_action_uid and contaminated_ref name user_action.uid of the same "
           "session_id, "
           "never user_action.id; the participant id (pid) is in user_action and the arm in study_context, "
           "both joined by session_id"},
          {"enumerations",
           "stored as the value's name; the number is the value's position in its enumeration"},
          {"booleans", "stored as 1 (true) and 0 (false)"},
          {"times",
           "client_time: epoch milliseconds UTC (device); received_at: ISO 8601 UTC with milliseconds and Z "
           "(server); game_time: seconds of play (device); durations in milliseconds; timer_time in "
           "seconds"}}},
        {"tables", ordered_json::array()},
        {"enumerations", ordered_json::object()},
        {"ifsa_user_action_uid", IfsaRules()},
    };
    for (const auto& stored : KnownTableDefinitions()) {
        const auto* schema = declared.FindByClassName(stored.className);
        // A stored table without a declaration means the two lists have drifted apart. Stopping
        // here keeps a codebook with unexplained columns from being written.
        if (!schema) throw std::logic_error("no declaration for the stored table " + stored.className);
        // Both members were created above, so neither lookup inserts anything. That matters
        // because ordered_json stores its members in a vector, and an insertion could invalidate
        // the reference to the enumerations while ResearchTable fills it.
        codebook["tables"].push_back(ResearchTable(stored, *schema, codebook["enumerations"]));
    }
    // Tidy tables follow the research tables. They have no class_name, as no rows are sent under
    // one, and no sql_type; their columns carry the source "derived".
    for (const auto& tidy : TidyTables()) {
        ordered_json table = {{"name", tidy.name},
                              {"kind", "tidy"},
                              {"meaning", tidy.meaning},
                              {"columns", ordered_json::array()}};
        for (const auto& c : tidy.columns)
            table["columns"].push_back(
                {{"name", c.name}, {"type", c.type}, {"source", "derived"}, {"meaning", c.meaning}});
        codebook["tables"].push_back(std::move(table));
    }
    return codebook;
}

// Expects the shape CodebookJson produces. On a const object, operator[] requires the member to
// exist, so optional members are tested with contains first; get throws when a value has another
// type.
std::string CodebookMarkdown(const ordered_json& codebook) {
    std::ostringstream md;
    md << "# " << codebook["title"].get<std::string>() << "\n\n";
    md << "Database `" << codebook["database"]["class_name"].get<std::string>() << "` (slug "
       << codebook["database"]["slug"].get<std::string>() << ", version "
       << codebook["database"]["version"].get<std::string>() << ").\n\n## Conventions\n\n";
    for (const auto& [name, text] : codebook["conventions"].items())
        md << "- **" << name << "**: " << text.get<std::string>() << "\n";
    md << "\n## Tables\n";
    for (const auto& table : codebook["tables"]) {
        md << "\n### " << table["name"].get<std::string>();
        if (table.contains("class_name"))
            md << " (rows sent as `" << table["class_name"].get<std::string>() << "`)";
        md << "\n\n" << table["meaning"].get<std::string>() << "\n\n";
        md << "| column | type | meaning | values, links, time |\n|---|---|---|---|\n";
        for (const auto& column : table["columns"]) {
            // Gathers what goes in the last column of the table. For user_id this gives "links to
            // users.id; added by the server", and for a plain column it stays empty.
            std::string notes;
            const auto add = [&notes](const std::string& text) {
                notes += (notes.empty() ? "" : "; ") + text;
            };
            if (column.contains("enum"))
                add("enumeration " + column["enum"].get<std::string>() + ", by name");
            // An enumeration column also has "values", but that text only points to the
            // enumerations, which the note above already does, so it is left out.
            if (column.contains("values") && !column.contains("enum"))
                add(column["values"].get<std::string>());
            if (column.contains("format")) add(column["format"].get<std::string>());
            if (column.contains("links_to")) {
                std::string link = "links to " + column["links_to"]["column"].get<std::string>();
                // Only links to user_action.uid carry "within": the uid has to be matched together
                // with the session, and the note says so.
                if (column["links_to"].contains("within"))
                    link += " within the same " + column["links_to"]["within"].get<std::string>();
                add(link);
            }
            // For received_at the note ends in "zone UTC (Z), the server's clock". TimeOf fills
            // unit, zone and clock together, so one test covers the three.
            if (column.contains("time"))
                add(column["time"]["unit"].get<std::string>() + ", zone " +
                    column["time"]["zone"].get<std::string>() + ", " +
                    column["time"]["clock"].get<std::string>() + " clock");
            if (column.contains("source") && column["source"] == "service") add("added by the server");
            // Meanings and notes are free text and go through Cell, as a bar in them would break
            // the row. Names and types are written as they are.
            md << "| `" << column["name"].get<std::string>() << "` | " << column["type"].get<std::string>()
               << " | " << Cell(column["meaning"].get<std::string>()) << " | " << Cell(notes) << " |\n";
        }
    }
    md << "\n## Which user action an IFSAEvent row belongs to\n\n"
       << "The tracker decides a check while it handles an event, before the collector writes that event's "
          "user action. `user_action_uid` is therefore `uid` (the last action already written) or `uid + 1` "
          "(the deciding event's own action), per check. Join on `user_action.uid` within the same "
          "`session_id`:\n\n"
       << "| subtype | check | type | user_action_uid | meaning |\n|---|---|---|---|---|\n";
    // The short form and the longer meaning stand side by side, so a reader can join by the first
    // and look up the exceptions in the second.
    for (const auto& rule : codebook["ifsa_user_action_uid"])
        md << "| " << rule["subtype"].get<int>() << " | `" << rule["check"].get<std::string>() << "` | "
           << rule["type"].get<std::string>() << " | " << rule["user_action_uid"].get<std::string>() << " | "
           << Cell(rule["meaning"].get<std::string>()) << " |\n";
    md << "\n## Enumerations\n";
    // The enumerations appear in the order in which the columns first used them, not by name.
    for (const auto& [name, values] : codebook["enumerations"].items()) {
        md << "\n### " << name << "\n\n| number | name |\n|---|---|\n";
        for (const auto& value : values)
            md << "| " << value["number"].get<int>() << " | `" << value["name"].get<std::string>() << "` |\n";
    }
    return md.str();
}

// Both files come from the same JSON value. Each is replaced on its own, with the JSON first, so
// if the second write fails the folder holds a new codebook.json beside the earlier codebook.md.
void WriteCodebook(const std::filesystem::path& dir) {
    std::error_code ec;
    // Makes missing parent folders too, and a folder that already exists is no error, so the
    // codebook can be written again to the same place.
    std::filesystem::create_directories(dir, ec);
    if (ec) throw std::runtime_error("cannot make " + dir.string() + ": " + ec.message());
    const ordered_json codebook = CodebookJson();
    WriteAtomically(dir / "codebook.json", codebook.dump(2) + "\n");
    WriteAtomically(dir / "codebook.md", CodebookMarkdown(codebook));
}

}  // namespace platform_server
