/*
 * Looks up a component's members in its JSON fields, turns path strings into objects and
 * components, and raises each failure as a SceneLoadError carrying the component's label. The
 * templates in the header drive it: Field fetches a member, Resolve passes it to Locate and, when
 * the path names a component type, on to FindComponent.
 */
#include "platform/scene_loader/component_field_reader.h"

#include <fmt/format.h>

#include "platform/scene_loader/component_type_registry.h"

namespace rt {

const nlohmann::json* ComponentFieldReader::Member(const char* name) const {
    auto it = fields_.find(name);
    return it == fields_.end() || it->is_null() ? nullptr : &*it;
}

void ComponentFieldReader::Fail(std::string_view field, std::string_view problem) const {
    throw SceneLoadError(fmt::format("{0}: field '{1}': {2}", label_, field, problem));
}

GameObject* ComponentFieldReader::Locate(const nlohmann::json& j, const std::string& field,
                                         std::string& componentType) const {
    if (!j.is_string()) Fail(field, fmt::format("expected a path string, found {0}", j.type_name()));
    // Tested after the string check, so a pass without a table still refuses a number or a null
    // list element.
    if (objects_ == nullptr) return nullptr;
    const std::string path = j.get<std::string>();
    // Splits at the first '#': "Body/Wheel_FL#WheelController" gives the object path
    // "Body/Wheel_FL" and the type "WheelController". Without a '#', npos makes substr take the
    // whole string.
    const size_t hash = path.find('#');
    const std::string objectPath = path.substr(0, hash);
    componentType = hash == std::string::npos ? std::string() : path.substr(hash + 1);
    auto it = objects_->find(objectPath);
    if (it == objects_->end()) Fail(field, fmt::format("no object at '{0}'", objectPath));
    return it->second;
}

Component* ComponentFieldReader::FindComponent(GameObject* object, std::string_view typeName,
                                               const std::string& field) const {
    for (const auto& component : object->components()) {
        // typeid needs the object itself, not the pointer, to give its runtime class. The match is
        // on that exact class, so a subclass registered under another name is passed over; of
        // several matches the first wins.
        const Component& candidate = *component;
        const ComponentTypeRegistry::Entry* entry = ComponentTypeRegistry::Find(typeid(candidate));
        if (entry != nullptr && entry->name == typeName) return component.get();
    }
    Fail(field, fmt::format("object '{0}' has no component {1}", object->name(), typeName));
}

}  // namespace rt
