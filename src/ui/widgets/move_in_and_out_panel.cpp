/*
 * Both moves take the same path: stop the panel's tweens, turn the marker objects' world positions
 * into the space of the panel's parent, build an eased tween and pass it to Track. Track raises
 * the shared isMoving flag and lowers it once the landing callback has run.
 */
#include "ui/widgets/move_in_and_out_panel.h"

#include <utility>

#include "platform/engine/object.h"

namespace Game {

void MoveInAndOutPanel::MoveIn(Callback onComplete) {
    rt::Transform* panel = rootTransform->transform();
    // Must come before the jump below, or a tween still running could move the panel off its start
    // point.
    rt::TweenManager::Require().Kill(panel);
    const rt::Vector3 outside = ToParentSpace(outsidePoint->position());
    const rt::Vector3 inside = ToParentSpace(insidePoint->position());
    panel->SetLocalPosition(outside);
    rt::Tween tween = rt::TweenLocalPosition(panel, inside, moveInTime).SetEase(moveInEaseType);
    Track(tween, std::move(onComplete));
}

void MoveInAndOutPanel::MoveOut(Callback onComplete) {
    rt::RectTransform* panel = rootTransform.Get();
    rt::TweenManager::Require().Kill(panel->transform());
    const rt::Vector3 outside = ToParentSpace(outsidePoint->position());
    rt::Tween tween = rt::TweenTo<rt::Vector2>([panel] { return panel->anchoredPosition(); },
                                               [panel](const rt::Vector2& p) { panel->SetAnchoredPosition(p); },
                                               rt::Vector2{outside.x, outside.y}, moveOutTime)
                          .SetTarget(panel->transform())
                          .SetLink(panel->gameObject())
                          .SetEase(moveOutEaseType);
    Track(tween, std::move(onComplete));
}

void MoveInAndOutPanel::Track(rt::Tween& tween, Callback onComplete) {
    isMoving = true;
    // The tween can outlive this component, so the callback holds a weak reference; once the
    // component is gone, the caller's onComplete is dropped too.
    tween.OnComplete([self = rt::WeakRef<MoveInAndOutPanel>(this), onComplete = std::move(onComplete)] {
        MoveInAndOutPanel* panel = self.Get();
        if (panel == nullptr) return;
        if (onComplete) onComplete();
        panel->isMoving = false;
    });
}

void MoveInAndOutPanel::OnDisable() {
    isMoving = false;
}

rt::Vector3 MoveInAndOutPanel::ToParentSpace(const rt::Vector3& world) const {
    rt::Transform* parent = rootTransform->transform()->parent();
    // Without a parent, local and world space are the same.
    return parent != nullptr ? parent->InverseTransformPoint(world) : world;
}

}  // namespace Game
