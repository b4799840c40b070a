#pragma once

#include <functional>
#include <memory>

#include "core/simple_object_pool.h"
#include "platform/engine/math.h"
#include "platform/engine/object.h"
#include "platform/tasks.h"
#include "platform/ui_toolkit.h"

namespace Game {

// Flies a burst of icons, copies of a template, along random cubic Bézier curves from around one
// world point to around another (the reward coins flying to the coin counter). Icons leave one every
// burstInterval seconds and each flies eachBurstAnimTime seconds (game time), so a burst of n icons
// completes (n - 1) x burstInterval + eachBurstAnimTime after it starts. The copies live in a pool
// under the template's parent and are reused by later bursts; the template itself is hidden.
//
// The burst runs as a routine on the game's routine runner (CommonUtility::StartCoroutine), so nothing
// flies while that runner is missing. A new burst while one runs cuts the running one short: its icons
// are returned at once and neither of its callbacks runs.
class BurstItemAnimator {
public:
    using Callback = std::function<void()>;

    explicit BurstItemAnimator(rt::RectTransform* itemTemplate);
    ~BurstItemAnimator();
    BurstItemAnimator(const BurstItemAnimator&) = delete;
    BurstItemAnimator& operator=(const BurstItemAnimator&) = delete;

    // Positions are world positions, ranges world units (random offsets inside a disc in the x-y plane),
    // times seconds. Both callbacks may be empty; onEachItemMoveComplete runs as each icon lands.
    void PlayAnimation(int spawnCount, const rt::Vector3& startPosition, float randomStartRange,
                       float startControlPointRange, const rt::Vector3& endPosition, float randomEndRange,
                       float endControlPointRange, float eachBurstAnimTime, float burstInterval, Callback onComplete,
                       Callback onEachItemMoveComplete);
    // Ends the running burst at once: every icon still out is hidden and returned. With
    // callCompleteCallback the burst's onComplete runs (once), else it is dropped.
    void Complete(bool callCompleteCallback);
    // Complete(false), then destroys every copy.
    void Dispose();

    bool IsAnimationComplete() const { return isAnimationComplete; }

private:
    struct Burst {
        int spawnCount;
        rt::Vector3 startPosition;
        float randomStartRange;
        float startControlPointRange;
        rt::Vector3 endPosition;
        float randomEndRange;
        float endControlPointRange;
        float eachBurstAnimTime;
        float burstInterval;
    };

    rt::Routine BurstRoutine(Burst burst, Callback onComplete, Callback onEachItemMoveComplete);
    void Launch(const Burst& burst, const Callback& onEachItemMoveComplete);

    rt::WeakRef<rt::RectTransform> itemTemplate;
    SimpleObjectPool<rt::RectTransform> itemPool;
    rt::RoutineHandle cor;
    Callback onAnimationComplete;
    bool isAnimationComplete = true;
    // Held by this animator only; icon landings outliving it see it expired and do nothing.
    std::shared_ptr<int> alive = std::make_shared<int>(0);
};

}  // namespace Game
