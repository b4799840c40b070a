#pragma once

#include "procedure/procedure_node_attributes.h"
#include "procedure/nodes/settlement_node_base.h"

namespace Game::VisualProcedure {

// Failure: reports the result, shows the failure settlement screen until the player is done with
// it, then leaves through port 0.
class GameLoseNode : public SettlementNodeBase {
public:
    static constexpr NodeFlowOutPortAttribute kFlowOutPorts[] = {{0, "下一关", ""}};
    static constexpr ProcedureNodeDescriptor kDescriptor{
        ProcedureGraphNodeAttribute("关卡结束失败", "关卡结束失败", "", true, false), kFlowOutPorts};

    GameLoseNode() : SettlementNodeBase(false) {}
};

}  // namespace Game::VisualProcedure
