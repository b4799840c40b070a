#pragma once

namespace Table {

// Test-only: puts every data table back to its state at start-up (rows absent, index empty).
// Test fixtures call it between tests; the game never does.
void ResetTablesForTests();

}  // namespace Table
