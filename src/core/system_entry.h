#pragma once

#include <list>
#include <memory>
#include <unordered_map>

#include "core/spine_order.h"
#include "platform/engine/component.h"
#include "platform/engine/object.h"

namespace Game {

class SystemBase;

// The single registry of game systems: one component on the launch scene's spine object. Owns
// every system (shared between the map and the update list, so a removed system stays alive until
// the walk unlinks it) and updates them once per frame in ascending priority, registration order
// among equals.
//
// Runs in the frame's update phase, right after the application root. Shutdown (disable or
// destroy) resets the time scale to 1; unless the application is quitting, it also disables every
// system and empties the registry. On quit the systems are left to the process exit.
class SystemEntry : public rt::Component {
public:
    SystemEntry();
    ~SystemEntry() override;

    // If a system with this id is registered and available: its OnDisable runs and it leaves the
    // map at once. Otherwise nothing. The list node is unlinked by the next update walk.
    static void RemoveSystem(int systemID);
    static void RemoveSystem(const SystemBase* system);
    // True only if the id is registered and its system is available.
    static bool ContainSystem(int systemID);
    // The registered, available system with this id, or null (also when there is no registry).
    static SystemBase* GetSystem(int systemID);

    int ExecutionOrder() const override { return SpineOrder::kSystemEntry; }

protected:
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class SystemBase;
    friend void ResetCoreForTests();

    using SystemList = std::list<std::shared_ptr<SystemBase>>;

    static SystemEntry* Instance() { return instance.Get(); }
    // Registration, reached only through SystemBase::Create.
    static void AddSystem(std::shared_ptr<SystemBase> system);
    void Shutdown();

    static rt::WeakRef<SystemEntry> instance;

    std::unordered_map<int, std::shared_ptr<SystemBase>> systemDic;
    SystemList systemLinkedList;
    // Set during the update walk: a shutdown then leaves the (by then all unavailable) nodes for
    // the walk to unlink instead of freeing the node it stands on.
    bool walking = false;
    bool shutdownDuringWalk = false;
};

}  // namespace Game
