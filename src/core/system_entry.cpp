#include "core/system_entry.h"

#include <fmt/format.h>

#include <algorithm>
#include <stdexcept>
#include <typeinfo>
#include <vector>

#include "core/framework.h"
#include "core/game_logic_exception.h"
#include "core/system_base.h"
#include "platform/engine/time.h"
#include "platform/engine/type_name.h"

namespace Game {

rt::WeakRef<SystemEntry> SystemEntry::instance;

SystemEntry::SystemEntry() {
    instance = this;
}

SystemEntry::~SystemEntry() = default;

void SystemEntry::AddSystem(std::shared_ptr<SystemBase> system) {
    SystemEntry* entry = Instance();
    if (entry == nullptr) {
        throw std::logic_error("SystemEntry: a system was created before the registry exists");
    }
    const int id = system->ID();
    if (ContainSystem(id)) {
        throw GameLogicException(fmt::format("重复添加System. type {0}", rt::ShortTypeName(typeid(*system))));
    }
    entry->systemDic.insert_or_assign(id, system);
    // Ordered at insertion so the walk never sorts: before the first strictly higher priority,
    // which keeps registration order among equals.
    const int priority = system->Priority();
    SystemList& list = entry->systemLinkedList;
    auto at = std::find_if(list.begin(), list.end(),
                           [priority](const auto& node) { return node->Priority() > priority; });
    SystemBase* raw = system.get();
    list.insert(at, std::move(system));
    raw->OnEnable();
}

void SystemEntry::RemoveSystem(int systemID) {
    if (!ContainSystem(systemID)) return;
    SystemEntry* entry = Instance();
    auto it = entry->systemDic.find(systemID);
    // The list keeps the system alive through its OnDisable and until the walk unlinks it.
    it->second->OnDisable();
    entry->systemDic.erase(systemID);
}

void SystemEntry::RemoveSystem(const SystemBase* system) {
    if (system != nullptr) RemoveSystem(system->ID());
}

bool SystemEntry::ContainSystem(int systemID) {
    SystemEntry* entry = Instance();
    if (entry == nullptr) return false;
    auto it = entry->systemDic.find(systemID);
    return it != entry->systemDic.end() && it->second->Available();
}

SystemBase* SystemEntry::GetSystem(int systemID) {
    if (!ContainSystem(systemID)) return nullptr;
    return Instance()->systemDic.find(systemID)->second.get();
}

namespace {

// Marks the walk in progress; when it ends (also by an error leaving a system's OnUpdate) and a
// shutdown happened meanwhile, unlinks the nodes the walk had already passed.
class WalkScope {
public:
    WalkScope(bool& walking, bool& shutdownDuringWalk, std::list<std::shared_ptr<SystemBase>>& list)
        : walking(walking), shutdownDuringWalk(shutdownDuringWalk), list(list) {
        walking = true;
    }
    WalkScope(const WalkScope&) = delete;
    WalkScope& operator=(const WalkScope&) = delete;
    ~WalkScope() {
        walking = false;
        if (shutdownDuringWalk) {
            shutdownDuringWalk = false;
            list.remove_if([](const auto& node) { return !node->Available(); });
        }
    }

private:
    bool& walking;
    bool& shutdownDuringWalk;
    std::list<std::shared_ptr<SystemBase>>& list;
};

}  // namespace

void SystemEntry::Update() {
    const float elapseSeconds = rt::Time::deltaTime();
    const float realElapseSeconds = rt::Time::unscaledDeltaTime();
    WalkScope scope(walking, shutdownDuringWalk, systemLinkedList);
    auto it = systemLinkedList.begin();
    while (it != systemLinkedList.end()) {
        SystemBase& system = **it;
        if (system.Available()) {
            // An error here ends the walk for this frame; the engine logs it.
            system.OnUpdate(elapseSeconds, realElapseSeconds);
            ++it;  // the node after it now: systems registered during the update run this walk
        } else {
            it = systemLinkedList.erase(it);
        }
    }
}

void SystemEntry::OnDisable() {
    Shutdown();
}

void SystemEntry::OnDestroy() {
    Shutdown();
}

void SystemEntry::Shutdown() {
    rt::Time::SetTimeScale(1);
    if (Framework::IsApplicationQuitting()) return;
    // Pointers stay valid: every system in the map is also held by the list, which only the walk
    // and this function shorten.
    std::vector<SystemBase*> systems;
    systems.reserve(systemDic.size());
    for (const auto& entry : systemDic) systems.push_back(entry.second.get());
    for (SystemBase* system : systems) {
        if (system->Available()) system->OnDisable();
    }
    systemDic.clear();
    if (walking) {
        shutdownDuringWalk = true;
    } else {
        systemLinkedList.clear();
    }
}

}  // namespace Game
