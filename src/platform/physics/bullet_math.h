#pragma once

// Conversions between the game's GLM types and Bullet's. Both use the same axes (y up, z forward) and
// metres, so these are plain copies; included only by the physics sources, never by game code.
#include <btBulletDynamicsCommon.h>

#include "platform/engine/math.h"

namespace rt::bullet {

inline btVector3 ToBt(const Vector3& v) {
    return {v.x, v.y, v.z};
}
inline Vector3 FromBt(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}

inline btQuaternion ToBt(const Quaternion& q) {
    return {q.x, q.y, q.z, q.w};
}
inline Quaternion FromBt(const btQuaternion& q) {
    return Quaternion(q.w(), q.x(), q.y(), q.z());
}

inline btTransform ToBt(const Vector3& position, const Quaternion& rotation) {
    return btTransform(ToBt(rotation), ToBt(position));
}

}  // namespace rt::bullet
