#pragma once

#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/object.h"
#include "platform/rendering/ui_draw_list.h"

namespace rt {

class Camera;
class CanvasScaler;
class Graphic;
class RectTransform;

// The root of a UI tree, drawn as one batched vertex list. With a render camera it is a "screen space,
// camera" canvas: it covers that camera's viewport, stands plane distance in front of it (so world
// positions of UI objects are real, for effects that fly between them) and is drawn by that camera's
// view after its 3D image. Without one it covers the screen in pixels and is drawn over the finished
// image. Its size is the covered pixels over the scale factor (its CanvasScaler's, else 1), so
// children lay out in reference units; it lays out again when the screen or viewport changes.
//
// Drawing order: canvases by sorting order, then plane distance (nearer last); graphics within one
// in hierarchy order. Each frame before drawing (the pipeline's PrepareDraw) it checks its graphics
// and rebuilds its vertex list only when one of them changed, was added or went away.
//
// A canvas under another canvas draws its own graphics with its own sorting order, over the root's
// camera; its rectangle is laid out like any other.
class Canvas : public Component, public UiDrawSource {
public:
    Canvas();
    ~Canvas() override;

    Camera* worldCamera() const { return camera_.Get(); }
    void SetWorldCamera(Camera* camera);
    // Metres in front of the camera.
    float planeDistance() const { return planeDistance_; }
    void SetPlaneDistance(float metres);
    int sortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) { sortingOrder_ = order; }

    bool isRootCanvas() const;
    // The outermost canvas above this one, or this one. Kept until a transform is re-parented or a
    // canvas made or destroyed anywhere, so a frame's many layout and draw questions walk the
    // hierarchy once.
    Canvas* rootCanvas();
    // Screen pixels per canvas unit (the root's, for a nested canvas).
    float scaleFactor() const;
    // The screen pixels the root canvas covers (origin bottom left).
    Rect pixelRect() const;

    // Screen pixels to this canvas's local units (its rectangle is centred on its origin). False when
    // the point is outside the covered pixels.
    bool ScreenToCanvasPoint(const Vector2& screenPoint, Vector2& canvasPoint);
    // World to this canvas's local space.
    Matrix4 CanvasFromWorld() const;

    // Lays out again now if the screen, viewport, camera or scaler changed since the last time.
    void UpdateLayout();

    // Graphics drawn by this canvas, in drawing order (hierarchy order once sorted).
    const std::vector<Graphic*>& graphics();
    // Rebuilds of the vertex list so far (tests and benchmarks).
    int rebuildCount() const { return rebuildCount_; }
    // Second texture coordinates of the vertices, one per vertex (see UiMeshBuilder); no backend
    // draws with them yet.
    const std::vector<Vector4>& uv2() const { return uv2_; }

    // Enabled canvases, in creation order.
    static const std::vector<Canvas*>& All();

    // UiDrawSource
    void PrepareDraw() override;
    const Camera* drawCamera() const override;
    int drawSortingOrder() const override { return sortingOrder_; }
    float drawPlaneDistance() const override { return planeDistance_; }

    template <class V>
    void VisitFields(V& v) {
        v.Field("planeDistance", planeDistance_);
        v.Field("sortingOrder", sortingOrder_);
    }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class Graphic;
    void AddGraphic(Graphic* graphic);
    void RemoveGraphic(Graphic* graphic);
    void SortGraphics();
    void CollectInOrder(const Transform& transform);
    void Place(const Rect& pixels, float scale);
    void Rebuild();
    RectTransform* OwnRect();

    WeakRef<Camera> camera_;
    float planeDistance_ = 100.0f;
    int sortingOrder_ = 0;
    RectTransform* rect_ = nullptr;

    std::vector<Graphic*> graphics_;
    std::vector<Vector4> uv2_;
    std::vector<Graphic*> unsorted_;  // scratch while sorting
    bool orderDirty_ = false;
    bool meshDirty_ = true;
    int rebuildCount_ = 0;

    // What the last layout used.
    Rect laidOutPixels_{0, 0, -1, -1};
    float laidOutScale_ = 0.0f;
    unsigned laidOutScalerVersion_ = 0;
    const Camera* laidOutCamera_ = nullptr;
    unsigned laidOutCameraWorldVersion_ = 0;
    float laidOutFieldOfView_ = 0.0f;
    float laidOutPlaneDistance_ = 0.0f;

    // rootCanvas's last answer and the hierarchy and canvas versions it was found under.
    Canvas* root_ = nullptr;
    unsigned rootHierarchyVersion_ = 0;
    unsigned rootCanvasVersion_ = 0;
};

}  // namespace rt
