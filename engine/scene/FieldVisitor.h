#pragma once
// FieldVisitor: how components, settings assets and research rows describe their fields once.
//
//     void Sink::Fields(FieldVisitor& v) {
//         Station::Fields(v);                 // the base class first
//         v.Field("capacity", capacity);
//         v.Field("tap", tap);                // Ref<SceneObject> or Ref<SomeComponent>
//         v.Field("slots", slots);            // std::vector<Vector3>
//     }
//
// The order of the calls is the order of the fields everywhere (layout documents, copies, rows).
// Supported: bool, int, std::int64_t (other integers through it), float, double, std::string,
// Vector2, Vector3, Color, enumerations (by name when ENGINE_ENUM_NAMES describes them, else by
// number), Ref<T>, records (any type with `void Fields(FieldVisitor&)`), and std::vector of these.
#include <concepts>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/json/EnumNames.h"
#include "engine/scene/Math.h"
#include "engine/scene/Ref.h"
#include "engine/scene/TypeName.h"

namespace engine {

class Component;
class FieldVisitor;
class Object;
class SceneObject;

// Type-erased views the visitor works through.
class EnumAccess {
public:
    virtual ~EnumAccess() = default;
    virtual std::int64_t Get() const = 0;
    virtual void Set(std::int64_t value) = 0;
    virtual std::string_view TypeName() const = 0;
    // Names are known only for enumerations described with ENGINE_ENUM_NAMES.
    virtual bool HasNames() const = 0;
    virtual std::optional<std::string_view> NameOf(std::int64_t value) const = 0;
    virtual std::optional<std::int64_t> ValueOf(std::string_view name) const = 0;
    // "A, B, C" for messages.
    virtual std::string KnownNames() const = 0;
};

class RecordAccess {
public:
    virtual ~RecordAccess() = default;
    virtual void VisitFields(FieldVisitor& visitor) = 0;
};

class ListAccess {
public:
    virtual ~ListAccess() = default;
    virtual std::size_t Size() const = 0;
    virtual void Resize(std::size_t size) = 0;
    // Visits element `index` as a field with an empty name.
    virtual void VisitElement(FieldVisitor& visitor, std::size_t index) = 0;
};

class RefAccess {
public:
    virtual ~RefAccess() = default;
    // The object or component referred to now (nullptr when null or destroyed).
    virtual Object* Target() const = 0;
    // False (and nothing changes) when `target` is not of the referenced type.
    virtual bool SetTarget(Object* target) = 0;
    virtual void Clear() = 0;
    // Ref<SceneObject> rather than a component or interface.
    virtual bool RefersToObject() const = 0;
    // The first component of the referenced type on `object` (nullptr if none, or for objects).
    virtual Component* FindOn(SceneObject& object) const = 0;
    virtual std::string TargetTypeName() const = 0;
    // The same view, for references resolved later (layout documents resolve after building).
    virtual std::unique_ptr<RefAccess> Clone() const = 0;
};

namespace detail {

template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {};

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};

template <class T>
concept HasFields = requires(T& t, FieldVisitor& v) {
    t.Fields(v);
};

template <class T>
concept Primitive = std::is_same_v<T, bool> || std::is_same_v<T, int> || std::is_same_v<T, std::int64_t> ||
    std::is_same_v<T, float> || std::is_same_v<T, double> || std::is_same_v<T, std::string> ||
    std::is_same_v<T, Vector2> || std::is_same_v<T, Vector3> || std::is_same_v<T, Color>;

template <class E>
class EnumAccessFor final : public EnumAccess {
public:
    explicit EnumAccessFor(E& value) : value_(value) {}
    std::int64_t Get() const override { return static_cast<std::int64_t>(value_); }
    void Set(std::int64_t v) override { value_ = static_cast<E>(v); }
    std::string_view TypeName() const override {
        if constexpr (NamedEnum<E>)
            return EnumTypeName<E>();
        else
            return "enumeration";
    }
    bool HasNames() const override { return NamedEnum<E>; }
    std::optional<std::string_view> NameOf(std::int64_t v) const override {
        if constexpr (NamedEnum<E>)
            return TryEnumToName(static_cast<E>(v));
        else
            return std::nullopt;
    }
    std::optional<std::int64_t> ValueOf(std::string_view name) const override {
        if constexpr (NamedEnum<E>) {
            if (auto e = TryEnumFromName<E>(name)) return static_cast<std::int64_t>(*e);
        }
        return std::nullopt;
    }
    std::string KnownNames() const override {
        std::string out;
        if constexpr (NamedEnum<E>) {
            for (const auto& entry : EnumNames<E>()) {
                if (!out.empty()) out += ", ";
                out += entry.name;
            }
        }
        return out;
    }

private:
    E& value_;
};

template <class T>
class RecordAccessFor final : public RecordAccess {
public:
    explicit RecordAccessFor(T& value) : value_(value) {}
    void VisitFields(FieldVisitor& visitor) override { value_.Fields(visitor); }

private:
    T& value_;
};

template <class V>
class ListAccessFor final : public ListAccess {
public:
    explicit ListAccessFor(V& list) : list_(list) {}
    std::size_t Size() const override { return list_.size(); }
    void Resize(std::size_t size) override { list_.resize(size); }
    void VisitElement(FieldVisitor& visitor, std::size_t index) override;

private:
    V& list_;
};

Component* FirstComponentOn(SceneObject& object, bool (*matches)(Object*));

template <class T>
class RefAccessFor final : public RefAccess {
public:
    explicit RefAccessFor(Ref<T>& ref) : ref_(ref) {}
    Object* Target() const override {
        if (T* t = ref_.Get()) {
            if constexpr (std::is_base_of_v<Object, T>)
                return t;
            else
                return dynamic_cast<Object*>(t);
        }
        return nullptr;
    }
    bool SetTarget(Object* target) override {
        if (!target) {
            ref_.Reset();
            return true;
        }
        auto r = Ref<T>::FromObject(target);
        if (r.IsEmpty()) return false;
        ref_ = r;
        return true;
    }
    void Clear() override { ref_.Reset(); }
    bool RefersToObject() const override { return std::is_same_v<T, SceneObject>; }
    Component* FindOn(SceneObject& object) const override {
        if constexpr (std::is_same_v<T, SceneObject>)
            return nullptr;
        else
            return FirstComponentOn(object, [](Object* o) { return dynamic_cast<T*>(o) != nullptr; });
    }
    std::string TargetTypeName() const override { return ShortTypeName<T>(); }
    std::unique_ptr<RefAccess> Clone() const override { return std::make_unique<RefAccessFor>(ref_); }

private:
    Ref<T>& ref_;
};

}  // namespace detail

class FieldVisitor {
public:
    virtual ~FieldVisitor() = default;

    template <class T>
    void Field(std::string_view name, T& value) {
        if constexpr (detail::Primitive<T>) {
            Value(name, value);
        } else if constexpr (std::is_enum_v<T>) {
            detail::EnumAccessFor<T> access(value);
            Enum(name, access);
        } else if constexpr (detail::IsRef<T>::value) {
            detail::RefAccessFor<typename T::element_type> access(value);
            Reference(name, access);
        } else if constexpr (detail::IsVector<T>::value) {
            detail::ListAccessFor<T> access(value);
            List(name, access);
        } else if constexpr (detail::HasFields<T>) {
            detail::RecordAccessFor<T> access(value);
            Record(name, access);
        } else if constexpr (std::is_integral_v<T>) {
            std::int64_t wide = static_cast<std::int64_t>(value);
            Value(name, wide);
            value = static_cast<T>(wide);
        } else {
            static_assert(sizeof(T) == 0, "FieldVisitor: unsupported field type");
        }
    }

    virtual void Value(std::string_view name, bool& value) = 0;
    virtual void Value(std::string_view name, int& value) = 0;
    virtual void Value(std::string_view name, std::int64_t& value) = 0;
    virtual void Value(std::string_view name, float& value) = 0;
    virtual void Value(std::string_view name, double& value) = 0;
    virtual void Value(std::string_view name, std::string& value) = 0;
    virtual void Value(std::string_view name, Vector2& value) = 0;
    virtual void Value(std::string_view name, Vector3& value) = 0;
    virtual void Value(std::string_view name, Color& value) = 0;
    virtual void Enum(std::string_view name, EnumAccess& value) = 0;
    virtual void Record(std::string_view name, RecordAccess& value) = 0;
    virtual void List(std::string_view name, ListAccess& value) = 0;
    virtual void Reference(std::string_view name, RefAccess& value) = 0;
};

template <class V>
void detail::ListAccessFor<V>::VisitElement(FieldVisitor& visitor, std::size_t index) {
    if constexpr (std::is_same_v<typename V::value_type, bool>) {
        bool element = list_[index];  // std::vector<bool> hands out proxies
        visitor.Field(std::string_view{}, element);
        list_[index] = element;
    } else {
        visitor.Field(std::string_view{}, list_[index]);
    }
}

}  // namespace engine
