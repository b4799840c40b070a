#pragma once

#include "procedure/procedure_node_attributes.h"
#include "procedure/procedure_node_base.h"

namespace Game::VisualProcedure {

// Start-up, entered once per process: prepares resources, the save, the variant and the global
// systems, then leaves through port 0.
class GameStartUpInitNode : public ProcedureNodeBase {
public:
    static constexpr NodeFlowOutPortAttribute kFlowOutPorts[] = {{0, "载入完成", ""}};
    static constexpr ProcedureNodeDescriptor kDescriptor{
        ProcedureGraphNodeAttribute("游戏启动初始化", "游戏启动初始化", "", true, false), kFlowOutPorts};

    void OnEnter() override;

private:
    rt::Task<void> StartUp();
};

}  // namespace Game::VisualProcedure
