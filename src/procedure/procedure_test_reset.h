#pragma once

namespace Game::VisualProcedure {

// Test-only: puts the procedure runner's class-wide state back to a fresh run (the flow map holds
// exactly the game's graph again, no runner is current, start-up runs the game's routine). Test fixtures call it between tests; the
// game never does.
void ResetProcedureForTests();

}  // namespace Game::VisualProcedure
