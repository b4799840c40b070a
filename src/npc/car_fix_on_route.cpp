#include "npc/car_fix_on_route.h"

#include "core/game_utility.h"
#include "platform/engine/transform.h"

namespace Game {

void CarFixOnRoute::OnEntityFixedUpdate(float /*elapseSeconds*/, float /*realElapseSeconds*/) {
    rt::Spline* lane = SplineComputer.Get();
    if (lane == nullptr) return;
    rt::Transform* transform = OwnerTransform();
    const rt::Vector3 position = transform->position();
    rt::SplineSample& sample = GameUtility::tempSplineSample;
    // The car moves on from where it was last put, so the search starts there.
    lane->Project(position, PathPercent, sample);
    // The lane fixes where the car is across the road and how it faces; its height is its own.
    transform->SetPositionAndRotation(rt::Vector3(sample.position.x, position.y, sample.position.z),
                                      sample.rotation);
    PathPercent = sample.percent;
}

}  // namespace Game
