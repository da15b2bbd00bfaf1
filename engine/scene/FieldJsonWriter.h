#pragma once
// Writes described fields as JSON (member order = declaration order). Floats are written in their
// shortest exact form (0.1f is "0.1"); colours as hexadecimal text when 8-bit exact; enumerations
// by name when named; references through `refs` (by default the object path, "Root/Child" or
// "Root/Child:Type", and null for none).
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/scene/FieldVisitor.h"

namespace engine {

class FieldJsonWriter : public FieldVisitor {
public:
    using RefWriter = std::function<nlohmann::ordered_json(const RefAccess&)>;

    explicit FieldJsonWriter(RefWriter refs = {});

    // The fields of anything with `void Fields(FieldVisitor&)` (a record, a component).
    template <class T>
    static nlohmann::ordered_json Write(T& described, RefWriter refs = {}) {
        FieldJsonWriter writer(std::move(refs));
        described.Fields(writer);
        return std::move(writer.result_);
    }
    template <class T>
    static nlohmann::ordered_json Write(const T& described, RefWriter refs = {}) {
        return Write(const_cast<T&>(described), std::move(refs));  // writing reads only
    }

    nlohmann::ordered_json& result() { return result_; }

    // The written form of one float (shortest text that reads back to the same float).
    static double FloatToJson(float value);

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

private:
    nlohmann::ordered_json& Put(std::string_view name, nlohmann::ordered_json value);

    RefWriter refs_;
    nlohmann::ordered_json result_ = nlohmann::ordered_json::object();
    std::vector<nlohmann::ordered_json*> stack_;
};

}  // namespace engine
