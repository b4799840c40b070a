#pragma once

#include <concepts>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeinfo>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/scene_loader/component_field_reader.h"
#include "platform/scene_loader/scene_load_error.h"

namespace rt {

// Component classes that scene and prefab files may name, by the type name the files use. A class
// declares its fields once (`template <class V> void VisitFields(V& v) { v.Field("speed", speed); }`);
// a class without VisitFields has no fields. Registration happens before the first file is loaded;
// main thread only.
class ComponentTypeRegistry {
public:
    struct Entry {
        std::string name;
        const std::type_info* type;
        // Adds a new component of the class to `object`.
        Component* (*add)(GameObject& object);
        // Reads the file's fields into a component of the class.
        void (*readFields)(Component& component, ComponentFieldReader& reader);
        // Checks the file's fields on a scratch instance (the reader resolves no reference then).
        void (*checkFields)(ComponentFieldReader& reader);
    };

    // Registering the same class under the same name again does nothing; another class under a taken
    // name, or a class under a second name, throws std::logic_error.
    template <class T>
    requires std::derived_from<T, Component> && std::default_initializable<T>
    static void Register(std::string typeName) {
        Add(Entry{std::move(typeName), &typeid(T),
                  [](GameObject& object) -> Component* { return object.AddComponent<T>(); },
                  [](Component& component, ComponentFieldReader& reader) {
                      VisitFieldsOf(static_cast<T&>(component), reader);
                  },
                  [](ComponentFieldReader& reader) {
                      T scratch;
                      VisitFieldsOf(scratch, reader);
                  }});
    }

    // Null when no class is registered under the name / for the class.
    static const Entry* Find(std::string_view typeName);
    static const Entry* Find(const std::type_info& type);

private:
    // A value a component's setter rejects (a negative width, a bad axis) is a fault of the file, so it
    // is reported like every other one: naming the file, the object and the component.
    template <class T>
    static void VisitFieldsOf(T& component, ComponentFieldReader& reader) {
        if constexpr (requires { component.VisitFields(reader); }) {
            try {
                component.VisitFields(reader);
            } catch (const std::invalid_argument& e) {
                throw SceneLoadError(reader.label() + ": " + e.what());
            }
        }
    }

    static void Add(Entry entry);
};

}  // namespace rt
