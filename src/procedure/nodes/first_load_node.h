#pragma once

#include "procedure/procedure_node_attributes.h"
#include "procedure/procedure_node_base.h"
#include "procedure/load_stopwatch.h"

namespace Game::VisualProcedure {

// First load, once per process: loads the saved level and opens the first screens, then leaves
// through port 0.
class FirstLoadNode : public ProcedureNodeBase {
public:
    static constexpr NodeFlowOutPortAttribute kFlowOutPorts[] = {{0, "载入完成", ""}};
    static constexpr ProcedureNodeDescriptor kDescriptor{
        ProcedureGraphNodeAttribute("第一次载入游戏", "载入/第一次载入游戏", "", true, false), kFlowOutPorts};

    void OnEnter() override;

private:
    rt::Task<void> FirstLoad();

    LoadStopwatch loadingWatch;
};

}  // namespace Game::VisualProcedure
