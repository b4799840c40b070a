#include "camera/ui_camera.h"

#include <fmt/format.h>

#include "core/common_utility.h"
#include "core/game_logic_exception.h"
#include "platform/engine/game_object.h"

namespace Game {

void UICamera::OnEnable() {
    if (current.Get() != nullptr) throw GameLogicException("只允许存在一个UICamera");
    current = this;
    camera = gameObject()->GetComponent<rt::Camera>();
    if (!camera) throw GameLogicException(fmt::format("UICamera无法找到相机{0}", name()));
    cameraData = &camera->data();
    CommonUtility::CameraRectAdapte(camera.Get());
}

void UICamera::OnDisable() {
    // A rejected duplicate never became current and leaves the registered one alone.
    if (current.Get() != this) return;
    current = nullptr;
    CommonUtility::RestoreCameraRect(camera.Get());
}

}  // namespace Game
