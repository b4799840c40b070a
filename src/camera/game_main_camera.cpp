/*
 * Switches the main camera between drawing to the screen and drawing into an off-screen texture,
 * keeping both cameras' render types, the main camera's stack and its target in step. OnEnable
 * claims the single current slot and finds the camera before a size is applied. ApplyRenderSize
 * builds a texture or falls back to RestoreRenderSize, and OnDisable takes the set-up down again.
 * The UI camera is looked up afresh at each switch and may be absent.
 */
#include "camera/game_main_camera.h"

#include <fmt/format.h>

#include <cstdlib>

#include "camera/ui_camera.h"
#include "core/common_utility.h"
#include "core/game_logic_exception.h"
#include "platform/engine/game_object.h"

namespace Game {

namespace {

// Screen widths the 3D image is authored for; within 1 px of it no off-screen copy is worth making.
constexpr int kFullRenderWidth = 1080;

void SetRenderType(rt::Camera* camera, rt::CameraRenderType type) {
    if (camera != nullptr) camera->data().renderType = type;
}

rt::Camera* CurrentUICamera() {
    UICamera* ui = UICamera::Current();
    return ui != nullptr ? ui->Camera() : nullptr;
}

}  // namespace

GameMainCamera::GameMainCamera() = default;

GameMainCamera::~GameMainCamera() = default;

void GameMainCamera::OnEnable() {
    // Checked before anything is changed, so a rejected second instance leaves the first one's
    // registration and cameras as they were.
    if (GameMainCamera* existing = current.Get()) {
        throw GameLogicException(
            fmt::format("场景中只能存在一个主相机。冲突: {0} and {1}", existing->name(), name()));
    }
    current = this;
    camera = gameObject()->GetComponent<rt::Camera>();
    if (!camera) throw GameLogicException(fmt::format("主相机找不到camera {0}", name()));
    cameraData = &camera->data();
    // Without a source (no quality system yet) it renders directly, as at full size; the source
    // applies its size once it starts.
    if (renderSizeSource != nullptr) {
        ApplyRenderSize(renderSizeSource->GameCameraPreferRenderingSize());
    } else {
        RestoreRenderSize();
    }
}

void GameMainCamera::OnDisable() {
    // Only the registered instance owns the cameras' set-up; a rejected duplicate leaves it alone.
    if (current.Get() != this) return;
    SetRenderType(CurrentUICamera(), rt::CameraRenderType::Base);
    if (rt::Camera* main = camera.Get()) {
        main->data().cameraStack.clear();
        main->data().renderType = rt::CameraRenderType::Overlay;
    }
    ReleaseTargetTexture();
    current = nullptr;
}

void GameMainCamera::ApplyRenderSize(const glm::ivec2& renderSize) {
    // Only the width decides: 1079 to 1081 renders directly whatever the height, while 1078 gets a
    // texture.
    if (std::abs(renderSize.x - kFullRenderWidth) <= 1) {
        RestoreRenderSize();
        return;
    }
    rt::Camera* main = camera.Get();
    SetRenderType(CurrentUICamera(), rt::CameraRenderType::Base);
    SetRenderType(main, rt::CameraRenderType::Base);
    if (main != nullptr) main->data().cameraStack.clear();
    // The old texture goes before the new one is made, so the two never exist together. The size
    // is not compared with the current one, so asking for the same size again rebuilds the
    // texture.
    ReleaseTargetTexture();

    auto texture =
        std::make_unique<rt::RenderTexture>(renderSize.x, renderSize.y, 32, rt::RenderTextureFormat::Default);
    texture->SetName(
        fmt::format("GameCameraTarget_{0}", fmt::format("({0}, {1})", renderSize.x, renderSize.y)));
    texture->Create();
    targetRenderTexture = std::move(texture);
    if (main != nullptr) main->SetTargetTexture(targetRenderTexture.get());
    CommonUtility::RestoreCameraRect(main);
}

void GameMainCamera::RestoreRenderSize() {
    rt::Camera* main = camera.Get();
    rt::Camera* ui = CurrentUICamera();
    SetRenderType(ui, rt::CameraRenderType::Overlay);
    SetRenderType(main, rt::CameraRenderType::Base);
    if (main != nullptr) {
        // Emptied first so that repeated calls leave the UI camera on the stack once, not once per
        // call.
        main->data().cameraStack.clear();
        if (ui != nullptr) main->data().cameraStack.emplace_back(ui);
    }
    ReleaseTargetTexture();
    CommonUtility::CameraRectAdapte(main);
}

void GameMainCamera::ReleaseTargetTexture() {
    // The camera holds a plain pointer to the texture, so it must let go before the reset destroys
    // it.
    if (rt::Camera* main = camera.Get()) main->SetTargetTexture(nullptr);
    targetRenderTexture.reset();
}

}  // namespace Game
