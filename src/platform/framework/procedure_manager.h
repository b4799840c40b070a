#pragma once

#include <memory>
#include <typeinfo>
#include <vector>

#include "platform/framework/framework_component.h"
#include "platform/framework/procedure_base.h"
#include "platform/framework/procedure_fsm.h"

namespace rt {

// The framework's procedure manager: a manager component of the launch scene holding the
// application's procedures and entering the entrance one.
//  - Configured before its first frame: AddProcedure for each procedure class it holds, and
//    SetEntranceProcedure for the one to enter first (which must be among them).
//  - At Start, after every object of the launch scene exists, builds the state machine
//    (initialising every procedure) and enters the entrance procedure. A missing or unheld
//    entrance fails Start with std::logic_error; nothing is entered then.
//  - Every frame (Update) forwards the scaled and unscaled frame deltas to the current procedure.
//  - When destroyed, the current procedure leaves with isShutdown and every procedure is destroyed.
class ProcedureManager : public FrameworkComponent {
public:
    template <class T>
    void AddProcedure() {
        AddProcedure(std::make_unique<T>());
    }
    // Throws std::logic_error once the state machine has been built.
    void AddProcedure(std::unique_ptr<ProcedureBase> procedure);

    template <class T>
    void SetEntranceProcedure() {
        entrance = &typeid(T);
    }

    // Null before Start (and when Start failed).
    ProcedureFsm* Fsm() const { return fsm.get(); }
    ProcedureBase* CurrentProcedure() const { return fsm ? fsm->CurrentProcedure() : nullptr; }
    template <class T>
    T* GetProcedure() const {
        return fsm ? fsm->GetProcedure<T>() : nullptr;
    }

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    std::vector<std::unique_ptr<ProcedureBase>> pending;  // configured, not yet handed to the machine
    const std::type_info* entrance = nullptr;
    std::unique_ptr<ProcedureFsm> fsm;
};

}  // namespace rt
