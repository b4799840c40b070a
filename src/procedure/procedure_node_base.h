#pragma once

#include <memory>

#include "platform/tasks.h"

namespace Game::VisualProcedure {

// Base of the procedure graph's nodes. A node object serves one visit: the flow map creates it
// (setting its ID, the node's key in the graph together with its class), the runner enters it,
// and the node leaves through one of its numbered flow-out ports with ExitProcedure. Nodes keep no
// state between visits. Main thread only.
class ProcedureNodeBase {
public:
    ProcedureNodeBase() = default;
    ProcedureNodeBase(const ProcedureNodeBase&) = delete;
    ProcedureNodeBase& operator=(const ProcedureNodeBase&) = delete;
    virtual ~ProcedureNodeBase() = default;

    int ID() const { return id; }
    void SetID(int value) { id = value; }

    // Called when the node becomes the running node.
    virtual void OnEnter() {}
    // Called when the node stops being the running node.
    virtual void OnExit() {}
    // Called every frame while the node runs, with the frame delta scaled and unscaled (seconds).
    virtual void OnUpdate(float /*elapseSeconds*/, float /*realElapseSeconds*/) {}

    // Leaves this node through `flowOutPortId`: the runner enters the connected node before this
    // call returns, so call it as the node's last action. The node object itself stays alive until
    // the end of the frame. Throws what GameProcedure::ChangeProcedure throws, and std::logic_error
    // when there is no runner.
    void ExitProcedure(int flowOutPortId);

protected:
    // Whom the waits of this visit's routines belong to: gone once the node object is freed (the frame
    // after it was left, or when the runner goes at shutdown).
    rt::TaskOwner Owner() const { return aliveToken; }
    // Ends the calling routine quietly (rt::TaskCanceled) when `owner` is gone; called after awaiting
    // work that does not know the node, before touching the node again.
    static void StopIfGone(const rt::TaskOwner& owner);

private:
    int id = 0;
    std::shared_ptr<const int> aliveToken = std::make_shared<const int>(0);
};

}  // namespace Game::VisualProcedure
