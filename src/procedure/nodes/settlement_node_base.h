#pragma once

#include "procedure/procedure_node_base.h"

namespace Game {
class GameUIFormLogic;
}

namespace Game::VisualProcedure {

// The shared course of the victory and failure nodes: logs the outcome, stops the level timer, sends
// the result report, shows the outcome's settlement screen until it calls back (the player pressed its
// button and the coins have landed), logs "结算完成" and leaves through port 0.
class SettlementNodeBase : public ProcedureNodeBase {
public:
    void OnEnter() override;

protected:
    explicit SettlementNodeBase(bool victory) : victory(victory) {}

private:
    rt::Task<void> Settle();
    void SendResultReport();
    rt::Task<GameUIFormLogic*> OpenSettlementFormAsync();

    const bool victory;
    bool evaluationFormComplete = false;  // set by the settlement screen's onComplete
};

}  // namespace Game::VisualProcedure
