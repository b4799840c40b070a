#pragma once

#include "platform/engine/component.h"
#include "platform/engine/object.h"
#include "platform/rendering/camera.h"

namespace Game {

// The camera that renders the camera-space canvases of every form; a scene component beside the
// rt::Camera it names, and the single current one of its kind while enabled. Its render type and
// place in the main camera's stack are managed by GameMainCamera.
//
// OnEnable registers it (a second one, or one without a camera, throws GameLogicException) and fits
// the viewport to a centred 9:16 column on wide screens; OnDisable unregisters it and restores the
// full viewport.
class UICamera : public rt::Component {
public:
    // The enabled instance, or null.
    static UICamera* Current() { return current.Get(); }

    // Null before OnEnable found it (or once that camera is destroyed).
    rt::Camera* Camera() const { return camera.Get(); }
    rt::CameraData* CameraData() const { return camera ? cameraData : nullptr; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    static inline rt::WeakRef<UICamera> current;

    rt::WeakRef<rt::Camera> camera;
    rt::CameraData* cameraData = nullptr;  // the camera's own data; valid while `camera` lives
};

}  // namespace Game
