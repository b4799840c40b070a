#pragma once

#include "platform/engine/component.h"
#include "platform/engine/math.h"

namespace rt {

// A UI rectangle laid out in its parent's rectangle (units: the canvas's reference units, see
// CanvasScaler). Anchors (0..1 of the parent's size) mark the part of the parent the rectangle is
// attached to; the size is that part's size plus sizeDelta; the pivot (0..1 of its own size) is the
// point the transform's local position stands at; the anchored position is the pivot's offset from
// the anchor reference point (the point of the anchored part at the pivot's fractions).
//
// The transform's local position is the truth: a tween of it moves the rectangle, and the anchored
// position reads it back. When the parent's rectangle changes (a resize, a change above), Layout()
// moves the local position along so that the anchored position stays; setters here run it for their
// own subtree at once, and canvases for their whole tree when the screen changes. An object whose
// parent has no RectTransform is laid out in an empty rectangle at the parent's origin. Local scale
// and rotation are the transform's.
class RectTransform : public Component {
public:
    Vector2 anchorMin() const { return anchorMin_; }
    void SetAnchorMin(const Vector2& value);
    Vector2 anchorMax() const { return anchorMax_; }
    void SetAnchorMax(const Vector2& value);
    Vector2 pivot() const { return pivot_; }
    void SetPivot(const Vector2& value);
    Vector2 sizeDelta() const { return sizeDelta_; }
    void SetSizeDelta(const Vector2& value);
    Vector2 anchoredPosition() const;
    void SetAnchoredPosition(const Vector2& value);
    // Lower-left corner relative to the lower-left anchor, upper-right relative to the upper-right one.
    Vector2 offsetMin() const;
    void SetOffsetMin(const Vector2& value);
    Vector2 offsetMax() const;
    void SetOffsetMax(const Vector2& value);
    Vector3 localScale() const;
    void SetLocalScale(const Vector3& value);

    // In this object's local space (origin at the pivot): x, y is the lower-left corner.
    Rect rect() const;
    Vector2 size() const;

    // The parent's RectTransform, or null.
    RectTransform* parentRect() const;

    // Moves this rectangle and every one below it to follow their parents' rectangles.
    void Layout();

    // Bumped whenever this rectangle's size or place in its parent may have changed (own or an
    // ancestor's setters, layouts that moved it), so graphics notice without a callback per change.
    unsigned layoutVersion() const { return layoutVersion_; }

    // A canvas's own rectangle is set by the canvas (its size, a centred pivot, no parent).
    void SetDrivenByCanvas(bool driven) { drivenByCanvas_ = driven; }
    bool drivenByCanvas() const { return drivenByCanvas_; }

    // Files give the anchored position; the transform's position in the file is overridden by it.
    template <class V>
    void VisitFields(V& v) {
        const bool placed = gameObject() != nullptr;  // a file is also checked on a detached instance
        Vector2 position = placed ? anchoredPosition() : Vector2{0, 0};
        v.Field("anchorMin", anchorMin_);
        v.Field("anchorMax", anchorMax_);
        v.Field("pivot", pivot_);
        v.Field("sizeDelta", sizeDelta_);
        v.Field("anchoredPosition", position);
        if (placed) {
            SetAnchoredPosition(position);
            Layout();
        }
    }

private:
    // The point of the parent's rectangle (parent local space) the anchored position counts from.
    Vector2 AnchorReference() const;
    void LayoutSubtree(Transform& transform);
    // Anchors and pivot: the rectangle moves so that its anchored position stays.
    void SetKeepingAnchoredPosition(Vector2& field, const Vector2& value);

    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 sizeDelta_{100, 100};
    // Where the anchor reference point was when the local position was last written or laid out.
    Vector2 placedReference_{0, 0};
    unsigned layoutVersion_ = 0;
    bool drivenByCanvas_ = false;
};

}  // namespace rt
