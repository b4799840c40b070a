#pragma once

#include <typeinfo>
#include <vector>

#include "platform/engine/component.h"

namespace rt {

// Base of the framework's manager components (event manager, base settings, and the managers to
// come). A manager joins the framework's component registry when it awakes and leaves it when it is
// destroyed; subclasses that override Awake or OnDestroy call these first.
class FrameworkComponent : public Component {
protected:
    void Awake() override;
    void OnDestroy() override;
};

// The managers' places in FramePhase::AfterUpdate (the engine hook order), whatever order they were
// enabled in: entity logics and UI forms act on the state of this frame's updates before the events
// queued so far are dispatched and finished loads call back.
enum class ManagerUpdateOrder : int { EntityLogics = 1, UIForms, EventDispatch, LoadCallbacks };

// The framework's component registry, from which the application root resolves its manager handles.
// One manager per type; main thread only.
class FrameworkComponents {
public:
    // The registered manager of exactly type T, else the first registered one derived from T, else
    // null. Not for per-frame paths: callers resolve once and keep the handle.
    template <class T>
    static T* Get() {
        if (FrameworkComponent* exact = Find(typeid(T))) return static_cast<T*>(exact);
        for (FrameworkComponent* component : registered()) {
            if (auto* match = dynamic_cast<T*>(component)) return match;
        }
        return nullptr;
    }

private:
    friend class FrameworkComponent;

    static FrameworkComponent* Find(const std::type_info& type);
    // Throws std::logic_error when a manager of the same type is already registered.
    static void Register(FrameworkComponent* component);
    static void Unregister(FrameworkComponent* component);
    static std::vector<FrameworkComponent*>& registered();
};

}  // namespace rt
