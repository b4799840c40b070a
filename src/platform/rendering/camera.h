#pragma once

#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/object.h"
#include "platform/rendering/render_texture.h"

namespace rt {

class Camera;

enum class CameraRenderType { Base, Overlay };
enum class CameraClearFlags { Skybox, SolidColor, DepthOnly, Nothing };

// The pipeline's per-camera data. A base camera renders on its own (into its target texture, or the
// screen) and then renders the overlay cameras of its stack, in order, over its image into the same
// target. An overlay camera renders only from a base camera's stack. Destroyed stack entries are
// skipped.
struct CameraData {
    CameraRenderType renderType = CameraRenderType::Base;
    std::vector<WeakRef<Camera>> cameraStack;
};

// A perspective camera looking along its transform's forward (+z), y up. Base cameras render in
// order of depth() (lower first), ties in creation order. The viewport rect is normalised (0..1) in
// the target (the screen, or the target texture).
class Camera : public Component {
public:
    Camera();
    ~Camera() override;

    float fieldOfView() const { return fieldOfView_; }  // vertical, degrees
    void SetFieldOfView(float degrees) { fieldOfView_ = degrees; }
    float nearClipPlane() const { return near_; }
    void SetNearClipPlane(float metres) { near_ = metres; }
    float farClipPlane() const { return far_; }
    void SetFarClipPlane(float metres) { far_ = metres; }
    Rect rect() const { return rect_; }
    void SetRect(const Rect& normalised) { rect_ = normalised; }
    float depth() const { return depth_; }
    void SetDepth(float depth) { depth_ = depth; }
    CameraClearFlags clearFlags() const { return clearFlags_; }
    void SetClearFlags(CameraClearFlags flags) { clearFlags_ = flags; }
    Color backgroundColor() const { return backgroundColor_; }
    void SetBackgroundColor(const Color& color) { backgroundColor_ = color; }
    // Layers this camera draws (bit per layer; all by default).
    std::uint32_t cullingMask() const { return cullingMask_; }
    void SetCullingMask(std::uint32_t mask) { cullingMask_ = mask; }
    // Which renderer of the pipeline draws it (its renderer features run for it). 0 is the default.
    int rendererIndex() const { return rendererIndex_; }
    void SetRendererIndex(int index) { rendererIndex_ = index; }

    // Null renders to the screen. Not owned.
    RenderTexture* targetTexture() const { return targetTexture_; }
    void SetTargetTexture(RenderTexture* texture) { targetTexture_ = texture; }

    CameraData& data() { return data_; }
    const CameraData& data() const { return data_; }

    // Size in pixels of what this camera renders into (target texture or screen), before render scale.
    Vector2 TargetSize() const;
    // Pixel rect of the viewport in the target.
    Rect PixelRect() const;
    float aspect() const;
    // World to view: the camera's own left-handed frame (x right, y up, z forward), no scale.
    Matrix4 ViewMatrix() const;
    // View to GL clip space (x right, y up, depth -1 at the near plane to +1 at the far plane), for
    // the viewport's aspect; the left-to-right-handed change happens here, once. Front faces (clockwise
    // seen from the front in the game's frame) stay clockwise on screen.
    Matrix4 ProjectionMatrix() const;
    Matrix4 ProjectionMatrix(float aspect) const;
    // Screen pixels (origin bottom left) to a world ray from the camera; point into screen pixels.
    void ScreenPointToRay(const Vector2& screenPoint, Vector3& origin, Vector3& direction) const;
    Vector3 WorldToScreenPoint(const Vector3& world) const;  // z = distance along forward

    // Enabled cameras in active objects, in creation order.
    static const std::vector<Camera*>& All();

    // "renderType" is "base" or "overlay"; "clearFlags" is "skybox", "color", "depth" or "nothing".
    template <class V>
    void VisitFields(V& v) {
        std::string renderType = data_.renderType == CameraRenderType::Base ? "base" : "overlay";
        std::string clear = ClearFlagsName(clearFlags_);
        v.Field("fieldOfView", fieldOfView_);
        v.Field("nearClipPlane", near_);
        v.Field("farClipPlane", far_);
        v.Field("rect", rect_);
        v.Field("depth", depth_);
        v.Field("clearFlags", clear);
        v.Field("backgroundColor", backgroundColor_);
        v.Field("rendererIndex", rendererIndex_);
        v.Field("renderType", renderType);
        ApplyFileNames(renderType, clear);
    }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    static std::string ClearFlagsName(CameraClearFlags flags);
    void ApplyFileNames(const std::string& renderType, const std::string& clearFlags);

    float fieldOfView_ = 60.0f;
    float near_ = 0.3f;
    float far_ = 1000.0f;
    Rect rect_{0, 0, 1, 1};
    float depth_ = 0.0f;
    CameraClearFlags clearFlags_ = CameraClearFlags::Skybox;
    Color backgroundColor_{0.19f, 0.3f, 0.47f, 1};
    std::uint32_t cullingMask_ = 0xffffffffu;
    int rendererIndex_ = 0;
    RenderTexture* targetTexture_ = nullptr;
    CameraData data_;
};

}  // namespace rt
