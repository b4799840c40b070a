/*
 * Lets a node leave by passing itself and a port to the current runner, and cancels a routine
 * whose node is gone.
 */
#include "procedure/procedure_node_base.h"

#include <stdexcept>

#include "procedure/game_procedure.h"

namespace Game::VisualProcedure {

void ProcedureNodeBase::ExitProcedure(int flowOutPortId) {
    GameProcedure* runner = GameProcedure::Current();
    if (runner == nullptr) throw std::logic_error("ExitProcedure: there is no procedure runner.");
    runner->ChangeProcedure(*this, flowOutPortId);
}

void ProcedureNodeBase::StopIfGone(const rt::TaskOwner& owner) {
    // Reads only the token, never the node, which may already be freed.
    if (owner.IsGone()) throw rt::TaskCanceled();
}

}  // namespace Game::VisualProcedure
