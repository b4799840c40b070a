#pragma once

#include <concepts>
#include <cstdint>

namespace rt {

class Component;

// The hooks the engine calls on every active and enabled component whose class implements them.
// Each has a run list of its own, so a phase costs nothing for the many components that leave its
// hook empty.
enum class ComponentHook : std::uint8_t {
    FixedUpdate,
    Update,
    LateUpdate,
    ApplicationFocus,
    ApplicationQuit,
};

inline constexpr int kComponentHookCount = 5;

// A set of ComponentHook values, one bit each.
using ComponentHookSet = std::uint8_t;

constexpr ComponentHookSet HookBit(ComponentHook hook) {
    return static_cast<ComponentHookSet>(1u << static_cast<unsigned>(hook));
}

// Reads from a component class's declarations which hooks it overrides. A hook counts as
// implemented unless `&T::Hook` still names Component's own member: an override anywhere between
// Component and T, even a private one that cannot be named from here, means the hook runs.
class ComponentHooks {
public:
    template <class T>
    static constexpr ComponentHookSet Of() {
        ComponentHookSet set = 0;
        if constexpr (!requires {
                          { &T::FixedUpdate } -> std::same_as<void (Component::*)()>;
                      })
            set |= HookBit(ComponentHook::FixedUpdate);
        if constexpr (!requires {
                          { &T::Update } -> std::same_as<void (Component::*)()>;
                      })
            set |= HookBit(ComponentHook::Update);
        if constexpr (!requires {
                          { &T::LateUpdate } -> std::same_as<void (Component::*)()>;
                      })
            set |= HookBit(ComponentHook::LateUpdate);
        if constexpr (!requires {
                          { &T::OnApplicationFocus } -> std::same_as<void (Component::*)(bool)>;
                      })
            set |= HookBit(ComponentHook::ApplicationFocus);
        if constexpr (!requires {
                          { &T::OnApplicationQuit } -> std::same_as<void (Component::*)()>;
                      })
            set |= HookBit(ComponentHook::ApplicationQuit);
        return set;
    }
};

}  // namespace rt
