#pragma once

#include "entity/game_entity_logic.h"
#include "platform/engine/math.h"
#include "platform/engine/object.h"
#include "platform/rendering/camera.h"
#include "platform/rendering/particle_system.h"
#include "platform/scene_loader/object_ref.h"
#include "platform/virtual_camera/virtual_camera.h"

namespace Game {

class PlayerBusEntity;

// The level's camera rig (entity asset "Camera/LevelCamera", group "Camera"): the real camera, a
// follow camera that chases and looks at the player's bus, an overhead camera for the end of a
// city's last stage, and the celebration effect. Shown once per level by LevelCameraSystem, which
// then calls SetTarget and attaches FireRayCameraToBus. The CameraBrain on the real camera blends
// between the virtual cameras when the live one changes.
class LevelCameraEntity : public GameEntityLogic {
public:
    rt::Camera* Camera() const { return camera.Get(); }
    Game::PlayerBusEntity* TargetBus() const { return targetBus.Get(); }
    rt::VirtualCamera* FollowCamera() const { return followCamera.Get(); }
    rt::VirtualCamera* UpCamera() const { return upCamera.Get(); }
    rt::ParticleSystem* WinEffect() const { return winEffect.Get(); }
    // Half extents (m) of the box around the camera in which buildings are hidden.
    const rt::Vector3& CubeSize() const { return cubeSize; }
    // The bus's cached transform; null without a bus.
    rt::Transform* Target() const;

    // Base show, then the follow camera's object on.
    void OnShow(void* userData) override;

    // The follow camera follows and looks at the bus; the overhead camera follows it.
    void SetTarget(Game::PlayerBusEntity* playerBus);
    // Called after LevelBusSystem::WinOrLose is set, on a crash and at the finish. The follow camera
    // stops where it is; after winning the city's last stage (CurrentStage 5) the view goes over to the
    // overhead camera, which stops following too.
    void ClearCamera();

    template <class V>
    void VisitFields(V& v) {
        v.Field("camera", camera);
        v.Field("followCamera", followCamera);
        v.Field("upCamera", upCamera);
        v.Field("winEffect", winEffect);
        v.Field("cubeSize", cubeSize);
    }

    // Fields a rig built in code sets (tests and tools); the asset sets them through VisitFields.
    void SetCamera(rt::Camera* value) { camera = value; }
    void SetFollowCamera(rt::VirtualCamera* value) { followCamera = value; }
    void SetUpCamera(rt::VirtualCamera* value) { upCamera = value; }
    void SetWinEffect(rt::ParticleSystem* value) { winEffect = value; }
    void SetCubeSize(const rt::Vector3& value) { cubeSize = value; }

private:
    // The stage that ends a city, after which the overhead view is shown.
    static constexpr int kCityLastStage = 5;

    rt::ObjectRef<rt::Camera> camera;
    rt::WeakRef<Game::PlayerBusEntity> targetBus;
    rt::ObjectRef<rt::VirtualCamera> followCamera;
    rt::ObjectRef<rt::VirtualCamera> upCamera;
    rt::ObjectRef<rt::ParticleSystem> winEffect;
    rt::Vector3 cubeSize{1, 10, 1};
};

}  // namespace Game
