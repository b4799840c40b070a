#include "vehicle/wheel_bottom_out_handle.h"

#include <cstddef>

#include "platform/engine/math.h"
#include "platform/physics/rigidbody.h"
#include "vehicle/wheel_controller.h"

namespace Game {

namespace {
constexpr std::size_t kWheelCount = 4;  // a bus; more wheels grow the list once
}

WheelBottomOutHandle::WheelBottomOutHandle() {
    bottomOutWheelControllers.reserve(kWheelCount);
}

void WheelBottomOutHandle::OnEntityFixedUpdate(float /*elapseSeconds*/, float /*realElapseSeconds*/) {
    const WheelSetEntity* owner = OwnerEntityType();
    bottomOutWheelControllers.clear();
    for (WheelController* wheel : owner->AllWheelControllers()) {
        if (wheel->Suspension().springBottomOut) bottomOutWheelControllers.push_back(wheel);
    }
    if (bottomOutWheelControllers.empty()) return;

    // A running pairwise mean: each later wheel weighs as much as all earlier ones together.
    rt::Vector3 normal = bottomOutWheelControllers.front()->GroundNormal();
    for (std::size_t i = 1; i < bottomOutWheelControllers.size(); ++i) {
        normal = (normal + bottomOutWheelControllers[i]->GroundNormal()) * 0.5f;
    }
    normal = glm::normalize(normal);

    rt::Rigidbody* body = owner->Rigidbody();
    const rt::Vector3 velocity = body->velocity();
    const float intoGround = glm::dot(velocity, normal);
    if (intoGround < 0) body->SetVelocity(velocity - normal * intoGround);
}

}  // namespace Game
