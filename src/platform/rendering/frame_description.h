#pragma once

#include <cstdint>
#include <vector>

#include "platform/engine/math.h"
#include "platform/physics/bounds.h"
#include "platform/rendering/camera.h"
#include "platform/rendering/light.h"
#include "platform/rendering/render_passes.h"
#include "platform/rendering/render_pipeline_settings.h"
#include "platform/rendering/ui_draw_list.h"

namespace rt {

class Material;
class Mesh;

// One mesh to draw: everything the backend needs, copied out of the scene by the pipeline each frame.
struct DrawItem {
    const Mesh* mesh = nullptr;
    const Material* material = nullptr;
    Matrix4 model{1.0f};
    Bounds bounds;                // world box around the mesh (m), for culling
    std::uint32_t layerMask = 1;  // 1 << the object's layer, tested against the camera's culling mask
    bool castShadows = true;
    bool receiveShadows = true;
};

// Live particles of one system, drawn as small flat-shaded camera-facing quads, unlit, blended.
struct ParticleBatch {
    const Vector3* positions = nullptr;  // world
    const float* sizes = nullptr;        // metres
    const Color* colors = nullptr;
    const float* rotations = nullptr;    // degrees about the view axis
    int count = 0;
    std::uint32_t layerMask = 1;
};

struct MainLightInfo {
    bool present = false;
    Vector3 direction{0, -1, 0};  // world direction the light travels
    Color color{1, 1, 1, 1};
    float intensity = 1.0f;
    LightShadows shadows = LightShadows::None;
};

// The main light's shadow map as fitted to one view (view_culling.h).
struct ShadowCasting {
    bool enabled = false;  // the view has shadows this frame
    int resolution = 0;    // texels per side
    Matrix4 lightViewProjection{1.0f};
    float texelWorldSize = 0.0f;         // metres per texel
    std::vector<std::uint32_t> casters;  // indexes into FrameDescription::draws, in draw order
};

// One camera's view, resolved for this frame.
struct CameraView {
    const Camera* camera = nullptr;
    Matrix4 view{1.0f};
    Matrix4 projection{1.0f};
    Vector3 position{0, 0, 0};
    Rect viewport;  // normalised in the target
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color backgroundColor;
    std::uint32_t cullingMask = 0xffffffffu;
    float farClip = 1000.0f;
    // Pixels the view draws into (its share of the target, after render scale); 0 when not known.
    Vector2 pixelSize{0, 0};
    // Filled by CullViews: the draws this view shows (indexes into FrameDescription::draws, in draw
    // order) and its shadow map.
    std::vector<std::uint32_t> visibleDraws;
    ShadowCasting shadow;
    // Passes the camera's renderer features queued, in queue order, and the data they were given
    // (this camera; colour target: the stack's target texture, else cameraTarget = the stack's index
    // in FrameDescription::stacks, which the backend maps to the buffer it renders that stack into).
    std::vector<ScriptableRenderPass*> passes;
    RenderingData renderingData;
    // Canvases this camera draws after its 3D image, in draw order (alpha blended, no depth test).
    std::vector<const UiDrawSource*> ui;
};

// A base camera and the overlays of its stack, drawn in this order into one target.
struct CameraStackDescription {
    RenderTexture* target = nullptr;  // null: the screen
    CameraView base;
    std::vector<CameraView> overlays;
};

// Everything one frame draws. The pipeline fills it (reusing its vectors: no allocation once warm);
// the backend renders it in stack order, running each view's passes at their events.
struct FrameDescription {
    int screenWidth = 0;
    int screenHeight = 0;
    RenderPipelineSettings settings;
    EnvironmentSettings environment;
    MainLightInfo mainLight;
    // Empty unless the pipeline gathers draws (RenderPipeline::gathersDraws).
    std::vector<DrawItem> draws;
    std::vector<ParticleBatch> particles;
    std::vector<CameraStackDescription> stacks;  // base cameras by depth, then creation order
    // Canvases without a camera, drawn in screen pixels over the finished image, in draw order.
    std::vector<const UiDrawSource*> screenUi;
};

}  // namespace rt
