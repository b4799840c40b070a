// CommonUtility's mapping from the level's world onto the forms.
#include <cmath>

#include "camera/game_main_camera.h"
#include "camera/ui_camera.h"
#include "core/common_utility.h"
#include "core/game_logic_exception.h"
#include "platform/rendering/camera.h"
#include "platform/ui/rect_transform.h"

namespace Game {

// Carries a world point through two cameras onto a form's plane: main camera pixels, viewport
// fraction, UI camera pixels, then a ray met with the rectangle's plane. Both cameras must be
// current, but only a missing main camera throws. The output point is written just before success,
// so a false result leaves the caller's value untouched.
bool CommonUtility::WorldPointToLocalPointInRectangle(rt::RectTransform* rectTransform,
                                                      const rt::Vector3& worldPosition, rt::Vector2& localPoint) {
    GameMainCamera* main = GameMainCamera::Current();
    if (main == nullptr || main->Camera() == nullptr) throw GameLogicException("场景中没有GameMainCamera");
    const UICamera* ui = UICamera::Current();
    if (ui == nullptr || ui->Camera() == nullptr) return false;

    const rt::Camera& mainCamera = *main->Camera();
    const rt::Vector3 mainScreen = mainCamera.WorldToScreenPoint(worldPosition);
    const rt::Rect mainPixels = mainCamera.PixelRect();
    // Dividing out the main camera's own pixel rectangle lets the two viewports differ: x 300 in a
    // rectangle starting at 100 and 400 wide is 0.5, which lands on 400 in a UI rectangle starting
    // at 0 and 800 wide.
    const rt::Vector2 viewport((mainScreen.x - mainPixels.x) / mainPixels.width,
                               (mainScreen.y - mainPixels.y) / mainPixels.height);
    const rt::Camera& uiCamera = *ui->Camera();
    const rt::Rect uiPixels = uiCamera.PixelRect();
    const rt::Vector2 uiScreen(uiPixels.x + viewport.x * uiPixels.width, uiPixels.y + viewport.y * uiPixels.height);

    // The UI camera's ray through that pixel, met with the rectangle's plane.
    rt::Vector3 origin;
    rt::Vector3 direction;
    uiCamera.ScreenPointToRay(uiScreen, origin, direction);
    const rt::Transform* transform = rectTransform->transform();
    const rt::Vector3 normal = transform->TransformDirection({0, 0, 1});
    const float facing = glm::dot(direction, normal);
    // A ray nearly parallel to the plane would make the division below blow up.
    if (std::abs(facing) < 1e-6f) return false;
    const float distance = glm::dot(transform->position() - origin, normal) / facing;
    // A negative distance puts the plane behind the ray's origin.
    if (distance < 0) return false;
    const rt::Vector3 local = transform->InverseTransformPoint(origin + direction * distance);
    localPoint = rt::Vector2(local.x, local.y);
    return true;
}

}  // namespace Game
