#pragma once

#include "platform/engine/component.h"
#include "platform/engine/math.h"

namespace Game {

// Spins its object about rotateAxis (its own local space) at rotateSpeed degrees per second of game
// time, every frame (update phase). With randomInitialRotation, each enable first turns the object's
// world rotation to a random angle about the z axis.
class TransformRotate : public rt::Component {
public:
    template <class V>
    void VisitFields(V& v) {
        v.Field("rotateAxis", rotateAxis);
        v.Field("rotateSpeed", rotateSpeed);
        v.Field("randomInitialRotation", randomInitialRotation);
    }

    rt::Vector3 rotateAxis{0, 0, 1};
    float rotateSpeed = 180.0f;  // degrees/s
    bool randomInitialRotation = false;

protected:
    void OnEnable() override;
    void Update() override;
};

}  // namespace Game
