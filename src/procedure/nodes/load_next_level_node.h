#pragma once

#include "procedure/procedure_node_attributes.h"
#include "procedure/procedure_node_base.h"

namespace Game::VisualProcedure {

// Between levels: tears the level down, advances the stage on a win, loads the next level scene
// and leaves through port 0.
class LoadNextLevelNode : public ProcedureNodeBase {
public:
    static constexpr NodeFlowOutPortAttribute kFlowOutPorts[] = {{0, "载入完成", ""}};
    static constexpr ProcedureNodeDescriptor kDescriptor{
        ProcedureGraphNodeAttribute("载入下一关", "载入下一关", "", true, false), kFlowOutPorts};
};

}  // namespace Game::VisualProcedure
