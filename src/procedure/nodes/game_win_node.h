#pragma once

#include "procedure/procedure_node_attributes.h"
#include "procedure/nodes/settlement_node_base.h"

namespace Game::VisualProcedure {

// Victory: reports the result, shows the victory settlement screen until the player is done with
// it, then leaves through port 0.
class GameWinNode : public SettlementNodeBase {
public:
    static constexpr NodeFlowOutPortAttribute kFlowOutPorts[] = {{0, "下一关", ""}};
    static constexpr ProcedureNodeDescriptor kDescriptor{
        ProcedureGraphNodeAttribute("关卡结束胜利", "关卡结束胜利", "", true, false), kFlowOutPorts};

    GameWinNode() : SettlementNodeBase(true) {}
};

}  // namespace Game::VisualProcedure
