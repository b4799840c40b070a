#include "entity/game_entity_logic.h"

#include <fmt/format.h>

#include <algorithm>
#include <iterator>
#include <utility>

#include "core/framework.h"
#include "core/game_logic_exception.h"

namespace Game {

namespace {

// Shared by every entity, so the loops allocate nothing.
void UpdateStep(EntityComponentBase& component, float elapseSeconds, float realElapseSeconds) {
    component.OnEntityUpdate(elapseSeconds, realElapseSeconds);
}
void LateUpdateStep(EntityComponentBase& component, float elapseSeconds, float realElapseSeconds) {
    if (component.NeedLateUpdate()) component.OnEntityLateUpdate(elapseSeconds, realElapseSeconds);
}
void FixedUpdateStep(EntityComponentBase& component, float elapseSeconds, float realElapseSeconds) {
    if (component.NeedFixedUpdate()) component.OnEntityFixedUpdate(elapseSeconds, realElapseSeconds);
}

// Room for the components an entity holds at once (the bus the most), made when it is built (at
// level load), so its first attaches in a race allocate nothing either.
constexpr std::size_t kReservedComponents = 16;

}  // namespace

GameEntityLogic::GameEntityLogic(std::string name)
    : rt::EntityLogic(std::move(name)),
      spareNodes(kReservedComponents),
      componentEventPool(rt::EventPoolMode::AllowNoHandler | rt::EventPoolMode::AllowMultiHandler) {
    componentDic.reserve(kReservedComponents);
}

// The root must not keep a logic that is gone, nor its components an owner.
void GameEntityLogic::OnDestroy() {
    RemoveAllComponents();
    rt::EntityLogic::OnDestroy();
}

void GameEntityLogic::AddComponent(std::shared_ptr<EntityComponentBase> component) {
    componentContentInit = true;
    if (!Available() || component == nullptr) return;
    const int id = component->ID();
    if (FindAttached(id) != componentDic.end()) {
        throw GameLogicException(
            fmt::format("An item with the same key has already been added. Key: {0}", id));
    }
    auto position = runningComponentLinkList.begin();
    while (position != runningComponentLinkList.end() && (*position)->Priority() <= component->Priority()) {
        ++position;
    }
    EntityComponentBase* raw = component.get();
    if (spareNodes.empty()) {
        runningComponentLinkList.insert(position, std::move(component));
    } else {
        spareNodes.front() = std::move(component);
        runningComponentLinkList.splice(position, spareNodes, spareNodes.begin());
    }
    componentDic.emplace_back(id, raw);
    raw->SetOwnerEntity(this);
    raw->OnComponentAttach();
    componentListChanged = true;
}

void GameEntityLogic::RemoveComponent(int componentID) {
    if (!Available()) return;
    auto it = FindAttached(componentID);
    if (it == componentDic.end()) return;
    EntityComponentBase* component = it->second;
    component->OnComponentDetach();
    // Looked up again: the detach step may have attached or detached others.
    if (auto again = FindAttached(componentID); again != componentDic.end()) componentDic.erase(again);
}

std::vector<std::pair<int, EntityComponentBase*>>::iterator GameEntityLogic::FindAttached(int componentID) {
    return std::find_if(componentDic.begin(), componentDic.end(),
                        [componentID](const auto& entry) { return entry.first == componentID; });
}

std::vector<std::pair<int, EntityComponentBase*>>::const_iterator GameEntityLogic::FindAttached(
    int componentID) const {
    return std::find_if(componentDic.begin(), componentDic.end(),
                        [componentID](const auto& entry) { return entry.first == componentID; });
}

GameEntityLogic::ComponentList::iterator GameEntityLogic::Unlink(ComponentList::iterator node) {
    const auto next = std::next(node);
    spareNodes.splice(spareNodes.end(), runningComponentLinkList, node);
    node->reset();  // after the unlink, as an erase would
    return next;
}

EntityComponentBase* GameEntityLogic::GetComponent(int componentID) const {
    if (!componentContentInit) return nullptr;
    auto it = FindAttached(componentID);
    return it != componentDic.end() && it->second->Available() ? it->second : nullptr;
}

void GameEntityLogic::RemoveAllComponents() {
    if (componentContentInit) {
        componentDic.clear();
        for (const auto& component : runningComponentLinkList) {
            if (!component->Available()) continue;
            component->OnComponentDetach();
            component->SetOwnerEntity(nullptr);
        }
        // Inside a loop the list cannot go at once: the walk drops the detached components as it
        // passes them and the rest when it ends, keeping any attached after this call.
        if (runningLoops > 0) {
            dropAfterLoop = true;
        } else {
            while (!runningComponentLinkList.empty()) Unlink(runningComponentLinkList.begin());
        }
        componentEventPool.Clear();
    }
    if (lateUpdateEnabled) {
        lateUpdateEnabled = false;
        Framework::RemoveLateUpdateEntity(this);
    }
    if (fixedUpdateEnabled) {
        fixedUpdateEnabled = false;
        Framework::RemoveFixedUpdateEntity(this);
    }
}

void GameEntityLogic::RemoveAllComponentsExcept(const std::unordered_set<int>& exceptComponentIds) {
    for (const auto& component : runningComponentLinkList) {
        if (component->Available() && !exceptComponentIds.contains(component->ID()))
            RemoveComponent(*component);
    }
}

void GameEntityLogic::SubscribeEntityInnerEvent(int eventId, const rt::EventHandler& handler) {
    componentEventPool.Subscribe(eventId, handler);
}

void GameEntityLogic::UnSubscribeEntityInnerEvent(int eventId, const rt::EventHandler& handler) {
    componentEventPool.Unsubscribe(eventId, handler);
}

void GameEntityLogic::FireComponentInnerEvent(void* sender, rt::GameEventArgs* e) {
    componentEventPool.FireNow(sender, e);
}

bool GameEntityLogic::RunComponents(Step step, float elapseSeconds, float realElapseSeconds) {
    bool dropped = false;
    {
        // A step that throws ends the walk; the count must still come down.
        struct LoopScope {
            int& loops;
            explicit LoopScope(int& l) : loops(l) { ++loops; }
            ~LoopScope() { --loops; }
        } scope(runningLoops);

        // Only the outermost walk unlinks: a nested one (a step that runs another pass of this
        // entity) would otherwise erase the node the outer walk stands on. std::list keeps the
        // current node valid across inserts and erases of others, so "the node after it at that
        // moment" is simply the next one.
        const bool outermost = runningLoops == 1;
        auto node = runningComponentLinkList.begin();
        while (node != runningComponentLinkList.end()) {
            EntityComponentBase& component = **node;
            if (component.Available()) {
                step(component, elapseSeconds, realElapseSeconds);
                ++node;
            } else if (!outermost) {
                ++node;
            } else {
                dropped = true;
                component.SetOwnerEntity(nullptr);
                node = Unlink(node);
            }
        }
    }
    // What a clear inside the walk detached behind the walk's position goes now, not at the next
    // pass: the list then holds exactly what was attached after the clear.
    if (runningLoops == 0 && dropAfterLoop) {
        dropAfterLoop = false;
        dropped |= DropDetachedComponents();
    }
    return dropped;
}

bool GameEntityLogic::DropDetachedComponents() {
    bool dropped = false;
    for (auto node = runningComponentLinkList.begin(); node != runningComponentLinkList.end();) {
        if ((*node)->Available()) {
            ++node;
            continue;
        }
        (*node)->SetOwnerEntity(nullptr);
        node = Unlink(node);
        dropped = true;
    }
    return dropped;
}

void GameEntityLogic::OnUpdate(float elapseSeconds, float realElapseSeconds) {
    if (componentContentInit && Available()) {
        componentListChanged |= RunComponents(&UpdateStep, elapseSeconds, realElapseSeconds);
        if (componentListChanged && Available()) UpdateRegistrations();
    }
    componentListChanged = false;
}

void GameEntityLogic::UpdateRegistrations() {
    bool needLate = false;
    bool needFixed = false;
    for (const auto& component : runningComponentLinkList) {
        if (!component->Available()) continue;
        needLate = needLate || component->NeedLateUpdate();
        needFixed = needFixed || component->NeedFixedUpdate();
        if (needLate && needFixed) break;
    }
    if (needLate != lateUpdateEnabled) {
        lateUpdateEnabled = needLate;
        needLate ? Framework::AddLateUpdateEntity(this) : Framework::RemoveLateUpdateEntity(this);
    }
    if (needFixed != fixedUpdateEnabled) {
        fixedUpdateEnabled = needFixed;
        needFixed ? Framework::AddFixedUpdateEntity(this) : Framework::RemoveFixedUpdateEntity(this);
    }
}

void GameEntityLogic::OnLateUpdate(float elapseSeconds, float realElapseSeconds) {
    if (!Available() || !componentContentInit) return;
    componentListChanged |= RunComponents(&LateUpdateStep, elapseSeconds, realElapseSeconds);
}

void GameEntityLogic::OnFixedUpdate(float elapseSeconds, float realElapseSeconds) {
    if (!Available() || !componentContentInit) return;
    componentListChanged |= RunComponents(&FixedUpdateStep, elapseSeconds, realElapseSeconds);
}

void GameEntityLogic::OnHide(bool isShutdown, void* userData) {
    if (isShutdown) {
        ReleaseAllNativeArray();
        return;
    }
    rt::EntityLogic::OnHide(isShutdown, userData);
    rt::Transform* original = OriginalTransform();
    if (CachedTransform() != nullptr && original != nullptr) CachedTransform()->SetParent(original);
    RemoveAllComponents();
    componentEventPool.Clear();
}

}  // namespace Game
