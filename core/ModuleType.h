#pragma once
// A type that a module registered under its qualified name, with the named static operations it
// offers to modules that must not depend on it at build time. An empty ModuleType stands for a
// missing type: every question on it answers "missing".
//
//     auto auth = Core::GetModule("Orv.Authentication.Auth", "Authentication", false);
//     std::string token = auth.Invoke<std::string()>("GetSessionToken").value_or("");
//
// Invoke names the operation's signature; a missing type, a missing operation or a different
// signature all answer nullopt (false for void operations). A different signature is a bug
// between two modules, so it is also written to the log whatever the level.
#include <any>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

namespace Orv {

struct ModuleTypeEntry {
    std::string name;
    std::string assemblyName;
    std::type_index type = typeid(void);
    std::vector<std::type_index> bases;
    std::map<std::string, std::any, std::less<>> operations;
};

namespace detail {
void ReportSignatureMismatch(const ModuleTypeEntry& entry, std::string_view operation);
}  // namespace detail

class ModuleType {
public:
    ModuleType() = default;
    explicit ModuleType(std::shared_ptr<const ModuleTypeEntry> entry) : entry_(std::move(entry)) {}

    explicit operator bool() const { return static_cast<bool>(entry_); }
    bool operator==(const ModuleType& other) const { return entry_ == other.entry_; }

    // Empty for a missing type.
    std::string Name() const { return entry_ ? entry_->name : std::string(); }
    std::string AssemblyName() const { return entry_ ? entry_->assemblyName : std::string(); }
    std::type_index Type() const { return entry_ ? entry_->type : std::type_index(typeid(void)); }
    const std::vector<std::type_index>& Bases() const;

    bool HasOperation(std::string_view operation) const {
        return entry_ && entry_->operations.find(operation) != entry_->operations.end();
    }

    template <class Signature, class... Args>
    auto Invoke(std::string_view operation, Args&&... args) const {
        using Function = std::function<Signature>;
        using Result = typename Function::result_type;
        const Function* function = Find<Function>(operation);
        if constexpr (std::is_void_v<Result>) {
            if (!function) return false;
            (*function)(std::forward<Args>(args)...);
            return true;
        } else {
            if (!function) return std::optional<Result>();
            return std::optional<Result>((*function)(std::forward<Args>(args)...));
        }
    }

private:
    template <class Function>
    const Function* Find(std::string_view operation) const {
        if (!entry_) return nullptr;
        auto it = entry_->operations.find(operation);
        if (it == entry_->operations.end()) return nullptr;
        const auto* function = std::any_cast<Function>(&it->second);
        if (!function) detail::ReportSignatureMismatch(*entry_, operation);
        return function;
    }

    std::shared_ptr<const ModuleTypeEntry> entry_;
};

}  // namespace Orv
