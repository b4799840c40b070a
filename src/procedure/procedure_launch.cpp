/*
 * Starts the procedure runner one frame after this procedure is entered; the runner is looked up
 * after that wait, so it may still register during it.
 */
#include "procedure/procedure_launch.h"

#include <stdexcept>

#include "procedure/game_procedure.h"

namespace Game {

void ProcedureLaunch::OnEnter() {
    GameProcedureBase::OnEnter();
    InitGame().Forget();
}

rt::Task<void> ProcedureLaunch::InitGame() {
    co_await rt::NextFrame();
    VisualProcedure::GameProcedure* runner = VisualProcedure::GameProcedure::Current();
    if (runner == nullptr) throw std::logic_error("ProcedureLaunch: there is no procedure runner to start.");
    runner->StartProcedure();
}

}  // namespace Game
