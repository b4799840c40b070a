#pragma once

#include "procedure/procedure_node_attributes.h"
#include "procedure/procedure_node_base.h"

namespace Game::VisualProcedure {

// The race: waits for its end, takes the controls away and leaves through port 0 on a win, 1 on a
// loss.
class LevelRacingNode : public ProcedureNodeBase {
public:
    static constexpr NodeFlowOutPortAttribute kFlowOutPorts[] = {{0, "胜利", ""}, {1, "失败", ""}};
    static constexpr ProcedureNodeDescriptor kDescriptor{
        ProcedureGraphNodeAttribute("关卡进行中", "关卡进行中", "", true, false), kFlowOutPorts};
};

}  // namespace Game::VisualProcedure
