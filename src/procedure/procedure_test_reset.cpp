/*
 * Refills the flow map in place, so references from FlowMap() stay valid, and clears the current
 * runner and the start-up routine.
 */
#include "procedure/procedure_test_reset.h"

#include "procedure/game_procedure.h"
#include "procedure/nodes/game_start_up_init_node.h"
#include "procedure/procedure_flow_map.h"

namespace Game::VisualProcedure {

void ResetProcedureForTests() {
    ProcedureFlowMap::FlowMap() = ProcedureFlowMap::BuildGameGraph();
    GameProcedure::current = nullptr;
    GameStartUpInitNode::startUpRoutine = nullptr;
}

}  // namespace Game::VisualProcedure
