/*
 * Answers which registered types descend from a given one: it copies the registry's handles,
 * indexes the recorded bases by type and walks up from each candidate. Only bases recorded at
 * registration count, so inheritance that no module declared stays unseen.
 */
#include "core/LanguageUtils.h"

#include <map>
#include <set>

#include "core/ModuleRegistry.h"

namespace Orv {

void LanguageUtils::DoOnAllTypes(const std::function<void(const ModuleType&)>& action) {
    for (const auto& type : ModuleRegistry::All()) action(type);
}

std::vector<ModuleType> LanguageUtils::GetAllSubclassesOf(std::type_index parentType) {
    std::vector<ModuleType> types;
    DoOnAllTypes([&](const ModuleType& type) { types.push_back(type); });

    std::multimap<std::type_index, std::type_index> basesOf;
    for (const auto& type : types)
        for (const auto& base : type.Bases()) basesOf.emplace(type.Type(), base);

    auto derivesFrom = [&](std::type_index type) {
        // Walk up the recorded bases; the visited set guards against a registration cycle.
        std::set<std::type_index> visited;
        std::vector<std::type_index> open{type};
        while (!open.empty()) {
            auto current = open.back();
            open.pop_back();
            if (!visited.insert(current).second) continue;
            auto [first, last] = basesOf.equal_range(current);
            for (auto it = first; it != last; ++it) {
                // Bases are compared before they are queued, so the parent need not be registered
                // itself: with C from B and B from A recorded, asking for A succeeds at B's base.
                if (it->second == parentType) return true;
                open.push_back(it->second);
            }
        }
        return false;
    };

    std::vector<ModuleType> subclasses;
    // In a registration cycle the parent would reach itself, hence the explicit exclusion.
    for (const auto& type : types)
        if (type.Type() != parentType && derivesFrom(type.Type())) subclasses.push_back(type);
    return subclasses;
}

}  // namespace Orv
