#pragma once
// Reads described fields from a JSON object. Members that are absent keep their current value;
// an unknown member, a value of the wrong type, an unknown enumeration name or an unresolvable
// reference is a LayoutError naming the document and the field path ("slots[2].x").
//
// References: by default a path text resolved at once in the loaded scenes ("Kitchen/Sink",
// "Kitchen/Sink:Sink"); `refs` replaces that (layout documents resolve after building).
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/scene/FieldVisitor.h"

namespace engine {

class FieldJsonReader : public FieldVisitor {
public:
    // `fieldPath` is where the reference sits, for messages.
    using RefReader = std::function<void(const nlohmann::ordered_json& value, RefAccess& target,
                                         const std::string& fieldPath)>;

    FieldJsonReader(const nlohmann::ordered_json& object, std::string document, RefReader refs = {});

    template <class T>
    static void Read(const nlohmann::ordered_json& object, T& described, std::string document,
                     RefReader refs = {}) {
        FieldJsonReader reader(object, std::move(document), std::move(refs));
        described.Fields(reader);
        reader.Finish();
    }

    // Checks that every member of the top object was a described field.
    void Finish();

    void Value(std::string_view name, bool& value) override;
    void Value(std::string_view name, int& value) override;
    void Value(std::string_view name, std::int64_t& value) override;
    void Value(std::string_view name, float& value) override;
    void Value(std::string_view name, double& value) override;
    void Value(std::string_view name, std::string& value) override;
    void Value(std::string_view name, Vector2& value) override;
    void Value(std::string_view name, Vector3& value) override;
    void Value(std::string_view name, Color& value) override;
    void Enum(std::string_view name, EnumAccess& value) override;
    void Record(std::string_view name, RecordAccess& value) override;
    void List(std::string_view name, ListAccess& value) override;
    void Reference(std::string_view name, RefAccess& value) override;

    [[noreturn]] void Fail(std::string_view name, const std::string& detail) const;

private:
    struct Frame {
        const nlohmann::ordered_json* node;
        std::string path;
        std::size_t nextIndex = 0;
        std::vector<std::string> seen;
    };

    // The value for `name` in the current frame, or nullptr when absent.
    const nlohmann::ordered_json* Take(std::string_view name);
    std::string PathOf(std::string_view name) const;
    void CheckUnknown(const Frame& frame) const;
    std::vector<float> Numbers(std::string_view name, const nlohmann::ordered_json& value, std::size_t min,
                               std::size_t max, const char* what) const;

    std::string document_;
    RefReader refs_;
    std::vector<Frame> frames_;
};

// "string \"three\"", "array", "null": what a JSON value is, for messages.
std::string DescribeJson(const nlohmann::ordered_json& value);

}  // namespace engine
