/*
 * Keeps the process-wide tables that map a type name to its entry and a class to the same entry.
 * Add fills both together, and the two Find overloads read one each, the first for type names in
 * files and the second for live components.
 */
#include "platform/scene_loader/component_type_registry.h"

#include <fmt/format.h>

#include <map>
#include <stdexcept>
#include <typeindex>
#include <unordered_map>

#include "platform/engine/type_name.h"

namespace rt {

namespace {

struct Tables {
    std::map<std::string, ComponentTypeRegistry::Entry, std::less<>> byName;  // nodes never move
    std::unordered_map<std::type_index, const ComponentTypeRegistry::Entry*> byType;
};

Tables& tables() {
    // Built on the first call, so registration does not depend on the order in which other globals
    // are initialised.
    static Tables instance;
    return instance;
}

}  // namespace

void ComponentTypeRegistry::Add(Entry entry) {
    Tables& t = tables();
    if (auto it = t.byName.find(entry.name); it != t.byName.end()) {
        // Compares the type_info objects by value, since one class may have several at different
        // addresses. Both conflict checks come before the first insertion, so a refused entry
        // leaves the two tables as they were.
        if (*it->second.type == *entry.type) return;
        throw std::logic_error(fmt::format("component type name '{0}' is already taken by {1}", entry.name,
                                           TypeName(*it->second.type)));
    }
    if (auto it = t.byType.find(*entry.type); it != t.byType.end()) {
        throw std::logic_error(
            fmt::format("{0} is already registered as '{1}'", TypeName(*entry.type), it->second->name));
    }
    std::string name = entry.name;
    const Entry& stored = t.byName.emplace(name, std::move(entry)).first->second;
    // Points at the entry inside byName rather than at the parameter, which dies with this call.
    // Nothing erases entries, so the pointers Find hands out stay good while the tables exist.
    t.byType.emplace(*stored.type, &stored);
}

const ComponentTypeRegistry::Entry* ComponentTypeRegistry::Find(std::string_view typeName) {
    const Tables& t = tables();
    auto it = t.byName.find(typeName);
    return it == t.byName.end() ? nullptr : &it->second;
}

const ComponentTypeRegistry::Entry* ComponentTypeRegistry::Find(const std::type_info& type) {
    const Tables& t = tables();
    auto it = t.byType.find(type);
    return it == t.byType.end() ? nullptr : it->second;
}

}  // namespace rt
