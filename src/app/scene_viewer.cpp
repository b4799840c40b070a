/*
 * Runs one scene or prefab in an engine of its own under an orbiting camera. The asset is parsed
 * before any surface opens, so a bad name fails without a window flashing up; then surface, engine
 * and scene are built in that order, a missing light or camera is added and the frame loop runs.
 * Once the scene exists, both the normal and the throwing way out shut the engine down before
 * detaching the surface.
 */
#include "app/scene_viewer.h"

#include <fmt/format.h>

#include <memory>

#include "app/app_setup.h"
#include "app/orbit_camera.h"
#include "app/render_surface.h"
#include "app/run_loop.h"
#include "platform/engine.h"
#include "platform/framework/asset_store.h"
#include "platform/framework/assets/object_tree_asset.h"
#include "platform/rendering/camera.h"
#include "platform/rendering/light.h"
#include "platform/scene_loader/instantiate.h"
#include "platform/virtual_camera/camera_brain.h"
#include "platform/window/game_window.h"

namespace Game::App {

namespace {

// The file's first base camera, or null.
rt::Camera* PlacedCamera(const rt::Scene& scene) {
    // Cameras of other scenes or of another render type are passed over; among the rest, the order
    // of Camera::All() decides which is first.
    for (rt::Camera* camera : rt::Camera::All()) {
        if (camera->gameObject()->scene() == &scene &&
            camera->data().renderType == rt::CameraRenderType::Base) {
            return camera;
        }
    }
    return nullptr;
}

// A light and a free camera for what the file left out; returns the free camera.
OrbitCamera* FurnishViewer(rt::Scene& scene) {
    // The file's objects must already be instantiated: run earlier, this would find no light or
    // camera and add its own beside the file's.
    if (rt::Light::Main() == nullptr) {
        rt::GameObject* light = scene.CreateGameObject("Viewer Light");
        light->transform()->SetRotation(rt::Euler(50.0f, -30.0f, 0.0f));
        light->AddComponent<rt::Light>();
    }
    if (rt::Camera* placed = PlacedCamera(scene)) {
        // Whatever drives the file's camera would fight the pointer.
        if (auto* brain = placed->gameObject()->GetComponent<rt::CameraBrain>()) brain->SetEnabled(false);
        auto* orbit = placed->gameObject()->AddComponent<OrbitCamera>();
        orbit->KeepPlacedPose();
        return orbit;
    }
    rt::GameObject* object = scene.CreateGameObject("Viewer Camera");
    object->AddComponent<rt::Camera>();
    return object->AddComponent<OrbitCamera>();
}

}  // namespace

std::string ViewerAssetPath(const std::string& name) {
    // The prefix is tested first, so a full path ending in .prefab does not get the entity folder
    // put in front of it. A scene name is given without its ending, which is added here.
    if (name.starts_with("Assets/")) return name;
    if (name.ends_with(".prefab")) return "Assets/Game/Entity/" + name;
    return "Assets/Game/Scene/" + name + ".scene";
}

int RunSceneViewer(const AppOptions& options) {
    CatchQuitSignals();
    const rt::AssetStore store(AssetRoot(options));
    const std::string assetPath = ViewerAssetPath(options.viewScene);
    // Component types must be registered before an asset that names them is loaded.
    RegisterAllComponentTypes();
    std::unique_ptr<rt::ObjectTreeAsset> tree =
        rt::ObjectTreeAsset::Parse(store.ReadAll(assetPath), assetPath);

    // Declared before the engine so that it outlives it, and opened first because the engine's
    // configuration takes the size the surface really got.
    std::unique_ptr<RenderSurface> surface = RenderSurface::Open(options);
    rt::Engine engine(MakeEngineConfig(options, surface->width(), surface->height()));
    surface->Attach(engine);
    rt::Scene* scene = engine.CreateScene(options.viewScene);

    RunResult run;
    try {
        rt::InstantiateRoots(*tree, scene);
        OrbitCamera* orbit = FurnishViewer(*scene);
        if (rt::GameWindow* window = surface->window()) {
            window->SetWheelHandler([orbit](float notches) { orbit->Zoom(notches); });
        }
        run = RunFrames(engine, *surface, options);
    } catch (...) {
        engine.Shutdown();
        surface->Detach();
        throw;
    }
    // The handler holds a bare pointer to the orbit camera, so it is dropped before the shutdown
    // that ends the scene.
    if (rt::GameWindow* window = surface->window()) window->SetWheelHandler({});
    engine.Shutdown();
    surface->Detach();
    fmt::print("scene viewer ended: {0} frames of {1}{2}\n", run.frames, assetPath,
               run.stoppedBySignal ? ", stopped by signal" : "");
    // Stands outside the try block, after the teardown: a missing screenshot still throws, but the
    // engine is not shut down a second time.
    RequireScreenshotWritten(run, options);
    return 0;
}

}  // namespace Game::App
