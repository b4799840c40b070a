#pragma once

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

private:
    int id = 0;
};

}  // namespace Game::VisualProcedure
