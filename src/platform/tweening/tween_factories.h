#pragma once

#include <cstddef>
#include <functional>
#include <type_traits>

#include "platform/engine/math.h"
#include "platform/tweening/cubic_bezier.h"
#include "platform/tweening/tween.h"

namespace rt {

class Transform;

// Tweens of a transform. Each targets the Transform* (for TweenManager::Kill) and is linked to its game
// object: once that object is destroyed the tween dies quietly and never touches the transform again.
// `duration` is in seconds; the start value is read when the tween starts.
Tween TweenPosition(Transform* transform, const Vector3& end, float duration);
Tween TweenLocalPosition(Transform* transform, const Vector3& end, float duration);
Tween TweenLocalScale(Transform* transform, const Vector3& end, float duration);

// Keeps blocks for `count` more of the tweens above alive at once (made now if there are not that
// many yet), so the first ones of a race (a passenger's walk) allocate nothing; and gives them back.
// Paired by whoever will run them, e.g. an entity built at level load.
void ReserveTransformTweens(std::size_t count);
void ReleaseTransformTweens(std::size_t count);

// Moves the transform's world position along `path` at an even speed (the path's resolution sets how
// even), in full 3D. Starts at the path's start whatever the transform's position was.
Tween TweenPath(Transform* transform, const CubicBezier& path, float duration);

// Tweens any value reached through a getter and a setter: float, Vector2, Vector3 or Color (a graphic's
// colour, an audio volume, a label's number, an anchored position). Set a target and a link on the result
// so it can be killed by key and dies with its owner.
template <class T>
Tween TweenTo(std::type_identity_t<std::function<T()>> getter,
              std::type_identity_t<std::function<void(const T&)>> setter, const T& end, float duration);

extern template Tween TweenTo<float>(std::function<float()>, std::function<void(const float&)>, const float&,
                                     float);
extern template Tween TweenTo<Vector2>(std::function<Vector2()>, std::function<void(const Vector2&)>,
                                       const Vector2&, float);
extern template Tween TweenTo<Vector3>(std::function<Vector3()>, std::function<void(const Vector3&)>,
                                       const Vector3&, float);
extern template Tween TweenTo<Color>(std::function<Color()>, std::function<void(const Color&)>, const Color&,
                                     float);

}  // namespace rt
