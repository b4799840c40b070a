#pragma once

#include <unordered_set>
#include <vector>

#include "core/spine_order.h"
#include "platform/engine/component.h"
#include "platform/engine/engine_loop.h"
#include "platform/engine/object.h"
#include "platform/framework/base_component.h"
#include "platform/framework/event_manager.h"
#include "platform/framework/procedure_manager.h"
#include "platform/framework/resource_manager.h"
#include "platform/framework/scene_manager.h"
#include "platform/framework/ui_manager.h"

namespace Game {

class CustomEntityComponent;
class GameEntityLogic;

// The application root: one component on the launch scene's spine object, alive for the whole run.
//  - Gives the game class-wide handles to the application framework's managers, resolved once at
//    Start.
//  - Records whether the application is quitting and whether the root exists (the registry and
//    Log consult these).
//  - Runs two passes over the entity logics registered with it: the late pass every frame after
//    all LateUpdates (engine phase AfterLateUpdate) and the fixed pass every physics step after all
//    FixedUpdates (AfterFixedUpdate). Entities join only while a component of theirs asks, so an
//    entity without late or fixed work costs nothing here.
class Framework : public rt::Component {
public:
    Framework();
    ~Framework() override;

    // The framework's managers, resolved once when the root starts; null before that and once a
    // manager is destroyed. Keep them no longer than the call that asked.
    static rt::BaseComponent* BaseComponent() { return baseComponent.Get(); }
    static rt::SceneManager* SceneComponent() { return sceneComponent.Get(); }
    static rt::ResourceManager* ResourceComponent() { return resourceComponent.Get(); }
    static rt::EventManager* EventComponent() { return eventComponent.Get(); }
    static CustomEntityComponent* EntityComponent();
    static rt::UIManager* UiComponent() { return uiComponent.Get(); }
    static rt::ProcedureManager* ProcedureComponent() { return procedureComponent.Get(); }

    // Set once when the application quits; never cleared.
    static bool IsApplicationQuitting() { return isApplicationQuitting; }
    // True while the root exists and has not been destroyed.
    static bool FrameworkActiviting() { return instance.Get() != nullptr; }

    // Membership of the root's late and fixed lists. A null entity logic does nothing; adding a
    // member or removing a non-member throws GameLogicException and leaves the list unchanged.
    // Without a root, nothing happens. Called only by GameEntityLogic, never from inside a pass.
    static void AddLateUpdateEntity(GameEntityLogic* entityLogic);
    static void RemoveLateUpdateEntity(GameEntityLogic* entityLogic);
    static void AddFixedUpdateEntity(GameEntityLogic* entityLogic);
    static void RemoveFixedUpdateEntity(GameEntityLogic* entityLogic);

    int ExecutionOrder() const override { return SpineOrder::kFramework; }

protected:
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
    void OnApplicationQuit() override;

private:
    friend void ResetCoreForTests();

    // Walks a snapshot of `entities`, calling `pass` with times read once for the whole pass.
    void RunPass(const std::unordered_set<GameEntityLogic*>& entities, float elapseSeconds,
                 float realElapseSeconds, void (GameEntityLogic::*pass)(float, float));
    void LatePass();
    void FixedPass();
    // Membership of a pass: false when already in it / not in it. The set's nodes are kept and
    // reused, so entities joining and leaving a pass allocate nothing once warm.
    bool Join(std::unordered_set<GameEntityLogic*>& pass, GameEntityLogic* entityLogic);
    bool Leave(std::unordered_set<GameEntityLogic*>& pass, GameEntityLogic* entityLogic);

    static rt::WeakRef<Framework> instance;
    static rt::WeakRef<rt::BaseComponent> baseComponent;
    static rt::WeakRef<rt::SceneManager> sceneComponent;
    static rt::WeakRef<rt::ResourceManager> resourceComponent;
    static rt::WeakRef<rt::EventManager> eventComponent;
    static rt::WeakRef<CustomEntityComponent> entityComponent;
    static rt::WeakRef<rt::UIManager> uiComponent;
    static rt::WeakRef<rt::ProcedureManager> procedureComponent;
    static bool isApplicationQuitting;

    std::unordered_set<GameEntityLogic*> lateUpdateEntities;
    std::unordered_set<GameEntityLogic*> fixedUpdateEntities;
    std::vector<std::unordered_set<GameEntityLogic*>::node_type> spareEntityNodes;
    std::vector<GameEntityLogic*> passSnapshot;  // reused by both passes, which never nest
    rt::Engine::HookId lateHook = 0;
    rt::Engine::HookId fixedHook = 0;
};

}  // namespace Game
