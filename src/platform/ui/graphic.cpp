/*
 * Ties a drawable component to its canvas and tells that canvas when a rebuild is due. Enabling
 * registers it with the nearest canvas, and disabling or destroying it takes it out again. Setters
 * raise a version number, which ChangedSinceDrawn compares, with those of the transform and
 * rectangle, against the values MarkDrawn saved.
 */
#include "platform/ui/graphic.h"

#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_mesh_builder.h"

namespace rt {

Graphic::Graphic() = default;

Graphic::~Graphic() {
    LeaveCanvas();
}

void Graphic::SetColor(const Color& color) {
    if (color == color_) return;
    color_ = color;
    SetVerticesDirty();
}

void Graphic::SetTint(const Color& tint) {
    if (tint == tint_) return;
    tint_ = tint;
    SetVerticesDirty();
}

// There is no equality test here: setting the same material again is how edits made to it get
// drawn.
void Graphic::SetMaterial(std::shared_ptr<Material> material) {
    material_ = std::move(material);
    SetVerticesDirty();
}

RectTransform* Graphic::rectTransform() const {
    // A null result is not kept, so the lookup is repeated until the rectangle exists.
    if (rect_ == nullptr) rect_ = gameObject()->GetComponent<RectTransform>();
    return rect_;
}

void Graphic::Awake() {
    // Every graphic has a rectangle to draw in.
    if (rectTransform() == nullptr) rect_ = gameObject()->AddComponent<RectTransform>();
}

void Graphic::OnEnable() {
    Canvas* canvas = gameObject()->GetComponentInParent<Canvas>();
    canvas_ = canvas;
    if (canvas != nullptr) canvas->AddGraphic(this);
    SetVerticesDirty();
}

void Graphic::OnDisable() {
    LeaveCanvas();
}

void Graphic::LeaveCanvas() {
    // The weak reference yields null once the canvas is gone, and clearing it makes a second call,
    // from the destructor after OnDisable, do nothing.
    if (Canvas* canvas = canvas_.Get()) canvas->RemoveGraphic(this);
    canvas_ = nullptr;
}

Color Graphic::DrawColor() const {
    return {color_.r * tint_.r, color_.g * tint_.g, color_.b * tint_.b, color_.a * tint_.a};
}

bool Graphic::ContainsCanvasPoint(const Vector2& canvasPoint) const {
    const Canvas* canvas = canvas_.Get();
    const RectTransform* rect = rectTransform();
    if (canvas == nullptr || rect == nullptr) return false;
    // The product maps local to canvas units and its inverse goes back: for a graphic at canvas x
    // 100 with scale 2, the point x 110 becomes local x 5.
    Matrix4 canvasToLocal = glm::inverse(canvas->CanvasFromWorld() * transform()->localToWorldMatrix());
    Vector4 local = canvasToLocal * Vector4(canvasPoint.x, canvasPoint.y, 0.0f, 1.0f);
    Rect r = rect->rect();
    return local.x >= r.x && local.x <= r.x + r.width && local.y >= r.y && local.y <= r.y + r.height;
}

bool Graphic::ChangedSinceDrawn() const {
    const RectTransform* rect = rectTransform();
    // version_ starts at 1 and drawnVersion_ at 0, so a new graphic counts as changed.
    return version_ != drawnVersion_ || transform()->worldVersion() != drawnWorldVersion_ ||
           (rect != nullptr && rect->layoutVersion() != drawnLayoutVersion_);
}

void Graphic::MarkDrawn() {
    drawnVersion_ = version_;
    drawnWorldVersion_ = transform()->worldVersion();
    if (const RectTransform* rect = rectTransform()) drawnLayoutVersion_ = rect->layoutVersion();
}

void Graphic::PopulateMesh(UiMeshBuilder& builder) {
    Rect r = rectTransform()->rect();
    builder.SetTexture(nullptr, material_.get());
    builder.AddQuad({r.x, r.y}, {r.x + r.width, r.y + r.height}, {0, 1}, {1, 0}, DrawColor());
}

}  // namespace rt
