/*
 * Launches pooled copies of a template icon one after another and tweens each along its own random
 * curve. PlayAnimation starts BurstRoutine, which calls Launch for each icon, waits for the last
 * flight and then reports completion. Each icon returns itself to the pool when its tween ends,
 * while Complete pulls back those still flying. The routine handle, the completion flag and the
 * stored callback describe the single running burst and are reset together.
 */
#include "ui/widgets/burst_item_animator.h"

#include <cmath>
#include <utility>

#include "core/common_utility.h"
#include "platform/engine/random.h"
#include "platform/tweening.h"
#include "ui/widgets/template_copy.h"

namespace Game {

namespace {

// A point inside a disc of `range` world units about `centre`, in the x-y plane.
rt::Vector3 Scatter(const rt::Vector3& centre, float range) {
    // A range of 0 gives exactly the centre.
    const rt::Vector2 u = rt::Random::insideUnitCircle();
    return centre + rt::Vector3{u.x * range, u.y * range, 0};
}

// `range` world units from `point` in a random direction of the x-y plane.
rt::Vector3 ControlPoint(const rt::Vector3& point, float range) {
    const float a = glm::radians(rt::Random::Range(0.0f, 360.0f));
    // The up direction turned by the angle: 0 degrees points up, and 90 degrees with a range of 2
    // gives an offset of (-2, 0, 0).
    return point + rt::Vector3{-std::sin(a), std::cos(a), 0} * range;
}

}  // namespace

BurstItemAnimator::BurstItemAnimator(rt::RectTransform* itemTemplate)
    : itemTemplate(itemTemplate),
      itemPool(
          [this] {
              // The member is a weak reference; without this-> the name would mean the
              // constructor's parameter.
              rt::RectTransform* original = this->itemTemplate.Get();
              rt::GameObject* copy = TemplateCopy::Copy(*original->gameObject(), original->transform()->parent());
              return copy->GetComponent<rt::RectTransform>();
          },
          [](rt::RectTransform* icon) { icon->gameObject()->SetActive(true); },
          [](rt::RectTransform* icon) {
              // The tween is stopped before the icon is hidden, so a returned icon is not moved on
              // by an old flight or released a second time by it.
              rt::TweenManager::Require().Kill(icon->transform());
              icon->gameObject()->SetActive(false);
          },
          [](rt::RectTransform* icon) { rt::Object::Destroy(icon->gameObject()); }) {
    itemTemplate->gameObject()->SetActive(false);
}

BurstItemAnimator::~BurstItemAnimator() {
    // The icons belong to the scene, which may already be gone; only the routine must not outlive us.
    CommonUtility::StopCoroutine(cor);
}

void BurstItemAnimator::PlayAnimation(int spawnCount, const rt::Vector3& startPosition, float randomStartRange,
                                      float startControlPointRange, const rt::Vector3& endPosition,
                                      float randomEndRange, float endControlPointRange, float eachBurstAnimTime,
                                      float burstInterval, Callback onComplete, Callback onEachItemMoveComplete) {
    // Returns the old burst's icons and drops its callbacks before the new routine takes over the
    // handle.
    if (!isAnimationComplete) Complete(false);
    Burst burst{spawnCount,     startPosition,       randomStartRange,  startControlPointRange, endPosition,
                randomEndRange, endControlPointRange, eachBurstAnimTime, burstInterval};
    cor = CommonUtility::StartCoroutine(BurstRoutine(burst, std::move(onComplete), std::move(onEachItemMoveComplete)));
}

rt::Routine BurstItemAnimator::BurstRoutine(Burst burst, Callback onComplete, Callback onEachItemMoveComplete) {
    if (!isAnimationComplete) Complete(false);
    isAnimationComplete = false;
    // Kept in a member too, so that Complete(true) can run it when the burst is cut short.
    onAnimationComplete = onComplete;
    for (int i = 0; i < burst.spawnCount; ++i) {
        Launch(burst, onEachItemMoveComplete);
        // No wait follows the last launch. Three icons at 0.1 s intervals with 0.5 s flights leave
        // at 0, 0.1 and 0.2 s, and the burst completes at 0.7 s. A count of 0 launches nothing and
        // still completes after one flight time.
        if (i < burst.spawnCount - 1) co_yield rt::WaitForSeconds{burst.burstInterval};
    }
    co_yield rt::WaitForSeconds{burst.eachBurstAnimTime};  // the last icon lands about now
    isAnimationComplete = true;
    onAnimationComplete = {};
    cor = {};  // before the callback, which may start the next burst
    if (onComplete) onComplete();
}

void BurstItemAnimator::Launch(const Burst& burst, const Callback& onEachItemMoveComplete) {
    const rt::Vector3 start = Scatter(burst.startPosition, burst.randomStartRange);
    // Control points are taken around the scattered start and end, not the burst's centres, so
    // each icon gets a curve of its own.
    const rt::Vector3 control1 = ControlPoint(start, burst.startControlPointRange);
    const rt::Vector3 end = Scatter(burst.endPosition, burst.randomEndRange);
    const rt::Vector3 control2 = ControlPoint(end, burst.endControlPointRange);
    rt::RectTransform* icon = itemPool.Spawn();
    // A reused icon still sits where its last flight ended, so it is moved before the tween
    // begins.
    icon->transform()->SetPosition(start);
    rt::TweenPath(icon->transform(), rt::CubicBezier(start, control1, control2, end, 10), burst.eachBurstAnimTime)
        .SetEase(rt::Ease::InOutCubic)
        .OnComplete([this, icon, token = std::weak_ptr<int>(alive), onEachItemMoveComplete] {
            // Must come before anything touches the pool, as the animator behind the captured
            // pointer may be gone.
            if (token.expired()) return;
            // Returned before the callback runs, since that may start or complete a burst, which
            // releases all icons still out.
            itemPool.Release(icon);
            if (onEachItemMoveComplete) onEachItemMoveComplete();
        });
}

void BurstItemAnimator::Complete(bool callCompleteCallback) {
    isAnimationComplete = true;
    CommonUtility::StopCoroutine(cor);
    cor = {};
    itemPool.ReleaseAllObtainedObjects();
    // Taken out first: the callback may start the next burst, which sets its own.
    Callback callback = std::move(onAnimationComplete);
    // A moved-from std::function has no guaranteed state, so it is emptied explicitly.
    onAnimationComplete = {};
    if (callCompleteCallback && callback) callback();
}

void BurstItemAnimator::Dispose() {
    // Brings flying icons back and stops their tweens before the pool destroys the copies.
    Complete(false);
    itemPool.Dispose();
}

}  // namespace Game
