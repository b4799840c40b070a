#pragma once

#include "procedure/procedure_node_attributes.h"
#include "procedure/procedure_node_base.h"

namespace rt {
class GameEventArgs;
}

namespace Game::VisualProcedure {

// Waits with the home screen up for the player's first touch, starts the race and leaves through
// port 0.
class LevelWaitingStartNode : public ProcedureNodeBase {
public:
    static constexpr NodeFlowOutPortAttribute kFlowOutPorts[] = {{0, "关卡开始", ""}};
    static constexpr ProcedureNodeDescriptor kDescriptor{
        ProcedureGraphNodeAttribute("等待关卡开始", "等待关卡开始", "当玩家操作后，开始游戏", true, false),
        kFlowOutPorts};

    void OnEnter() override;
    void OnExit() override;

private:
    void OnTouchDown(void* sender, rt::GameEventArgs& e);
    void StartGame();
};

}  // namespace Game::VisualProcedure
