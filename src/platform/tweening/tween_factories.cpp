/*
 * Builds tween cores from plain arguments and hands them to the running manager. The transform
 * factories differ only in the accessors they pass to one shared helper, which sets the kill key
 * and the link before the core starts running. Vector3 value tweens take recycled blocks that can
 * be reserved ahead, while path tweens are allocated normally.
 */
#include "platform/tweening/tween_factories.h"

#include <memory>
#include <stdexcept>
#include <utility>

#include "platform/engine/game_object.h"
#include "platform/engine/recycled_blocks.h"
#include "platform/engine/transform.h"
#include "platform/tweening/tween_manager.h"
#include "platform/tweening/value_tween.h"

namespace rt {

namespace {

// The manager and the returned handle each own a share of the core, so dropping the handle does
// not stop the tween. Throws std::logic_error when there is no manager.
Tween Run(std::shared_ptr<detail::TweenCore> core) {
    TweenManager::Require().Add(core);
    return Tween(std::move(core));
}

// Rejects null before a lambda captures the transform by reference.
Transform& Checked(Transform* transform) {
    if (transform == nullptr) throw std::invalid_argument("a transform tween needs a transform");
    return *transform;
}

// A tween of one Vector3 property of a transform, keyed by it and linked to its object. Value tweens
// come and go all the time (every pop, wave and walk), so their blocks are recycled.
Tween TransformTween(Transform* transform, Vector3 (*get)(const Transform&),
                     void (*set)(Transform&, const Vector3&), const Vector3& end, float duration) {
    Transform& t = Checked(transform);
    // The lambdas hold a bare reference to the transform. That works because Goto tests the link
    // before it calls OnStart or Play, so a destroyed owner ends the tween before either lambda
    // runs.
    auto core = MakeRecycled<detail::ValueTween<Vector3>>(
        [&t, get] { return get(t); }, [&t, set](const Vector3& v) { set(t, v); }, end, duration);
    core->target = transform;
    core->SetLink(t.gameObject());
    return Run(std::move(core));
}

}  // namespace

void ReserveTransformTweens(std::size_t count) {
    // The factory only makes tweens with dummy accessors to obtain blocks of the right type; they
    // never go through Run, so the manager never advances them.
    ReserveRecycled<detail::ValueTween<Vector3>>(count, [] {
        return MakeRecycled<detail::ValueTween<Vector3>>([] { return Vector3{}; }, [](const Vector3&) {},
                                                         Vector3{}, 0.0);
    });
}

void ReleaseTransformTweens(std::size_t count) {
    ReleaseRecycled<detail::ValueTween<Vector3>>(count);
}

Tween TweenPosition(Transform* transform, const Vector3& end, float duration) {
    // Lambdas without captures convert to the plain function pointers the helper takes, so the
    // accessors add just one pointer to each closure.
    return TransformTween(
        transform, [](const Transform& t) { return t.position(); },
        [](Transform& t, const Vector3& v) { t.SetPosition(v); }, end, duration);
}

Tween TweenLocalPosition(Transform* transform, const Vector3& end, float duration) {
    return TransformTween(
        transform, [](const Transform& t) { return t.localPosition(); },
        [](Transform& t, const Vector3& v) { t.SetLocalPosition(v); }, end, duration);
}

Tween TweenLocalScale(Transform* transform, const Vector3& end, float duration) {
    return TransformTween(
        transform, [](const Transform& t) { return t.localScale(); },
        [](Transform& t, const Vector3& v) { t.SetLocalScale(v); }, end, duration);
}

Tween TweenPath(Transform* transform, const CubicBezier& path, float duration) {
    Transform& t = Checked(transform);
    // Needs no getter, because the curve supplies its own start point.
    auto core =
        std::make_shared<detail::PathTween>([&t](const Vector3& v) { t.SetPosition(v); }, path, duration);
    core->target = transform;
    core->SetLink(t.gameObject());
    return Run(std::move(core));
}

// std::type_identity_t keeps the accessors out of deduction, so lambdas can be passed directly and
// T comes from `end` alone. An end of 1.0f gives float, but a plain 1 gives int, which has no
// instantiation below and fails to link.
template <class T>
Tween TweenTo(std::type_identity_t<std::function<T()>> getter,
              std::type_identity_t<std::function<void(const T&)>> setter, const T& end, float duration) {
    // An empty function would otherwise throw only when first called, during a later tick far from
    // the faulty call.
    if (!getter || !setter) throw std::invalid_argument("TweenTo needs a getter and a setter");
    return Run(MakeRecycled<detail::ValueTween<T>>(std::move(getter), std::move(setter), end, duration));
}

template Tween TweenTo<float>(std::function<float()>, std::function<void(const float&)>, const float&, float);
template Tween TweenTo<Vector2>(std::function<Vector2()>, std::function<void(const Vector2&)>, const Vector2&,
                                float);
template Tween TweenTo<Vector3>(std::function<Vector3()>, std::function<void(const Vector3&)>, const Vector3&,
                                float);
template Tween TweenTo<Color>(std::function<Color()>, std::function<void(const Color&)>, const Color&, float);

}  // namespace rt
