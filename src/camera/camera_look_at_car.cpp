/*
 * Re-aims the owner's camera at the target's current position on each update; with no owner,
 * target or camera it leaves the rotation alone.
 */
#include "camera/camera_look_at_car.h"

namespace Game {

void CameraLookAtCar::OnEntityUpdate(float elapseSeconds, float realElapseSeconds) {
    SpecificEntityComponentBase::OnEntityUpdate(elapseSeconds, realElapseSeconds);
    const CameraEntity* owner = OwnerEntityType();
    rt::Transform* aim = target.Get();
    if (owner == nullptr || aim == nullptr || owner->Camera() == nullptr) return;
    owner->Camera()->transform()->LookAt(*aim, rt::Vec3::up);
}

}  // namespace Game
