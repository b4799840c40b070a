#pragma once

#include "entity/game_entity_logic.h"
#include "platform/rendering/camera.h"
#include "platform/scene_loader/object_ref.h"

namespace Game {

// A plain camera entity: the logic of an entity asset that carries a camera. No level flow shows
// one; CameraLookAtCar turns its camera toward a target.
class CameraEntity : public GameEntityLogic {
public:
    rt::Camera* Camera() const { return camera.Get(); }
    void SetCamera(rt::Camera* value) { camera = value; }

    template <class V>
    void VisitFields(V& v) {
        v.Field("camera", camera);
    }

private:
    rt::ObjectRef<rt::Camera> camera;
};

}  // namespace Game
