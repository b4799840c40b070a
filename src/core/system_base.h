#pragma once

#include <memory>
#include <utility>

namespace Game {

// Base of the game's long-lived services. A system is a plain object owned by the registry
// (SystemEntry) from the moment it exists: the only way to make one is SystemBase::Create<T>(),
// which constructs it, registers it and enables it, so no system ever exists unregistered.
//
// Lifecycle: Create → OnEnable (once; available) → OnUpdate every frame while registered →
// OnDisable (once, at removal or registry shutdown; unavailable) → released when the registry
// drops its last hold on it. A removed system is never enabled again.
class SystemBase {
protected:
    // Proof that construction goes through Create(). Concrete systems take one as their first
    // constructor argument and hand it to their base.
    class CreateKey {
        CreateKey() = default;
        friend class SystemBase;
    };

public:
    explicit SystemBase(CreateKey key);
    SystemBase(const SystemBase&) = delete;
    SystemBase& operator=(const SystemBase&) = delete;
    virtual ~SystemBase() = default;

    // Constructs T (its own initial values first, then the base's), registers it and calls its
    // OnEnable. Returns the registered system, owned by the registry. A failed registration
    // ("重复添加System. type ...") throws, leaves the registry unchanged and never enables the new
    // system, which is then released.
    template <class T, class... Args>
    static T* Create(Args&&... args) {
        auto system = std::make_shared<T>(CreateKey{}, std::forward<Args>(args)...);
        T* raw = system.get();
        Register(std::move(system));
        return raw;
    }

    // The class id of the concrete system class.
    virtual int ID() const = 0;
    // Lower values are updated earlier; fixed at construction.
    virtual int Priority() const { return priority; }
    // True from construction until the system is disabled.
    bool Available() const { return available; }

    // Once per frame while registered, with the frame delta scaled by the time scale and the
    // unscaled frame delta (seconds).
    virtual void OnUpdate(float /*elapseSeconds*/, float /*realElapseSeconds*/) {}
    // Once, at registration. Overrides call the base first.
    virtual void OnEnable();
    // Once, at removal or registry shutdown. Overrides call the base first.
    virtual void OnDisable();

    // Removes this system from the registry (its OnDisable runs at once).
    void RemoveSelf();

private:
    static void Register(std::shared_ptr<SystemBase> system);

    int priority;
    bool available;
};

}  // namespace Game
