/*
 * Fills a pending item with its table name, JSON text, save option and the two clocks at the
 * moment of saving, and derives names from C++ types. The label and value constructor goes through
 * Fill, while from_json restores the members directly. The name helpers work on text alone and
 * touch no item.
 */
#include "research_client/PendingData.h"

#include <cstdlib>
#include <memory>

#include <cxxabi.h>

#include "core/Core.h"
#include "core/JsonMember.h"
#include "research_client/DataManager.h"

namespace Orv::DataCollection {

PendingData::PendingData(std::string label, std::string value, const SaveOptions& saveOptions) {
    LabelledEvent event{std::move(label), std::move(value)};
    Fill("string", engine::WriteJson(nlohmann::ordered_json(event)), saveOptions);
}

void PendingData::Fill(std::string tableName, std::string dataText, const SaveOptions& saveOptions) {
    table_name = std::move(tableName);
    data = std::move(dataText);
    // Logs the member, since dataText has already been moved from.
    Core::Advanced::Log(data);
    client_time = DataManager::GetUnixTimestampMillis();
    game_time = DataManager::CurrentUnPausedGameTime();
    overwrite_existing = saveOptions.overwriteExisting;
}

std::string PendingData::ToTableName(std::string_view fullTypeName) {
    // Keeps what follows the last '+': "A.B+C" gives "C", and a name without one stays whole.
    const auto plus = fullTypeName.rfind('+');
    return std::string(plus == std::string_view::npos ? fullTypeName : fullTypeName.substr(plus + 1));
}

std::string PendingData::QualifiedTypeName(const std::type_info& type) {
    int status = 0;
    // __cxa_demangle allocates its result with malloc, so it must be released with free, not
    // delete.
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    // If demangling fails, the raw type name is used.
    return status == 0 && demangled ? std::string(demangled.get()) : std::string(type.name());
}

std::string PendingData::DottedName(std::string qualified) {
    std::string dotted;
    dotted.reserve(qualified.size());
    for (std::size_t i = 0; i < qualified.size(); ++i) {
        // Only a pair of colons becomes a dot, so "a::b" gives "a.b"; the length check keeps a
        // final colon from reading past the end.
        if (qualified[i] == ':' && i + 1 < qualified.size() && qualified[i + 1] == ':') {
            dotted += '.';
            ++i;
        } else {
            dotted += qualified[i];
        }
    }
    return dotted;
}

void from_json(const nlohmann::json& j, PendingData::LabelledEvent& e) {
    ReadJsonMember(j, "label", e.label);
    ReadJsonMember(j, "value", e.value);
}

// Bypasses Fill, so a restored item keeps its stored times instead of being stamped anew.
void from_json(const nlohmann::json& j, PendingData& item) {
    ReadJsonMember(j, "table_name", item.table_name);
    ReadJsonMember(j, "data", item.data);
    ReadJsonMember(j, "client_time", item.client_time);
    ReadJsonMember(j, "game_time", item.game_time);
    ReadJsonMember(j, "overwrite_existing", item.overwrite_existing);
    ReadJsonMember(j, "insertId", item.insertId);
}

}  // namespace Orv::DataCollection
