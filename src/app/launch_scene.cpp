#include "app/launch_scene.h"

#include "camera/ui_camera.h"
#include "core/framework.h"
#include "core/system_entry.h"
#include "entity/custom_entity_component.h"
#include "platform/engine.h"
#include "platform/framework.h"
#include "platform/rendering/camera.h"
#include "procedure/game_procedure.h"
#include "procedure/procedure_launch.h"

namespace Game::App {

rt::Scene* BuildLaunchScene(rt::Engine& engine, const std::filesystem::path& assetRoot) {
    rt::Scene* scene = engine.CreateScene("Launch");
    rt::GameObject* spine = scene->CreateGameObject("GameFramework");

    // The framework's managers first: the root resolves its handles from them when it starts.
    spine->AddComponent<rt::BaseComponent>();
    spine->AddComponent<rt::EventManager>();
    spine->AddComponent<rt::ResourceManager>()->SetAssetRoot(assetRoot);
    spine->AddComponent<rt::SceneManager>();
    spine->AddComponent<CustomEntityComponent>();
    auto* procedures = spine->AddComponent<rt::ProcedureManager>();
    procedures->AddProcedure<ProcedureLaunch>();
    procedures->SetEntranceProcedure<ProcedureLaunch>();

    spine->AddComponent<Framework>();
    spine->AddComponent<SystemEntry>();
    spine->AddComponent<VisualProcedure::GameProcedure>();
    return scene;
}

rt::GameObject* AddUICamera(rt::Scene& launchScene) {
    rt::GameObject* object = launchScene.CreateGameObject("UICamera");
    auto* camera = object->AddComponent<rt::Camera>();
    camera->data().renderType = rt::CameraRenderType::Overlay;
    camera->SetClearFlags(rt::CameraClearFlags::DepthOnly);
    camera->SetRendererIndex(1);
    // After the camera: UICamera looks for it as it is enabled.
    object->AddComponent<UICamera>();
    return object;
}

}  // namespace Game::App
