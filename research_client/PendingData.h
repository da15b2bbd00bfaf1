#pragma once
// One item of the buffered save, made at the moment of the save call: the object's class name,
// its JSON text and the client and game time of that moment.
//
// The class name (ToTableName) is the type's full name as the platform writes it ("Orv.Game.Score"
// for a class in a namespace, "Orv.Game.Outer+Inner" for a nested class) cut after the last "+".
// C++ cannot tell a namespace from an enclosing class, so a nested class names its enclosing class:
//
//     struct Outer { struct Inner : Writable { using DeclaringType = Outer; ... }; };
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/json/Json.h"
#include "engine/scene/FieldJsonWriter.h"
#include "engine/scene/TypeName.h"
#include "research_client/SaveOptions.h"

namespace Orv::DataCollection {

class PendingData {
public:
    class LabelledEvent {
    public:
        std::string label;
        std::string value;
    };

    std::string table_name;
    std::string data;
    std::int64_t client_time = 0;
    float game_time = 0.0f;
    bool overwrite_existing = false;
    int insertId = -1;

    PendingData() = default;

    template <class T>
    PendingData(const T& obj, const SaveOptions& saveOptions) {
        Fill(ToTableName(FullTypeName<T>()), JsonText(obj), saveOptions);
    }

    PendingData(std::string label, std::string value, const SaveOptions& saveOptions);

    static std::string ToTableName(std::string_view fullTypeName);

    // "Orv::Game::Score" → "Orv.Game.Score"; a nested class (see above) → "<declaring>+<name>".
    template <class T>
    static std::string FullTypeName() {
        if constexpr (requires { typename T::DeclaringType; })
            return FullTypeName<typename T::DeclaringType>() + "+" + engine::ShortTypeName<T>();
        else
            return DottedName(QualifiedTypeName(typeid(T)));
    }

    // The object's members as JSON text: its field description if it has one, else its to_json.
    template <class T>
    static std::string JsonText(const T& obj) {
        if constexpr (requires(T & t, engine::FieldVisitor & v) { t.Fields(v); })
            return engine::WriteJson(engine::FieldJsonWriter::Write(obj));
        else
            return engine::WriteJson(nlohmann::ordered_json(obj));
    }

private:
    void Fill(std::string tableName, std::string dataText, const SaveOptions& saveOptions);
    static std::string QualifiedTypeName(const std::type_info& type);
    static std::string DottedName(std::string qualified);
};

// Written in member order (ordered_json keeps it; plain json sorts by name).
template <class BasicJson>
void to_json(BasicJson& j, const PendingData::LabelledEvent& e) {
    j = BasicJson{{"label", e.label}, {"value", e.value}};
}

template <class BasicJson>
void to_json(BasicJson& j, const PendingData& item) {
    j = BasicJson{{"table_name", item.table_name},
                  {"data", item.data},
                  {"client_time", item.client_time},
                  {"game_time", engine::FieldJsonWriter::FloatToJson(item.game_time)},
                  {"overwrite_existing", item.overwrite_existing},
                  {"insertId", item.insertId}};
}

void from_json(const nlohmann::json& j, PendingData::LabelledEvent& event);
void from_json(const nlohmann::json& j, PendingData& item);

}  // namespace Orv::DataCollection
