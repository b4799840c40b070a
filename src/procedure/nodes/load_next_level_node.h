#pragma once

#include "procedure/procedure_node_attributes.h"
#include "procedure/procedure_node_base.h"
#include "procedure/load_stopwatch.h"

namespace Game::VisualProcedure {

// Between levels: tears the level down, advances the stage on a win, loads the next level scene
// and leaves through port 0.
class LoadNextLevelNode : public ProcedureNodeBase {
public:
    static constexpr NodeFlowOutPortAttribute kFlowOutPorts[] = {{0, "载入完成", ""}};
    static constexpr ProcedureNodeDescriptor kDescriptor{
        ProcedureGraphNodeAttribute("载入下一关", "载入下一关", "", true, false), kFlowOutPorts};

    void OnEnter() override;

private:
    rt::Task<void> LoadNextLevel();

    LoadStopwatch loadingWatch;
};

}  // namespace Game::VisualProcedure
