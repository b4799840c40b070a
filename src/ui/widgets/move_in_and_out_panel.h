#pragma once

#include <functional>

#include "platform/scene_loader/object_ref.h"
#include "platform/tweening.h"
#include "platform/ui_toolkit.h"

namespace Game {

// Slides a panel between a hidden (outside) and a shown (inside) point, both given as objects whose
// world positions mark them. MoveIn jumps the panel to the outside point and tweens its local position
// to the inside one; MoveOut tweens its anchored position from wherever it stands to the outside point
// (no jump first). A new move kills the running one's tween at once (every tween of the panel), so a
// replaced move never calls its onComplete. The moves advance in the frame's tween phase, on game time;
// onComplete runs there when a move lands.
class MoveInAndOutPanel : public rt::Component {
public:
    using Callback = std::function<void()>;

    // `onComplete` may be empty.
    void MoveIn(Callback onComplete = {});
    void MoveOut(Callback onComplete = {});
    bool IsMoving() const { return isMoving; }

    void SetRootTransform(rt::RectTransform* value) { rootTransform = value; }
    void SetPoints(rt::Transform* inside, rt::Transform* outside) {
        insidePoint = inside;
        outsidePoint = outside;
    }

    // The panel and both points are required. Eases are numbers in files (rt::Ease's order: 0 linear, 2 in-cubic, 3 out-cubic, ...).
    template <class V>
    void VisitFields(V& v) {
        v.RequiredField("rootTransform", rootTransform);
        v.RequiredField("insidePoint", insidePoint);
        v.RequiredField("outsidePoint", outsidePoint);
        v.Field("moveInTime", moveInTime);
        v.Field("moveInEaseType", moveInEaseType);
        v.Field("moveOutTime", moveOutTime);
        v.Field("moveOutEaseType", moveOutEaseType);
    }

    float moveInTime = 1.0f;  // s
    rt::Ease moveInEaseType = rt::Ease::OutCubic;
    float moveOutTime = 1.0f;  // s
    rt::Ease moveOutEaseType = rt::Ease::InCubic;

protected:
    void OnDisable() override;

private:
    // Marks the move running and reports its landing, unless this component is gone by then.
    void Track(rt::Tween& tween, Callback onComplete);
    // A world position in the local space of the panel's parent.
    rt::Vector3 ToParentSpace(const rt::Vector3& world) const;

    rt::ObjectRef<rt::RectTransform> rootTransform;
    rt::ObjectRef<rt::Transform> insidePoint;
    rt::ObjectRef<rt::Transform> outsidePoint;
    bool isMoving = false;
};

}  // namespace Game
