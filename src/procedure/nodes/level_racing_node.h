#pragma once

#include "procedure/procedure_node_attributes.h"
#include "procedure/procedure_node_base.h"

namespace rt {
class GameEventArgs;
}

namespace Game::VisualProcedure {

// The race: waits for its end, takes the controls away and leaves through port 0 on a win, 1 on a
// loss.
class LevelRacingNode : public ProcedureNodeBase {
public:
    static constexpr NodeFlowOutPortAttribute kFlowOutPorts[] = {{0, "胜利", ""}, {1, "失败", ""}};
    static constexpr ProcedureNodeDescriptor kDescriptor{
        ProcedureGraphNodeAttribute("关卡进行中", "关卡进行中", "", true, false), kFlowOutPorts};

    void OnEnter() override;
    void OnExit() override;

private:
    void OnFinish(void* sender, rt::GameEventArgs& e);

    bool finishSeen = false;  // only the first finish event of a visit ends the race
};

}  // namespace Game::VisualProcedure
