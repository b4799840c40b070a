#pragma once

#include <memory>

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/object.h"
#include "platform/rendering/texture_2d.h"

namespace rt {

class Canvas;
class Material;
class RectTransform;
class UiMeshBuilder;

// Something a canvas draws over a RectTransform, and what the event system hits. While active and
// enabled it belongs to its nearest Canvas (found when enabled: re-enable it after moving it under
// another canvas), which draws its graphics in hierarchy order. The vertex colour is color() times
// tint() (the tint is a button's; the colour is the owner's to set and tween). Changing anything that
// shows marks it changed; its canvas rebuilds once before the next frame draws.
class Graphic : public Component {
public:
    Graphic();
    ~Graphic() override;

    Color color() const { return color_; }
    void SetColor(const Color& color);
    Color tint() const { return tint_; }
    void SetTint(const Color& tint);
    // Null: the plain UI material. Not owned beyond the shared pointer; a material's own edits are not
    // watched (set it again to show them).
    const std::shared_ptr<Material>& material() const { return material_; }
    void SetMaterial(std::shared_ptr<Material> material);
    // Whether the event system's raycasts can hit it.
    bool raycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool value) { raycastTarget_ = value; }

    RectTransform* rectTransform() const;
    // The canvas it draws in, or null while not active and enabled.
    Canvas* canvas() const { return canvas_.Get(); }

    // Whether a point in its canvas's local units lies inside its rectangle (through its own rotation
    // and scale).
    bool ContainsCanvasPoint(const Vector2& canvasPoint) const;

    // Marks it for its canvas's next rebuild.
    void SetVerticesDirty() { ++version_; }

    // For its canvas: whether anything drawn changed since MarkDrawn (colour, sprite, text, the
    // transform or rectangle, its own or an ancestor's).
    bool ChangedSinceDrawn() const;
    void MarkDrawn();
    // Adds its quads. The base draws its rectangle as one quad of its colour.
    virtual void PopulateMesh(UiMeshBuilder& builder);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // The vertex colour.
    Color DrawColor() const;

    template <class V>
    void VisitGraphicFields(V& v) {
        v.Field("color", color_);
        v.Field("raycastTarget", raycastTarget_);
        SetVerticesDirty();
    }

private:
    void LeaveCanvas();

    Color color_{1, 1, 1, 1};
    Color tint_{1, 1, 1, 1};
    std::shared_ptr<Material> material_;
    bool raycastTarget_ = true;
    mutable RectTransform* rect_ = nullptr;  // on the same object: lives as long as this does
    WeakRef<Canvas> canvas_;
    unsigned version_ = 1;
    // What the last rebuild saw.
    unsigned drawnVersion_ = 0;
    unsigned drawnWorldVersion_ = 0;
    unsigned drawnLayoutVersion_ = 0;
};

}  // namespace rt
