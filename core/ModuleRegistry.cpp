/*
 * Keeps the module types in one process-wide map and hands out handles that share ownership of the
 * entries. An entry enters the map before its builder is returned, so operations and bases added
 * through the builder also show in handles already given out. Removal drops only the map's share,
 * and a handle still held keeps its entry alive.
 */
#include "core/ModuleRegistry.h"

#include <map>

#include "core/Core.h"

namespace Orv {
namespace {

using Entries = std::map<std::string, std::shared_ptr<ModuleTypeEntry>, std::less<>>;

// Built on first use, so a registration never meets an unconstructed map.
Entries& Registry() {
    static Entries entries;
    return entries;
}

std::string Key(std::string_view name, std::string_view assemblyName) {
    return std::string(name) + ", " + std::string(assemblyName);
}

}  // namespace

namespace detail {
void ReportSignatureMismatch(const ModuleTypeEntry& entry, std::string_view operation) {
    Core::Always::LogError("Orv module operation " + std::string(operation) + " of " + entry.name +
                           " in assembly " + entry.assemblyName +
                           " was asked for with a different signature.");
}
}  // namespace detail

const std::vector<std::type_index>& ModuleType::Bases() const {
    // Static because the result is a reference, which must outlive this call.
    static const std::vector<std::type_index> none;
    return entry_ ? entry_->bases : none;
}

ModuleRegistry::Builder ModuleRegistry::RegisterEntry(std::string name, std::string assemblyName,
                                                      std::type_index type) {
    auto entry = std::make_shared<ModuleTypeEntry>();
    entry->name = std::move(name);
    entry->assemblyName = std::move(assemblyName);
    entry->type = type;
    // The key comes from the entry because the parameters have been moved from.
    Registry()[Key(entry->name, entry->assemblyName)] = entry;
    return Builder(entry);
}

ModuleType ModuleRegistry::Find(std::string_view name, std::string_view assemblyName) {
    auto& entries = Registry();
    auto it = entries.find(Key(name, assemblyName));
    if (it == entries.end()) return {};
    return ModuleType(it->second);
}

std::vector<ModuleType> ModuleRegistry::All() {
    std::vector<ModuleType> types;
    for (auto& [key, entry] : Registry()) types.emplace_back(entry);
    return types;
}

void ModuleRegistry::Unregister(std::string_view name, std::string_view assemblyName) {
    auto& entries = Registry();
    // An unknown name is left as a no-op.
    if (auto it = entries.find(Key(name, assemblyName)); it != entries.end()) entries.erase(it);
}

void ModuleRegistry::Clear() {
    Registry().clear();
}

}  // namespace Orv
