/*
 * Ties six camera-side classes, LevelEnvironment and CameraShake among them, to the type names
 * that scene and prefab data use. The strings must match that data, so renaming a class does not
 * by itself call for a new string.
 */
#include "camera/camera_component_types.h"

#include "camera/camera_entity.h"
#include "camera/camera_shake.h"
#include "camera/game_main_camera.h"
#include "camera/level_camera_entity.h"
#include "camera/level_environment.h"
#include "camera/ui_camera.h"
#include "platform/scene_loader/component_type_registry.h"

namespace Game {

void RegisterCameraComponentTypes() {
    rt::ComponentTypeRegistry::Register<GameMainCamera>("GameMainCamera");
    rt::ComponentTypeRegistry::Register<UICamera>("UICamera");
    rt::ComponentTypeRegistry::Register<LevelCameraEntity>("LevelCameraEntity");
    rt::ComponentTypeRegistry::Register<CameraEntity>("CameraEntity");
    rt::ComponentTypeRegistry::Register<LevelEnvironment>("LevelEnvironment");
    rt::ComponentTypeRegistry::Register<CameraShake>("CameraShake");
}

}  // namespace Game
