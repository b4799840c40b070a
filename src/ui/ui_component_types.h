#pragma once

namespace Game {

// Registers the form framework's classes under the type names prefab files use: "BlackForm",
// "GameUIForm", "StaticUIElement" and "UIGrayHandler". Called once at launch, before the first form
// loads; again does nothing.
void RegisterFormComponentTypes();

}  // namespace Game
