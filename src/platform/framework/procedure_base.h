#pragma once

namespace rt {

class ProcedureFsm;

// Base of the application's procedures: the coarse states of the whole run, driven by the
// ProcedureManager's state machine. One instance per procedure class lives for the whole run.
// Hooks, all on the main thread:
//   OnInit     once, when the manager builds its state machine (before any procedure is entered)
//   OnEnter    each time the procedure becomes the current one
//   OnUpdate   every frame while current, from the manager's Update (seconds, scaled and unscaled)
//   OnLeave    when another procedure takes over, or with isShutdown when the manager goes away
//   OnDestroy  once, when the manager is destroyed
class ProcedureBase {
public:
    ProcedureBase() = default;
    ProcedureBase(const ProcedureBase&) = delete;
    ProcedureBase& operator=(const ProcedureBase&) = delete;
    virtual ~ProcedureBase() = default;

protected:
    friend class ProcedureFsm;

    virtual void OnInit(ProcedureFsm& /*procedureOwner*/) {}
    virtual void OnEnter() {}
    virtual void OnUpdate(float /*elapseSeconds*/, float /*realElapseSeconds*/) {}
    virtual void OnLeave(bool /*isShutdown*/) {}
    virtual void OnDestroy() {}
};

}  // namespace rt
