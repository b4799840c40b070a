#include "vehicle/wheel_suspension_view_sync.h"

#include "platform/engine/transform.h"
#include "vehicle/wheel_controller.h"

namespace Game {

namespace {

void PlaceView(rt::Transform* view, const WheelController* controller) {
    const float springLength = controller->Suspension().springLength;
    view->SetPosition(controller->transform()->TransformPoint({0, -springLength, 0}));
}

}  // namespace

void WheelSuspensionViewSync::OnEntityLateUpdate(float /*elapseSeconds*/, float /*realElapseSeconds*/) {
    const WheelSetEntity* owner = OwnerEntityType();
    PlaceView(owner->FrontLeftWheelView(), owner->FrontLeftWheelController());
    PlaceView(owner->FrontRightWheelView(), owner->FrontRightWheelController());
    PlaceView(owner->RearLeftWheelView(), owner->RearLeftWheelController());
    PlaceView(owner->RearRightWheelView(), owner->RearRightWheelController());
}

}  // namespace Game
