#include "app/launch_scene.h"

#include "app/game_boot.h"

#include "camera/ui_camera.h"
#include "core/framework.h"
#include "core/system_entry.h"
#include "entity/custom_entity_component.h"
#include "platform/engine.h"
#include "platform/framework.h"
#include "platform/rendering/camera.h"
#include "platform/rendering/render_pipeline.h"
#include "procedure/game_procedure.h"
#include "procedure/procedure_launch.h"
#include "quality/ui_camera_render_feature.h"
#include "ui/custom_ui_form_helper.h"

namespace Game::App {

namespace {

constexpr int kUIRenderer = 1;  // the renderer the UI camera draws with

// The "UICamera" object: forms need it in every run, so the driving panel takes touches headless too
// (the null renderer draws nothing with it).
void AddUICamera(rt::Scene& launchScene) {
    rt::GameObject* object = launchScene.CreateGameObject("UICamera");
    auto* camera = object->AddComponent<rt::Camera>();
    // A base camera over black until a main game camera stacks it as its overlay (which clears depth
    // only), so forms such as the black mask show before any level camera exists.
    camera->data().renderType = rt::CameraRenderType::Base;
    camera->SetClearFlags(rt::CameraClearFlags::SolidColor);
    camera->SetBackgroundColor({0, 0, 0, 1});
    camera->SetRendererIndex(kUIRenderer);
    // It draws the forms' canvases only: no scene renderer is culled or drawn a second time for it.
    camera->SetCullingMask(0);
    // Puts the main camera's reduced-size image on screen under the forms.
    if (rt::RenderPipeline* pipeline = rt::RenderPipeline::Get())
        pipeline->AddRendererFeature(kUIRenderer, std::make_shared<UICameraRenderFeature>());
    // After the camera: UICamera looks for it as it is enabled.
    object->AddComponent<UICamera>();
}

}  // namespace

rt::Scene* BuildLaunchScene(rt::Engine& engine, const std::filesystem::path& assetRoot) {
    rt::Scene* scene = engine.CreateScene("Launch");
    rt::GameObject* spine = scene->CreateGameObject("GameFramework");

    // The framework's managers first: the root resolves its handles from them when it starts.
    spine->AddComponent<rt::BaseComponent>();
    spine->AddComponent<rt::EventManager>();
    spine->AddComponent<rt::ResourceManager>()->SetAssetRoot(assetRoot);
    spine->AddComponent<rt::SceneManager>();
    spine->AddComponent<CustomEntityComponent>();
    spine->AddComponent<rt::UIManager>()->SetUIFormHelper(std::make_unique<CustomUIFormHelper>());
    auto* procedures = spine->AddComponent<rt::ProcedureManager>();
    procedures->AddProcedure<ProcedureLaunch>();
    procedures->SetEntranceProcedure<ProcedureLaunch>();

    spine->AddComponent<Framework>();
    spine->AddComponent<SystemEntry>();
    spine->AddComponent<VisualProcedure::GameProcedure>();
    AddUICamera(*scene);
    BootGame(assetRoot);
    return scene;
}

}  // namespace Game::App
