#pragma once

namespace Game {

// Registers the form framework's classes ("GameUIForm", "StaticUIElement", "UIGrayHandler") and every
// game screen's form logic (and the in-level bar's "LevelSlider") under the type names prefab files
// use. Called once at launch, before the first form loads; again does nothing.
void RegisterFormComponentTypes();

}  // namespace Game
