/*
 * Turns the five standard research tables into a schema that other code can read without a
 * database connection. Each table class gives two halves: Fields walks its C++ members under their
 * column names, and Describe adds what a member's type cannot say, such as keys, nullability, SQL
 * defaults, unsigned or date-time types and a sentence of meaning. The halves are joined only by
 * the column name strings, so a rename has to be made in both. Tables gathers the classes into one
 * DatabaseSchema, and two small helpers hold the parts that the tables share.
 */
#include "research_client/TrelisGameDatabase.h"

#include "engine/scene/FieldVisitor.h"
#include "research_client/AutoIncrementAttribute.h"
#include "research_client/DatatypeAttribute.h"
#include "research_client/DefaultValueAttribute.h"
#include "research_client/NullableAttribute.h"
#include "research_client/OnUpdateAttribute.h"
#include "research_client/PrimaryKeyAttribute.h"
#include "research_client/TableNameAttribute.h"

namespace Orv::Trelis {

namespace {

using T = TrelisColumnType;
// An SQL expression passed on as text, so it carries no inner quotes; with them it would be a
// string literal instead of a call.
const char* const kNow = "CURRENT_TIMESTAMP()";

// Every standard table is keyed by an auto-numbered unsigned "id".
void IdColumn(TableDescription& d, const char* tableName) {
    // The table name is passed in because it differs from the class name, as with EventsTable and
    // "events". The key is named by string too, so a row class using this helper needs an "id"
    // field.
    d.Mark(TableNameAttribute(tableName), PrimaryKeyAttribute("id"));
    d.Column("id", AutoIncrementAttribute()).Type("id", T::UInt32);
    d.Meaning("id", "number of the row, given by the service");
}

// Both columns are std::string members, which would otherwise count as Text. A table that calls
// this must list both names in its Fields.
void DateTimeTypes(TableDescription& d) {
    d.Type("created_at", T::DateTime).Type("updated_at", T::DateTime);
}

}  // namespace

// Columns appear in the order of these calls, so moving a line moves the column.
void TrelisGameDatabase::SessionsTable::Fields(engine::FieldVisitor& v) {
    v.Field("id", id);
    v.Field("game_id", game_id);
    v.Field("install_id", install_id);
    v.Field("user_id", user_id);
    v.Field("metric_id", metric_id);
    v.Field("session_token", session_token);
    v.Field("auth_type", auth_type);
    v.Field("gp_version_id", gp_version_id);
    v.Field("created_at", created_at);
    v.Field("updated_at", updated_at);
    v.Field("data_marker", data_marker);
}

void TrelisGameDatabase::SessionsTable::Describe(TableDescription& d) {
    IdColumn(d, "sessions");
    // The members are plain values that start at 0 or empty and cannot hold a null, so a column
    // that may be missing has to be marked here.
    d.Column("user_id", NullableAttribute());
    d.Column("metric_id", NullableAttribute());
    d.Column("auth_type", NullableAttribute());
    d.Column("gp_version_id", NullableAttribute()).Type("gp_version_id", T::UInt32);
    d.Column("created_at", DefaultValueAttribute(kNow));
    // The default fills the column on insert and the update rule refreshes it on later changes;
    // created_at has only the default and so keeps its first value.
    d.Column("updated_at", OnUpdateAttribute(kNow), DefaultValueAttribute(kNow));
    // The inner quotes belong to the SQL literal, while the member itself is an int starting at 0.
    d.Column("data_marker", DefaultValueAttribute("'0'"));
    d.Meaning("game_id", "the game the session belongs to");
    d.Meaning("install_id", "the installation id the game sent");
    d.Meaning("user_id", "the signed-in user, if any");
    d.Meaning("metric_id", "the session_metric row of the device, if any");
    d.Meaning("session_token", "the research session's token (the service keeps only a digest)");
    d.Meaning("auth_type", "the kind of sign-in the game named");
    d.Meaning("gp_version_id", "the parameterization version the game sent, if any");
    d.Meaning("created_at", "when the service made the row: the server's date and time");
    d.Meaning("updated_at", "when the service last changed the row: the server's date and time");
    d.Meaning("data_marker", "a mark the service may set on the session's data; 0 by default");
    DateTimeTypes(d);
}

void TrelisGameDatabase::SessionMetricTable::Fields(engine::FieldVisitor& v) {
    v.Field("id", id);
    v.Field("device_model", device_model);
    v.Field("operating_system", operating_system);
    v.Field("touch_support", touch_support);
    v.Field("resolution_width", resolution_width);
    v.Field("resolution_height", resolution_height);
    v.Field("dpi", dpi);
    v.Field("created_at", created_at);
    v.Field("updated_at", updated_at);
}

void TrelisGameDatabase::SessionMetricTable::Describe(TableDescription& d) {
    IdColumn(d, "session_metric");
    // All six device columns may be null, so a row can exist for a device that reported only some
    // of them. A new device column belongs in this list if it may be missing too.
    for (const char* column : {"device_model", "operating_system", "touch_support", "resolution_width",
                               "resolution_height", "dpi"})
        d.Column(column, NullableAttribute());
    d.Column("created_at", DefaultValueAttribute(kNow));
    d.Column("updated_at", DefaultValueAttribute(kNow), OnUpdateAttribute(kNow));
    d.Meaning("device_model", "the device's model");
    d.Meaning("operating_system", "the device's operating system");
    d.Meaning("touch_support", "the device has a touch screen");
    d.Meaning("resolution_width", "screen width in pixels");
    d.Meaning("resolution_height", "screen height in pixels");
    d.Meaning("dpi", "screen density in dots per inch");
    d.Meaning("created_at", "when the service made the row: the server's date and time");
    d.Meaning("updated_at", "when the service last changed the row: the server's date and time");
    DateTimeTypes(d);
}

// No column here points to a session, so an entry can be tied to one only through what its message
// or post_data contains.
void TrelisGameDatabase::ErrorLog::Fields(engine::FieldVisitor& v) {
    v.Field("id", id);
    v.Field("message", message);
    v.Field("post_data", post_data);
    v.Field("created_at", created_at);
    v.Field("updated_at", updated_at);
}

void TrelisGameDatabase::ErrorLog::Describe(TableDescription& d) {
    IdColumn(d, "error_log");
    d.Column("message", NullableAttribute());
    // The member's std::string says only that this is text; the SQL type is stated separately.
    d.Column("post_data", DatatypeAttribute("TEXT"), NullableAttribute());
    d.Column("created_at", DefaultValueAttribute(kNow));
    d.Column("updated_at", DefaultValueAttribute(kNow), OnUpdateAttribute(kNow));
    d.Meaning("message", "what went wrong");
    d.Meaning("post_data", "the request body that failed");
    d.Meaning("created_at", "when the service made the row: the server's date and time");
    d.Meaning("updated_at", "when the service last changed the row: the server's date and time");
    DateTimeTypes(d);
}

void TrelisGameDatabase::EventsTable::Fields(engine::FieldVisitor& v) {
    v.Field("id", id);
    v.Field("session_id", session_id);
    v.Field("package_id", package_id);
    v.Field("label", label);
    v.Field("value", value);
    v.Field("client_time", client_time);
    v.Field("game_time", game_time);
    v.Field("created_at", created_at);
    v.Field("updated_at", updated_at);
}

void TrelisGameDatabase::EventsTable::Describe(TableDescription& d) {
    IdColumn(d, "events");
    // Has no nullable mark, unlike package_id below: an event belongs to a session even when it
    // came in no package.
    d.Type("session_id", T::UInt32);
    d.Column("package_id", NullableAttribute(), DefaultValueAttribute("NULL")).Type("package_id", T::UInt32);
    // Without inner quotes this is the SQL keyword; "'NULL'" would store a four-letter word.
    d.Column("value", NullableAttribute(), DefaultValueAttribute("NULL"));
    // Milliseconds since 1970 need 64 bits: 1,700,000,000,000 falls in November 2023, while 32
    // unsigned bits end at 4,294,967,295, about 50 days after the start of 1970.
    d.Column("client_time", DatatypeAttribute("bigint(20)")).Type("client_time", T::UInt64);
    d.Column("game_time", DefaultValueAttribute("NULL"), NullableAttribute());
    d.Column("created_at", DefaultValueAttribute(kNow));
    d.Column("updated_at", OnUpdateAttribute(kNow), DefaultValueAttribute(kNow));
    d.Meaning("session_id", "the research session (sessions.id)");
    d.Meaning("package_id", "the packages row it came in, if any");
    d.Meaning("label", "the item's label");
    d.Meaning("value", "the item's value, if any");
    d.Meaning("client_time",
              "when the game made the item: milliseconds since 1970-01-01 UTC on the device's clock");
    d.Meaning("game_time", "seconds of play since the game started, pauses left out, if given");
    d.Meaning("created_at", "when the service made the row: the server's date and time");
    d.Meaning("updated_at", "when the service last changed the row: the server's date and time");
    DateTimeTypes(d);
}

void TrelisGameDatabase::PackagesTable::Fields(engine::FieldVisitor& v) {
    v.Field("id", id);
    v.Field("size", size);
    v.Field("session_id", session_id);
    v.Field("created_at", created_at);
    v.Field("updated_at", updated_at);
}

void TrelisGameDatabase::PackagesTable::Describe(TableDescription& d) {
    IdColumn(d, "packages");
    // Both members are unsigned, which the declaration has to state; neither is nullable, so a
    // package has its item count and session from the start.
    d.Type("size", T::UInt32).Type("session_id", T::UInt32);
    d.Column("created_at", DefaultValueAttribute(kNow));
    d.Column("updated_at", OnUpdateAttribute(kNow), DefaultValueAttribute(kNow));
    d.Meaning("size", "how many items the package carried");
    d.Meaning("session_id", "the research session (sessions.id)");
    d.Meaning("created_at", "when the service made the row: the server's date and time");
    d.Meaning("updated_at", "when the service last changed the row: the server's date and time");
    DateTimeTypes(d);
}

void TrelisGameDatabase::Tables(DatabaseSchema& schema) {
    // The order follows the class declarations, not the references between tables: events comes
    // before packages although its package_id names a packages row.
    schema.Add<SessionsTable>()
        .Add<SessionMetricTable>()
        .Add<ErrorLog>()
        .Add<EventsTable>()
        .Add<PackagesTable>();
}

}  // namespace Orv::Trelis
