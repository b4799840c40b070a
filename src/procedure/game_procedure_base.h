#pragma once

#include "platform/framework/procedure_base.h"
#include "platform/framework/procedure_fsm.h"

namespace Game {

// Base of the game's procedures inside the framework's procedure manager. Remembers the manager's
// state machine when initialised, so a procedure can move the machine on by class.
class GameProcedureBase : public rt::ProcedureBase {
protected:
    void OnInit(rt::ProcedureFsm& procedureOwner) override {
        rt::ProcedureBase::OnInit(procedureOwner);
        owner = &procedureOwner;
    }

    // Asks the state machine to change to procedure T (see rt::ProcedureFsm::ChangeProcedure).
    template <class T>
    void ChangeProcedure() {
        owner->ChangeProcedure<T>();
    }

    rt::ProcedureFsm* owner = nullptr;  // set by OnInit; the machine outlives its procedures' use of it
};

}  // namespace Game
