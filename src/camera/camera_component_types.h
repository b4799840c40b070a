#pragma once

namespace Game {

// Registers the camera classes under the type names scene and prefab files use: the scene
// components "GameMainCamera" and "UICamera", and the entity logics "LevelCameraEntity" and
// "CameraEntity". Called once at launch, before the first scene loads; again does nothing.
void RegisterCameraComponentTypes();

}  // namespace Game
