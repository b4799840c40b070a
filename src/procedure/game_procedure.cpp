/*
 * Owns the procedure nodes and moves control between them. runningNode holds the node in play, and
 * the retired list holds those left during the current frame. A switch looks up a factory, builds
 * the successor and swaps it in; the hook installed by Awake later empties the list.
 */
#include "procedure/game_procedure.h"

#include <fmt/format.h>

#include <stdexcept>
#include <typeindex>

#include "platform/engine/time.h"
#include "platform/engine/type_name.h"
#include "procedure/procedure_flow_map.h"

namespace Game::VisualProcedure {

GameProcedure* GameProcedure::current = nullptr;

void GameProcedure::Awake() {
    current = this;
    // Render is the last hook phase of the frame; the deferred destroys follow it.
    releaseHook = rt::Engine::Current()->AddHook(rt::FramePhase::Render, "GameProcedure.ReleaseRetired",
                                                 [this] { ReleaseRetired(); });
}

void GameProcedure::OnDestroy() {
    // A runner that woke later may have taken over `current`; then it must stay.
    if (current == this) current = nullptr;
    rt::Engine::Current()->RemoveHook(releaseHook);
    releaseHook = 0;
}

void GameProcedure::StartProcedure() {
    Retire(std::move(runningNode));
    runningNode = ProcedureFlowMap::GetEntranceNode();
    runningNode->OnEnter();
}

void GameProcedure::ChangeProcedure(ProcedureNodeBase& node, int flowOutPortId) {
    const ProcedureFlowMap::Map& flowMap = ProcedureFlowMap::FlowMap();
    // typeid on the reference gives the node's dynamic class, and ID() tells apart nodes of the
    // same class.
    auto entry = flowMap.find(FlowMapKey(std::type_index(typeid(node)), node.ID()));
    if (entry == flowMap.end()) return;

    // Built before OnExit runs, so a factory that throws leaves the old node running.
    std::unique_ptr<ProcedureNodeBase> next = entry->second(flowOutPortId);
    if (next == nullptr) {
        throw std::logic_error(fmt::format("流程{0}的{1}号流程切换口,没有连接任何流程",
                                           rt::DottedTypeName(typeid(node)), flowOutPortId));
    }

    if (runningNode != nullptr) runningNode->OnExit();
    // `node` is normally the running node and is still on the call stack: keep it until the frame ends.
    Retire(std::move(runningNode));
    // Installed before OnEnter, which may itself switch: going from A to B, whose OnEnter moves on
    // to C, leaves A and B retired and C running.
    runningNode = std::move(next);
    runningNode->OnEnter();
}

void GameProcedure::Update() {
    if (runningNode != nullptr) runningNode->OnUpdate(rt::Time::deltaTime(), rt::Time::unscaledDeltaTime());
}

// Null is accepted, as the first StartProcedure has no node to retire.
void GameProcedure::Retire(std::unique_ptr<ProcedureNodeBase> node) {
    if (node != nullptr) retired.push_back(std::move(node));
}

void GameProcedure::ReleaseRetired() {
    retired.clear();
}

}  // namespace Game::VisualProcedure
