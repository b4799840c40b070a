#pragma once

#include <functional>
#include <typeindex>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"

namespace Game {

// Copies of a live template object (the icons of a burst, the items of a scroll list): its name, tag,
// layer, active flag, local pose, components and children. Components copy through a copier per
// class; the toolkit's rectangles, images and labels and this folder's graphics have theirs, and a
// screen registers one for each component class of its own templates (a list item). A component class
// without a copier fails the copy (std::logic_error naming the object and the class) rather than
// leaving a half-made copy that looks whole.
class TemplateCopy {
public:
    // Adds to `to` a copy of `from`'s settings (the class's own fields; references keep pointing at
    // the template's targets).
    template <class T>
    using Copier = std::function<void(const T& from, T& to)>;

    template <class T>
    static void Register(Copier<T> copier) {
        Add(typeid(T), [copier = std::move(copier)](const rt::Component& from, rt::GameObject& object) {
            copier(static_cast<const T&>(from), *object.AddComponent<T>());
        });
    }

    // A copy of `original` under `parent` (with its local pose), built inactive and then set active as
    // the template is, so its components wake with their settings in place.
    static rt::GameObject* Copy(const rt::GameObject& original, rt::Transform* parent);

private:
    using AnyCopier = std::function<void(const rt::Component&, rt::GameObject&)>;
    static void Add(std::type_index type, AnyCopier copier);
    static void CopyInto(const rt::GameObject& original, rt::GameObject& copy);
};

}  // namespace Game
