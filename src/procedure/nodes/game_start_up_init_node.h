#pragma once

#include <functional>

#include "platform/tasks.h"
#include "procedure/procedure_node_attributes.h"
#include "procedure/procedure_node_base.h"
#include "procedure/procedure_test_reset.h"

namespace Game::VisualProcedure {

// Start-up, entered once per process: prepares resources, the save, the variant and the global
// systems, then leaves through port 0.
class GameStartUpInitNode : public ProcedureNodeBase {
public:
    static constexpr NodeFlowOutPortAttribute kFlowOutPorts[] = {{0, "载入完成", ""}};
    static constexpr ProcedureNodeDescriptor kDescriptor{
        ProcedureGraphNodeAttribute("游戏启动初始化", "游戏启动初始化", "", true, false), kFlowOutPorts};

    using StartUpRoutine = std::function<rt::Task<void>()>;

    void OnEnter() override;

    // What entering runs before leaving through port 0. Empty: GameStartUtility::StartLoadAsync. Runs
    // of the bare procedure runner, without the framework's managers, put a routine of their own here.
    static void SetStartUpRoutine(StartUpRoutine routine);

private:
    friend void ResetProcedureForTests();

    rt::Task<void> StartUp();

    static StartUpRoutine startUpRoutine;
};

}  // namespace Game::VisualProcedure
