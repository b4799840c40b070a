/*
 * Fits a UI tree to the screen or to a camera's viewport and turns its graphics into one vertex
 * list. Changes are noted as flags or found by comparing with stored values, and the work is done
 * on demand: layout and sorting come before the mesh rebuild, since both can mark the mesh stale.
 * Vertices are kept in the canvas's own space, so a camera that merely moves changes the model
 * matrix and not the mesh. Nested canvases take camera, covered pixels and scale from the
 * outermost canvas, found by a cached walk up the parents.
 */
#include "platform/ui/canvas.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "platform/engine/game_object.h"
#include "platform/engine/screen.h"
#include "platform/engine/transform.h"
#include "platform/rendering/camera.h"
#include "platform/rendering/enabled_set.h"
#include "platform/ui/canvas_scaler.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_mesh_builder.h"

namespace rt {

namespace {

// Bumped when a canvas is made or destroyed: which ancestors hold one changes.
unsigned canvasVersion = 1;

}  // namespace

Canvas::Canvas() {
    ++canvasVersion;
}

// Raising the version keeps other canvases from returning a cached root_ that points here; leaving
// the enabled list drops the raw pointer held there.
Canvas::~Canvas() {
    ++canvasVersion;
    EnabledSet<Canvas>::Remove(this);
}

const std::vector<Canvas*>& Canvas::All() {
    return EnabledSet<Canvas>::All();
}

void Canvas::SetWorldCamera(Camera* camera) {
    camera_ = camera;
    UpdateLayout();
}

void Canvas::SetPlaneDistance(float metres) {
    // The negated comparison refuses NaN along with zero and negative distances.
    if (!(metres > 0.0f)) throw std::invalid_argument("Canvas: plane distance must be positive");
    planeDistance_ = metres;
    UpdateLayout();
}

RectTransform* Canvas::OwnRect() {
    if (rect_ == nullptr) {
        rect_ = gameObject()->GetComponent<RectTransform>();
        if (rect_ == nullptr) rect_ = gameObject()->AddComponent<RectTransform>();
    }
    return rect_;
}

void Canvas::Awake() {
    OwnRect();
}

void Canvas::OnEnable() {
    EnabledSet<Canvas>::Add(this);
    Register();
    // No scale factor is 0, so a root canvas cannot take UpdateLayout's early return and counts as
    // resized, which also marks its mesh stale.
    laidOutScale_ = 0.0f;  // lay out afresh: the screen may have changed while it was off
    UpdateLayout();
}

void Canvas::OnDisable() {
    EnabledSet<Canvas>::Remove(this);
    Unregister();
}

bool Canvas::isRootCanvas() const {
    return const_cast<Canvas*>(this)->rootCanvas() == this;
}

// The walk goes on to the top instead of stopping at the first canvas, so the last one assigned is
// the outermost. The cached answer holds only while both counters stand where they did when it was
// stored.
Canvas* Canvas::rootCanvas() {
    if (root_ != nullptr && rootHierarchyVersion_ == Transform::HierarchyVersion() &&
        rootCanvasVersion_ == canvasVersion)
        return root_;
    Canvas* root = this;
    for (const Transform* t = transform()->parent(); t != nullptr; t = t->parent()) {
        if (auto* canvas = t->gameObject()->GetComponent<Canvas>()) root = canvas;
    }
    root_ = root;
    rootHierarchyVersion_ = Transform::HierarchyVersion();
    rootCanvasVersion_ = canvasVersion;
    return root;
}

const Camera* Canvas::drawCamera() const {
    return const_cast<Canvas*>(this)->rootCanvas()->camera_.Get();
}

Rect Canvas::pixelRect() const {
    const Camera* camera = drawCamera();
    if (camera != nullptr) return camera->PixelRect();
    return {0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
}

float Canvas::scaleFactor() const {
    Canvas* root = const_cast<Canvas*>(this)->rootCanvas();
    // This recursion ends after one step, because the outermost canvas is its own root.
    if (root != this) return root->scaleFactor();
    const CanvasScaler* scaler = gameObject()->GetComponent<CanvasScaler>();
    Rect pixels = pixelRect();
    return scaler != nullptr ? scaler->ScaleFactor({pixels.width, pixels.height}) : 1.0f;
}

Matrix4 Canvas::CanvasFromWorld() const {
    return transform()->worldToLocalMatrix();
}

// Points on the edges count as inside. With pixels 1080 x 1920 from (0, 0) and scale 2, the point
// (810, 1440) lies (270, 480) from the centre and becomes (135, 240) in root units.
bool Canvas::ScreenToCanvasPoint(const Vector2& screenPoint, Vector2& canvasPoint) {
    UpdateLayout();
    Rect pixels = pixelRect();
    if (screenPoint.x < pixels.x || screenPoint.y < pixels.y || screenPoint.x > pixels.x + pixels.width ||
        screenPoint.y > pixels.y + pixels.height)
        return false;
    Canvas* root = rootCanvas();
    Vector2 centre{pixels.x + pixels.width * 0.5f, pixels.y + pixels.height * 0.5f};
    Vector2 rootPoint = (screenPoint - centre) / scaleFactor();
    if (root == this) {
        canvasPoint = rootPoint;
    } else {
        // A nested canvas may be moved, turned or scaled against the root, so the point, taken on
        // the root's plane, goes through world space into this canvas's space, where its depth is
        // dropped.
        Matrix4 rootToThis = CanvasFromWorld() * root->transform()->localToWorldMatrix();
        Vector4 p = rootToThis * Vector4(rootPoint.x, rootPoint.y, 0.0f, 1.0f);
        canvasPoint = {p.x, p.y};
    }
    return true;
}

void Canvas::UpdateLayout() {
    if (!isRootCanvas()) return;
    const Camera* camera = camera_.Get();
    const CanvasScaler* scaler = gameObject()->GetComponent<CanvasScaler>();
    Rect pixels = pixelRect();
    float scale = scaleFactor();
    // 0 stands for no scaler, so adding one whose own version is still 0 shows up as a change.
    unsigned scalerVersion = scaler != nullptr ? scaler->version() + 1 : 0;
    unsigned cameraVersion = camera != nullptr ? camera->transform()->worldVersion() : 0;
    float fieldOfView = camera != nullptr ? camera->fieldOfView() : 0.0f;
    if (pixels == laidOutPixels_ && scale == laidOutScale_ && scalerVersion == laidOutScalerVersion_ &&
        camera == laidOutCamera_ && cameraVersion == laidOutCameraWorldVersion_ && fieldOfView == laidOutFieldOfView_ &&
        planeDistance_ == laidOutPlaneDistance_)
        return;
    // A moved camera or a new plane distance only needs the canvas placed again; its size and mesh
    // depend on the pixel size and scale alone.
    bool resized = pixels.width != laidOutPixels_.width || pixels.height != laidOutPixels_.height ||
                   scale != laidOutScale_;
    laidOutPixels_ = pixels;
    laidOutScale_ = scale;
    laidOutScalerVersion_ = scalerVersion;
    laidOutCamera_ = camera;
    laidOutCameraWorldVersion_ = cameraVersion;
    laidOutFieldOfView_ = fieldOfView;
    laidOutPlaneDistance_ = planeDistance_;

    RectTransform* rect = OwnRect();
    rect->SetDrivenByCanvas(true);
    Place(pixels, scale);
    if (resized) {
        rect->SetPivot({0.5f, 0.5f});
        // Covering 1440 x 2560 pixels at scale 4/3 gives 1080 x 1920 units, so children see the
        // same size as on a 1080 x 1920 screen at scale 1.
        rect->SetSizeDelta({pixels.width / scale, pixels.height / scale});
        meshDirty_ = true;  // text rasterises at the new pixel size
    }
    rect->Layout();
}

void Canvas::Place(const Rect& pixels, float scale) {
    Transform* t = transform();
    const Camera* camera = camera_.Get();
    Vector3 position;
    Quaternion rotation = IdentityRotation();
    float unitSize = scale;  // world size of one canvas unit: pixels without a camera
    if (camera != nullptr && pixels.height > 0.0f) {
        const Transform* eye = camera->transform();
        rotation = eye->rotation();
        position = eye->position() + eye->forward() * planeDistance_;
        // Height of the camera's view at the plane. At distance 100 and a 60 degree field of view
        // it is 2 * 100 * tan(30°), about 115.5; over 1920 pixels at scale 1 each unit is about
        // 0.06 world units, so the canvas exactly fills the view's height.
        float viewHeight = 2.0f * planeDistance_ * std::tan(glm::radians(camera->fieldOfView()) * 0.5f);
        unitSize = viewHeight * scale / pixels.height;
    } else {
        position = {pixels.x + pixels.width * 0.5f, pixels.y + pixels.height * 0.5f, 0.0f};
    }
    t->SetPositionAndRotation(position, rotation);
    Vector3 parentScale = t->parent() != nullptr ? t->parent()->lossyScale() : Vec3::one;
    // Local scale is multiplied by the parent's, so dividing by that first leaves the canvas with
    // unitSize as its world scale.
    t->SetLocalScale(Vector3(unitSize) / parentScale);
}

void Canvas::AddGraphic(Graphic* graphic) {
    graphics_.push_back(graphic);
    orderDirty_ = true;
}

void Canvas::RemoveGraphic(Graphic* graphic) {
    // Taking one out leaves the others in order, so the mesh goes stale but no new sort is needed.
    std::erase(graphics_, graphic);
    meshDirty_ = true;
}

const std::vector<Graphic*>& Canvas::graphics() {
    if (orderDirty_) SortGraphics();
    return graphics_;
}

void Canvas::SortGraphics() {
    // Hierarchy order is the order of a depth-first walk; only graphics registered here are kept.
    unsorted_.swap(graphics_);
    // The old list now sits in unsorted_, which serves as the set of registered graphics while
    // graphics_ is refilled. A graphic registered twice comes out once.
    graphics_.clear();
    CollectInOrder(*transform());
    // Registered ones the walk did not reach (inactive parents on the way) keep their relative order.
    for (Graphic* graphic : unsorted_) {
        if (std::find(graphics_.begin(), graphics_.end(), graphic) == graphics_.end()) graphics_.push_back(graphic);
    }
    unsorted_.clear();
    orderDirty_ = false;
    meshDirty_ = true;
}

// An object's own graphics come before those of its children, so children draw over their parents.
// The walk also enters nested canvases, whose graphics are passed over unless they are registered
// here.
void Canvas::CollectInOrder(const Transform& t) {
    for (const auto& component : t.gameObject()->components()) {
        auto* graphic = dynamic_cast<Graphic*>(component.get());
        if (graphic != nullptr && std::find(unsorted_.begin(), unsorted_.end(), graphic) != unsorted_.end())
            graphics_.push_back(graphic);
    }
    for (const Transform* child : t.children()) CollectInOrder(*child);
}

void Canvas::PrepareDraw() {
    UpdateLayout();
    if (orderDirty_) SortGraphics();
    // One changed graphic is enough to rebuild the whole list, so the search stops at the first.
    if (!meshDirty_) {
        for (const Graphic* graphic : graphics_) {
            if (graphic->ChangedSinceDrawn()) {
                meshDirty_ = true;
                break;
            }
        }
    }
    // Read after UpdateLayout, which may just have moved the transform, and refreshed even when
    // the mesh is kept.
    model_ = transform()->localToWorldMatrix();
    if (meshDirty_) Rebuild();
}

void Canvas::Rebuild() {
    vertices_.clear();
    batches_.clear();
    uv2_.clear();
    const Matrix4 canvasFromWorld = CanvasFromWorld();
    Rect pixels = pixelRect();
    UiMeshBuilder builder(vertices_, batches_, uv2_, scaleFactor(), {pixels.width, pixels.height});
    for (Graphic* graphic : graphics_) {
        // The product maps the graphic's local space to the canvas's, so movement shared by both
        // cancels out and needs no rebuild.
        builder.BeginGraphic(canvasFromWorld * graphic->transform()->localToWorldMatrix());
        graphic->PopulateMesh(builder);
        graphic->MarkDrawn();
    }
    meshDirty_ = false;
    ++rebuildCount_;
    MarkRebuilt();
}

}  // namespace rt
