/*
 * Holds the application root's shared manager handles and drives the late and fixed passes over
 * registered entity logics. Start fills the handles, while OnEnable installs two engine hooks that
 * call LatePass and FixedPass until OnDisable removes them. Entities enter and leave through the
 * static Add and Remove functions, which find the root through `instance` and delegate to Join and
 * Leave. Both sets share one store of spare nodes, and both passes share one snapshot buffer.
 */
#include "core/framework.h"

#include <fmt/format.h>

#include "core/game_logic_exception.h"
#include "entity/custom_entity_component.h"
#include "entity/game_entity_logic.h"
#include "platform/engine/time.h"

namespace Game {

// Weak references, so these statics own nothing and read as null once their object is destroyed.
rt::WeakRef<Framework> Framework::instance;
rt::WeakRef<rt::BaseComponent> Framework::baseComponent;
rt::WeakRef<rt::SceneManager> Framework::sceneComponent;
rt::WeakRef<rt::ResourceManager> Framework::resourceComponent;
rt::WeakRef<rt::EventManager> Framework::eventComponent;
rt::WeakRef<CustomEntityComponent> Framework::entityComponent;
rt::WeakRef<rt::UIManager> Framework::uiComponent;
rt::WeakRef<rt::ProcedureManager> Framework::procedureComponent;
bool Framework::isApplicationQuitting = false;

CustomEntityComponent* Framework::EntityComponent() { return entityComponent.Get(); }

Framework::Framework() {
    // Set at construction, so FrameworkActiviting answers true before OnEnable or Start has run.
    instance = this;
    // Starting capacity for both vectors, not a limit: a 65th entry makes them grow.
    passSnapshot.reserve(64);
    spareEntityNodes.reserve(64);
}

Framework::~Framework() = default;

bool Framework::Join(std::unordered_set<GameEntityLogic*>& pass, GameEntityLogic* entityLogic) {
    // Tested before a spare node is taken, so a duplicate leaves both the set and the spares
    // untouched.
    if (pass.contains(entityLogic)) return false;
    if (spareEntityNodes.empty()) return pass.insert(entityLogic).second;
    auto node = std::move(spareEntityNodes.back());
    spareEntityNodes.pop_back();
    // A key cannot be changed while its node sits in a set. Outside it can, and inserting the node
    // below files it under the new pointer's hash.
    node.value() = entityLogic;
    pass.insert(std::move(node));
    return true;
}

bool Framework::Leave(std::unordered_set<GameEntityLogic*>& pass, GameEntityLogic* entityLogic) {
    const auto it = pass.find(entityLogic);
    if (it == pass.end()) return false;
    // extract unlinks the node without freeing it, so the next Join on either set can reuse it.
    // With peaks of 3 late and 2 fixed members, at most 5 nodes are ever needed.
    spareEntityNodes.push_back(pass.extract(it));
    return true;
}

void Framework::AddLateUpdateEntity(GameEntityLogic* entityLogic) {
    Framework* root = instance.Get();
    if (entityLogic == nullptr || root == nullptr) return;
    if (!root->Join(root->lateUpdateEntities, entityLogic)) {
        throw GameLogicException(fmt::format("重复添加entity{0} 到late update列表", entityLogic->Name()));
    }
}

void Framework::RemoveLateUpdateEntity(GameEntityLogic* entityLogic) {
    Framework* root = instance.Get();
    // With the root gone this returns quietly, so an entity that shuts down after it does not get
    // the exception below.
    if (entityLogic == nullptr || root == nullptr) return;
    if (!root->Leave(root->lateUpdateEntities, entityLogic)) {
        throw GameLogicException(fmt::format("移除不在late update列表中的entity{0}", entityLogic->Name()));
    }
}

void Framework::AddFixedUpdateEntity(GameEntityLogic* entityLogic) {
    Framework* root = instance.Get();
    if (entityLogic == nullptr || root == nullptr) return;
    if (!root->Join(root->fixedUpdateEntities, entityLogic)) {
        throw GameLogicException(fmt::format("重复添加entity{0} 到fixed update列表", entityLogic->Name()));
    }
}

void Framework::RemoveFixedUpdateEntity(GameEntityLogic* entityLogic) {
    Framework* root = instance.Get();
    if (entityLogic == nullptr || root == nullptr) return;
    if (!root->Leave(root->fixedUpdateEntities, entityLogic)) {
        throw GameLogicException(fmt::format("移除不在fixed update列表中的entity{0}", entityLogic->Name()));
    }
}

// The passes are engine hooks rather than LateUpdate/FixedUpdate so they run after every
// component's update of that phase, whatever its execution order.
void Framework::OnEnable() {
    rt::Engine* engine = rt::Engine::Current();
    if (engine == nullptr) return;
    // The hooks capture `this`, so they must be removed before the root is destroyed; their ids
    // are kept for OnDisable.
    lateHook =
        engine->AddHook(rt::FramePhase::AfterLateUpdate, "Framework.LateUpdate", [this] { LatePass(); });
    fixedHook =
        engine->AddHook(rt::FramePhase::AfterFixedUpdate, "Framework.FixedUpdate", [this] { FixedPass(); });
}

// Every manager of the launch scene has joined the registry by now (they join when they awake).
// Order: base, scene, resource, event, sound, entity (as CustomEntityComponent), UI, procedure; the
// sound manager takes its place here once it is written.
void Framework::Start() {
    // Looked up once: a manager that registers after this point is not picked up, and its handle
    // stays null.
    baseComponent = rt::FrameworkComponents::Get<rt::BaseComponent>();
    sceneComponent = rt::FrameworkComponents::Get<rt::SceneManager>();
    resourceComponent = rt::FrameworkComponents::Get<rt::ResourceManager>();
    eventComponent = rt::FrameworkComponents::Get<rt::EventManager>();
    entityComponent = rt::FrameworkComponents::Get<CustomEntityComponent>();
    uiComponent = rt::FrameworkComponents::Get<rt::UIManager>();
    procedureComponent = rt::FrameworkComponents::Get<rt::ProcedureManager>();
}

void Framework::OnDisable() {
    rt::Engine* engine = rt::Engine::Current();
    if (engine == nullptr) return;
    // Membership is not touched, so a root enabled again resumes with the same entities.
    engine->RemoveHook(lateHook);
    engine->RemoveHook(fixedHook);
    lateHook = fixedHook = 0;
}

void Framework::OnApplicationQuit() {
    isApplicationQuitting = true;
}

// An entity that joins during the walk waits for the next pass, and one that leaves is still
// called in this one, so the logics must stay alive until the walk ends. The set has no defined
// order; entities must not depend on who runs first.
void Framework::RunPass(const std::unordered_set<GameEntityLogic*>& entities, float elapseSeconds,
                        float realElapseSeconds, void (GameEntityLogic::*pass)(float, float)) {
    // A snapshot, so a membership change made by an entity cannot break the walk.
    passSnapshot.assign(entities.begin(), entities.end());
    // An error from an entity ends the pass; the engine logs it with the hook's name.
    for (GameEntityLogic* entity : passSnapshot) (entity->*pass)(elapseSeconds, realElapseSeconds);
}

void Framework::LatePass() {
    if (lateUpdateEntities.empty()) return;
    // Entities receive the frame's game time first and its unscaled time second.
    RunPass(lateUpdateEntities, rt::Time::deltaTime(), rt::Time::unscaledDeltaTime(),
            &GameEntityLogic::OnLateUpdate);
}

void Framework::FixedPass() {
    if (fixedUpdateEntities.empty()) return;
    // The same pair of times as in the late pass, but for the physics step.
    RunPass(fixedUpdateEntities, rt::Time::fixedDeltaTime(), rt::Time::fixedUnscaledDeltaTime(),
            &GameEntityLogic::OnFixedUpdate);
}

}  // namespace Game
