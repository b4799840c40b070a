#pragma once

namespace Game {

// Test-only: forgets the latest save's failure, as in a fresh run. Test fixtures call it between
// tests; the game never does.
void ResetSaveForTests();

}  // namespace Game
