#include "entity/game_entity_logic.h"

#include <fmt/format.h>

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

}  // namespace

GameEntityLogic::GameEntityLogic(std::string name)
    : rt::EntityLogic(std::move(name)),
      componentEventPool(rt::EventPoolMode::AllowNoHandler | rt::EventPoolMode::AllowMultiHandler) {}

// The root must not keep a logic that is gone, nor its components an owner.
void GameEntityLogic::OnDestroy() {
    RemoveAllComponents();
    rt::EntityLogic::OnDestroy();
}

void GameEntityLogic::AddComponent(std::shared_ptr<EntityComponentBase> component) {
    componentContentInit = true;
    if (!Available() || component == nullptr) return;
    const int id = component->ID();
    if (componentDic.contains(id)) {
        throw GameLogicException(
            fmt::format("An item with the same key has already been added. Key: {0}", id));
    }
    auto position = runningComponentLinkList.begin();
    while (position != runningComponentLinkList.end() && (*position)->Priority() <= component->Priority()) {
        ++position;
    }
    EntityComponentBase* raw = component.get();
    runningComponentLinkList.insert(position, std::move(component));
    componentDic.emplace(id, raw);
    raw->SetOwnerEntity(this);
    raw->OnComponentAttach();
    componentListChanged = true;
}

void GameEntityLogic::RemoveComponent(int componentID) {
    if (!Available()) return;
    auto it = componentDic.find(componentID);
    if (it == componentDic.end()) return;
    EntityComponentBase* component = it->second;
    component->OnComponentDetach();
    componentDic.erase(componentID);
}

EntityComponentBase* GameEntityLogic::GetComponent(int componentID) const {
    if (!componentContentInit) return nullptr;
    auto it = componentDic.find(componentID);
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
            runningComponentLinkList.clear();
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
                node = runningComponentLinkList.erase(node);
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
    const auto detached = [](const std::shared_ptr<EntityComponentBase>& component) {
        if (component->Available()) return false;
        component->SetOwnerEntity(nullptr);
        return true;
    };
    return std::erase_if(runningComponentLinkList, detached) > 0;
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
