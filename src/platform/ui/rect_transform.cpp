/*
 * Computes a UI rectangle from its parent's size, its anchors, pivot and size delta, and keeps it
 * in place when those change. The position lives in the transform; placedReference_ holds the
 * anchor reference point already included in it, and their difference is the anchored position.
 * Setters update the fields and then run Layout(), which shifts this rectangle and those below it
 * by however far their reference points moved.
 */
#include "platform/ui/rect_transform.h"

#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"

namespace rt {

RectTransform* RectTransform::parentRect() const {
    if (drivenByCanvas_) return nullptr;
    const Transform* parent = transform()->parent();
    return parent != nullptr ? parent->gameObject()->GetComponent<RectTransform>() : nullptr;
}

Vector2 RectTransform::size() const {
    const RectTransform* parent = parentRect();
    Vector2 parentSize = parent != nullptr ? parent->size() : Vector2{0, 0};
    return parentSize * (anchorMax_ - anchorMin_) + sizeDelta_;
}

Rect RectTransform::rect() const {
    Vector2 s = size();
    return {-pivot_.x * s.x, -pivot_.y * s.y, s.x, s.y};
}

Vector2 RectTransform::AnchorReference() const {
    const RectTransform* parent = parentRect();
    if (parent == nullptr) return {0, 0};
    Rect p = parent->rect();
    // With anchors 0 to 1 and pivot 0.25 the fraction is 0.25; in a parent spanning -200 to 200
    // the reference is x -100.
    Vector2 anchor = anchorMin_ + (anchorMax_ - anchorMin_) * pivot_;
    return Vector2{p.x, p.y} + Vector2{p.width, p.height} * anchor;
}

Vector2 RectTransform::anchoredPosition() const {
    Vector3 local = transform()->localPosition();
    // Uses the stored reference, not a fresh one, so the value stays steady between a parent's
    // change and the next layout.
    return Vector2{local.x, local.y} - placedReference_;
}

void RectTransform::SetAnchoredPosition(const Vector2& value) {
    placedReference_ = AnchorReference();
    Vector3 local = transform()->localPosition();
    Vector2 xy = placedReference_ + value;
    transform()->SetLocalPosition({xy.x, xy.y, local.z});
}

void RectTransform::Layout() {
    LayoutSubtree(*transform());
}

void RectTransform::LayoutSubtree(Transform& t) {
    if (auto* rect = t.gameObject()->GetComponent<RectTransform>()) {
        Vector2 reference = rect->AnchorReference();
        if (reference != rect->placedReference_) {
            Vector3 local = t.localPosition();
            // A reference moving from -100 to -150 shifts the local position by -50, so the
            // anchored position is unchanged.
            Vector2 shift = reference - rect->placedReference_;
            rect->placedReference_ = reference;
            t.SetLocalPosition({local.x + shift.x, local.y + shift.y, local.z});
        }
        // Raised even without a shift, since the size may have changed.
        ++rect->layoutVersion_;
    }
    // Objects without a rectangle are walked through too, so rectangles deeper down are still
    // reached.
    for (Transform* child : t.children()) LayoutSubtree(*child);
}

void RectTransform::SetKeepingAnchoredPosition(Vector2& field, const Vector2& value) {
    Vector2 position = anchoredPosition();
    field = value;
    // Stores the reference for the new anchors or pivot, so the Layout() below does not shift this
    // rectangle a second time.
    SetAnchoredPosition(position);
    Layout();
}

void RectTransform::SetAnchorMin(const Vector2& value) {
    SetKeepingAnchoredPosition(anchorMin_, value);
}

void RectTransform::SetAnchorMax(const Vector2& value) {
    SetKeepingAnchoredPosition(anchorMax_, value);
}

void RectTransform::SetPivot(const Vector2& value) {
    SetKeepingAnchoredPosition(pivot_, value);
}

void RectTransform::SetSizeDelta(const Vector2& value) {
    sizeDelta_ = value;
    Layout();
}

Vector2 RectTransform::offsetMin() const {
    return anchoredPosition() - sizeDelta_ * pivot_;
}

Vector2 RectTransform::offsetMax() const {
    return anchoredPosition() + sizeDelta_ * (Vector2{1, 1} - pivot_);
}

// Moves the lower-left corner and leaves the upper-right one. With pivot 0.5, position 0 and size
// delta 100, changing the offset from -50 to -30 gives position 10 and size delta 80, so the other
// offset stays 50.
void RectTransform::SetOffsetMin(const Vector2& value) {
    Vector2 shift = value - offsetMin();
    Vector2 position = anchoredPosition() + shift * (Vector2{1, 1} - pivot_);
    sizeDelta_ -= shift;
    SetAnchoredPosition(position);
    Layout();
}

void RectTransform::SetOffsetMax(const Vector2& value) {
    Vector2 shift = value - offsetMax();
    // The mirror case: the pivot moves by its own fraction of the shift, which keeps the
    // lower-left corner still.
    Vector2 position = anchoredPosition() + shift * pivot_;
    sizeDelta_ += shift;
    SetAnchoredPosition(position);
    Layout();
}

Vector3 RectTransform::localScale() const {
    return transform()->localScale();
}

void RectTransform::SetLocalScale(const Vector3& value) {
    transform()->SetLocalScale(value);
}

}  // namespace rt
