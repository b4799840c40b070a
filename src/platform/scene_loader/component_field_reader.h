#pragma once

#include <fmt/format.h>

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/type_name.h"
#include "platform/json/record_io.h"
#include "platform/scene_loader/object_ref.h"
#include "platform/scene_loader/scene_load_error.h"

namespace rt {

// The objects built from one file, by the path references use ("" is a prefab's root, "Body/Wheel_FL"
// a descendant; a scene's paths start with a root's name).
using ObjectPathTable = std::unordered_map<std::string, GameObject*>;

namespace detail {
template <class T>
struct IsObjectRef : std::false_type {};
template <class T>
struct IsObjectRef<ObjectRef<T>> : std::true_type {};
template <class T>
struct IsObjectRefList : std::false_type {};
template <class T>
struct IsObjectRefList<std::vector<ObjectRef<T>>> : std::true_type {};
}  // namespace detail

// The field visitor of one component's "fields" object. Plain fields read as in record files;
// ObjectRef fields (alone or in a list) are path strings resolved against the objects built from the
// same file. Without a table (checking a file as it loads) references are only checked to be strings.
// A missing or null member keeps the field's default (RequiredField refuses it). Every failure is a
// SceneLoadError whose message starts with `label` ("<file>: object '<path>' component <Type>").
class ComponentFieldReader {
public:
    ComponentFieldReader(const nlohmann::json& fields, std::string label, const ObjectPathTable* objects)
        : fields_(fields), label_(std::move(label)), objects_(objects) {}

    // "<file>: object '<path>' component <Type>", the start of every message about these fields.
    const std::string& label() const { return label_; }

    template <class T>
    void Field(const char* name, T& value) {
        if constexpr (detail::IsObjectRef<T>::value) {
            if (const nlohmann::json* j = Member(name)) value.Set(Resolve(value, *j, name));
        } else if constexpr (detail::IsObjectRefList<T>::value) {
            const nlohmann::json* j = Member(name);
            if (j == nullptr) return;
            if (!j->is_array())
                Fail(name, fmt::format("expected a list of paths, found {0}", j->type_name()));
            T items(j->size());
            for (size_t i = 0; i < j->size(); ++i) {
                items[i].Set(Resolve(items[i], (*j)[i], fmt::format("{0}[{1}]", name, i)));
            }
            value = std::move(items);
        } else {
            try {
                RecordReader(fields_, label_).Field(name, value);
            } catch (const RecordFormatError& e) {
                throw SceneLoadError(e.what());
            }
        }
    }

    // A count (a whole number) or a list whose length must lie in `range` (both ends included), so a
    // hostile file cannot make the component allocate or loop without bound.
    template <class T>
    void Field(const char* name, T& value, FieldRange range) {
        try {
            RecordReader(fields_, label_).Field(name, value, range);
        } catch (const RecordFormatError& e) {
            throw SceneLoadError(e.what());
        }
    }

    // A reference the component cannot work without: an absent or null member fails the file as a
    // path that names nothing does, instead of leaving the field null.
    template <class T>
    void RequiredField(const char* name, ObjectRef<T>& value) {
        if (Member(name) == nullptr) Fail(name, "missing; the component cannot work without it");
        Field(name, value);
    }

private:
    // The member, or null when it is absent or null.
    const nlohmann::json* Member(const char* name) const;
    [[noreturn]] void Fail(std::string_view field, std::string_view problem) const;
    // The object a path string names and the component type after '#' (empty for none); null object
    // while checking only.
    GameObject* Locate(const nlohmann::json& j, const std::string& field, std::string& componentType) const;
    Component* FindComponent(GameObject* object, std::string_view typeName, const std::string& field) const;

    template <class T>
    T* Resolve(const ObjectRef<T>& /*ref*/, const nlohmann::json& j, const std::string& field) const {
        std::string componentType;
        GameObject* object = Locate(j, field, componentType);
        if (object == nullptr) return nullptr;
        if constexpr (std::is_same_v<T, GameObject> || std::is_same_v<T, Transform>) {
            if (!componentType.empty()) Fail(field, "expected an object path, found a component path");
            if constexpr (std::is_same_v<T, GameObject>) {
                return object;
            } else {
                return object->transform();
            }
        } else {
            T* target = componentType.empty() ? object->GetComponent<T>()
                                              : dynamic_cast<T*>(FindComponent(object, componentType, field));
            if (target == nullptr) {
                Fail(field,
                     fmt::format("'{0}' is not a {1}", j.get<std::string>(), ShortTypeName(typeid(T))));
            }
            return target;
        }
    }

    const nlohmann::json& fields_;
    std::string label_;
    const ObjectPathTable* objects_;
};

}  // namespace rt
