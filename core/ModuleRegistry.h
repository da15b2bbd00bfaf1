#pragma once
// The types that the game's modules make known by name. A module registers its types when it
// starts (the app calls each module's registration; static libraries drop unreferenced
// self-registering objects, so registration is explicit):
//
//     ModuleRegistry::Register<Auth>("Orv.Authentication.Auth", "Authentication")
//         .Derives<Singleton<Auth>>()
//         .Operation("GetSessionToken", [] { return Auth::Instance().session.token; });
//
// Lookup is by type name and module name together, as "<name>, <module>". Registering the same
// name again replaces the entry; handles to the old one keep working with the old operations.
// Main thread only.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "core/ModuleType.h"

namespace Orv {

class ModuleRegistry {
public:
    class Builder {
    public:
        explicit Builder(std::shared_ptr<ModuleTypeEntry> entry) : entry_(std::move(entry)) {}

        // A named static operation; `function` is anything a std::function can be deduced from
        // (a function pointer, a lambda without auto parameters).
        template <class F>
        Builder& Operation(std::string name, F function) {
            std::function deduced(std::move(function));
            entry_->operations[std::move(name)] = std::move(deduced);
            return *this;
        }

        // Records a base class, for the type enumeration of LanguageUtils.
        template <class Base>
        Builder& Derives() {
            entry_->bases.emplace_back(typeid(Base));
            return *this;
        }

        ModuleType Type() const { return ModuleType(entry_); }

    private:
        std::shared_ptr<ModuleTypeEntry> entry_;
    };

    template <class T>
    static Builder Register(std::string name, std::string assemblyName) {
        return RegisterEntry(std::move(name), std::move(assemblyName), typeid(T));
    }

    static ModuleType Find(std::string_view name, std::string_view assemblyName);
    // Every registered type, in the order of the lookup key.
    static std::vector<ModuleType> All();
    static void Unregister(std::string_view name, std::string_view assemblyName);
    // Forgets every type (tests).
    static void Clear();

private:
    static Builder RegisterEntry(std::string name, std::string assemblyName, std::type_index type);
};

}  // namespace Orv
