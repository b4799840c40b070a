#pragma once

#include <glm/vec2.hpp>
#include <memory>

#include "platform/engine/component.h"
#include "platform/engine/object.h"
#include "platform/rendering/camera.h"
#include "platform/rendering/render_texture.h"

namespace Game {

// Whoever decides the size the main camera renders the 3D level at (the quality system), asked when a
// main camera is enabled.
class IGameCameraRenderSizeSource {
public:
    virtual ~IGameCameraRenderSizeSource() = default;
    // Width and height in pixels.
    virtual glm::ivec2 GameCameraPreferRenderingSize() const = 0;
};

// The camera that renders the 3D level; a scene component beside the rt::Camera it drives, and the
// single current one of its kind while enabled. It renders either straight to the screen, with the UI
// camera stacked on it as an overlay, or into an off-screen texture of reduced size that the UI
// camera's render pass puts on screen (the UI camera then being a base camera of its own).
//
// OnEnable registers it (a second one, or one without a camera, throws GameLogicException) and
// applies the preferred rendering size of the render size source (direct rendering while there is
// none); the quality system re-applies a size whenever its level changes. OnDisable hands the screen to the UI camera and releases the texture.
class GameMainCamera : public rt::Component {
public:
    GameMainCamera();
    ~GameMainCamera() override;

    // The enabled instance, or null.
    static GameMainCamera* Current() { return current.Get(); }

    // The source asked at enable, or null. Not owned: the source clears itself before it goes.
    static const IGameCameraRenderSizeSource* RenderSizeSource() { return renderSizeSource; }
    static void SetRenderSizeSource(const IGameCameraRenderSizeSource* source) { renderSizeSource = source; }

    // Null before OnEnable found it (or once that camera is destroyed).
    rt::Camera* Camera() const { return camera.Get(); }
    rt::CameraData* CameraData() const { return camera ? cameraData : nullptr; }
    // The off-screen target while rendering at reduced size; null when rendering directly.
    rt::RenderTexture* TargetRenderTexture() const { return targetRenderTexture.get(); }

    // renderSize in pixels. A width within 1 px of 1080 renders directly (RestoreRenderSize); any
    // other size renders into a new texture "GameCameraTarget_(w, h)" with both cameras base.
    void ApplyRenderSize(const glm::ivec2& renderSize);
    // Direct rendering: this camera base and full-screen (a centred 9:16 column on wide screens),
    // the UI camera an overlay on its stack, no texture.
    void RestoreRenderSize();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    // Drops the main camera's target and destroys the texture, if any.
    void ReleaseTargetTexture();

    static inline rt::WeakRef<GameMainCamera> current;
    static inline const IGameCameraRenderSizeSource* renderSizeSource = nullptr;

    rt::WeakRef<rt::Camera> camera;
    rt::CameraData* cameraData = nullptr;  // the camera's own data; valid while `camera` lives
    std::unique_ptr<rt::RenderTexture> targetRenderTexture;
};

}  // namespace Game
