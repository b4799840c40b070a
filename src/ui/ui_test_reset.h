#pragma once

namespace Game {

// Test-only: forgets the UI helpers' class-wide state (the gray material). The form registry stays:
// form classes register once per process, with their ids. The game never calls it.
void ResetUiForTests();

}  // namespace Game
