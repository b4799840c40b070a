#pragma once

#include <memory>
#include <vector>

#include "core/spine_order.h"
#include "platform/engine/component.h"
#include "platform/engine/engine_loop.h"
#include "procedure/procedure_node_base.h"

namespace Game::VisualProcedure {

// The procedure runner: one component on the launch scene's spine object, alive for the whole run.
// It runs exactly one node of the flow map at a time and forwards the frame to it (Update, after
// the application root and the system registry). It is the live runner (Current) from its Awake
// until it is destroyed.
//
// Switches happen inside the old node's own ExitProcedure call, so the old node is retired rather
// than freed: it stays alive until the end of the frame (the engine's last hook phase before the
// deferred destroys) and is released there.
class GameProcedure : public rt::Component {
public:
    // The live runner, or null.
    static GameProcedure* Current() { return current; }
    // The live runner's running node; null without a runner or before StartProcedure.
    static ProcedureNodeBase* RunningNode() {
        return current != nullptr ? current->runningNode.get() : nullptr;
    }

    // Runs the flow map's entrance node.
    void StartProcedure();

    // Leaves `node` through `flowOutPortId`: looks (class of node, node.ID()) up in the flow map and,
    // when found, asks its factory for the connected node; the running node's OnExit runs, then the
    // new node becomes the running node and its OnEnter runs, all before this returns.
    // A node that is no key of the map changes nothing. A port that leads nowhere throws
    // std::logic_error "流程{0}的{1}号流程切换口,没有连接任何流程" ({0} the node's dotted class name,
    // {1} the port) and changes nothing.
    void ChangeProcedure(ProcedureNodeBase& node, int flowOutPortId);

    int ExecutionOrder() const override { return SpineOrder::kGameProcedure; }

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    friend void ResetProcedureForTests();

    void Retire(std::unique_ptr<ProcedureNodeBase> node);
    void ReleaseRetired();

    static GameProcedure* current;

    std::unique_ptr<ProcedureNodeBase> runningNode;
    std::vector<std::unique_ptr<ProcedureNodeBase>> retired;  // left this frame, freed at its end
    rt::Engine::HookId releaseHook = 0;
};

}  // namespace Game::VisualProcedure
