#pragma once

namespace Game {

// Test-only: puts the core's class-wide state back to a fresh run (no root or registry, not
// quitting, empty reference pools, UtcNow on the system clock). Test fixtures call it between
// tests; the game never does. Class ids (UniqueIdGenerator) are deliberately left alone.
void ResetCoreForTests();

}  // namespace Game
