#pragma once

namespace rt {

// Test-only: forgets the data folder, the device identifier and the editor flag, so the next
// question answers as in a fresh process. Test fixtures call it between tests; the game never does.
void ResetApplicationForTests();

}  // namespace rt
