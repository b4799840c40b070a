#pragma once

namespace Game {

// Registers the UI widgets and effects with the scene loader under their class names, so form and
// scene files can place them.
void RegisterUiWidgetTypes();

}  // namespace Game
