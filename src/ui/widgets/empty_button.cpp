#include "ui/widgets/empty_button.h"

namespace Game {

void EmptyButton::PopulateMesh(rt::UiMeshBuilder& /*builder*/) {}

}  // namespace Game
