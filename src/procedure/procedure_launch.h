#pragma once

#include "platform/tasks.h"
#include "procedure/game_procedure_base.h"

namespace Game {

// The game's only procedure, the procedure manager's entrance. Entering it starts the procedure
// runner's graph at its entrance node, through the routine InitGame, which is not waited for.
class ProcedureLaunch : public GameProcedureBase {
protected:
    void OnEnter() override;

private:
    // Waits one frame, so every component of the launch scene has run its Start (the application
    // root resolves its manager handles there, and start-up uses them), then starts the runner.
    // Fails with std::logic_error when there is no runner; as the routine is forgotten, the error
    // goes to the unobserved-error handler.
    static rt::Task<void> InitGame();
};

}  // namespace Game
