#pragma once

#include <memory>
#include <stdexcept>
#include <string>

#include "camera/ui_camera.h"
#include "core/framework.h"
#include "core/system_base.h"
#include "core/system_entry.h"
#include "data/save/game_data_system.h"
#include "data/setting_utility.h"
#include "gl_bench_support.h"
#include "platform/app_facts/application.h"
#include "platform/engine.h"
#include "platform/engine/screen.h"
#include "platform/framework/event_manager.h"
#include "platform/framework/resource_manager.h"
#include "platform/framework/ui_manager.h"
#include "platform/rendering.h"
#include "platform/scene_loader/runtime_component_types.h"
#include "platform/tasks.h"
#include "platform/ui/canvas.h"
#include "platform/ui/font_files.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "support/class_wide_reset.h"
#include "support/temp_folder.h"
#include "ui/custom_ui_form_helper.h"
#include "ui/forms/coin_form.h"
#include "ui/forms/control_form.h"
#include "ui/forms/home_form.h"
#include "ui/ui_component_types.h"
#include "ui/ui_depth.h"
#include "ui/ui_sprite_loader.h"
#include "ui/ui_system.h"
#include "ui/ui_utility.h"
#include "ui/widgets/ui_widget_types.h"

namespace bench {

// The forms a race keeps open (home, the driving panel, the coin counter), opened from the game's
// prefabs through UISystem on the launch spine, drawn by the UI camera stacked as an overlay on a main
// camera over a grass ground in sunlight. The save is a fresh one in a scratch folder (editor mode),
// holding kStartCoins. Each Frame() is one engine frame (updates, events, tweens, render). With a GL
// context the pipeline draws into its framebuffer, else it is the null pipeline. Resets the game's
// class-wide state before and after, so worlds may follow one another in one process.
class UiBenchWorld {
public:
    static constexpr double kFrameDelta = 1.0 / 60.0;
    static constexpr int kStartCoins = 1250;

    UiBenchWorld(int width, int height, const rt::OffscreenGlContext* context) : gl_(context != nullptr) {
        test::ResetClassWideState();
        engine = std::make_unique<rt::Engine>();
        scene = engine->CreateScene("Bench");
        rt::Screen::SetSize(width, height);  // before the UI camera fits its viewport
        pipeline = context != nullptr ? &InstallGlPipeline(*engine, *context)
                                      : &rt::RenderPipeline::Install(*engine);

        BuildSpine();
        BuildCameras();
        engine->Frame(kFrameDelta);  // the root resolves its managers

        rt::Application::SetPersistentDataPath(saveFolder_.path());
        rt::Application::SetEditor(true);
        Game::SettingUtility::SetGameSetting(&gameSetting_);
        Game::InstallUiSpriteLoader(BUSGAME_ASSET_ROOT);
        rt::Text::SetDefaultFont(rt::FontFilePath(rt::FontFace::Display).string(),
                                 rt::FontCollectionIndex(rt::FontFace::Display));
        save = Game::SystemBase::Create<Game::GameDataSystem>();
        Game::SystemBase::Create<Game::UISystem>();
        save->IncreaseCoin(kStartCoins);

        Open<Game::ControlForm>();
        Open<Game::HomeForm>();
        Open<Game::CoinForm>();
    }
    UiBenchWorld(const UiBenchWorld&) = delete;
    UiBenchWorld& operator=(const UiBenchWorld&) = delete;
    ~UiBenchWorld() {
        rt::RenderPipeline::Uninstall();  // before the caller's context goes
        engine.reset();
        rt::Image::SetSpriteLoader({});
        rt::Text::SetDefaultFont("");
        rt::Screen::SetSize(540, 960);
        test::ResetClassWideState();
    }

    // One frame of the game, waited for on the GL side.
    void Frame() {
        engine->Frame(kFrameDelta);
        if (gl_) glFinish();
    }
    // The UI camera in the main camera's stack (the forms drawn) or out of it.
    void ShowUi(bool shown) {
        mainCamera->data().cameraStack.clear();
        if (shown) mainCamera->data().cameraStack.push_back(uiCamera);
    }
    // A coin earned, as a drop-off pays it: the counter shows it and pops at the next frame's dispatch.
    void EarnCoin() { save->IncreaseCoin(1); }

    // Vertex list rebuilds of every canvas so far.
    static int Rebuilds() {
        int rebuilds = 0;
        for (rt::Canvas* canvas : rt::Canvas::All()) rebuilds += canvas->rebuildCount();
        return rebuilds;
    }

    std::unique_ptr<rt::Engine> engine;
    rt::Scene* scene = nullptr;
    rt::RenderPipeline* pipeline = nullptr;
    rt::Camera* mainCamera = nullptr;
    rt::Camera* uiCamera = nullptr;
    Game::GameDataSystem* save = nullptr;

private:
    // The launch spine as the game builds it for forms, over the game's own asset store.
    void BuildSpine() {
        rt::RegisterRuntimeComponentTypes();
        Game::RegisterFormComponentTypes();
        Game::RegisterUiWidgetTypes();
        rt::GameObject* spine = scene->CreateGameObject("Framework");
        spine->AddComponent<rt::ResourceManager>()->SetAssetRoot(BUSGAME_ASSET_ROOT);
        spine->AddComponent<rt::EventManager>();
        auto* ui = spine->AddComponent<rt::UIManager>();
        ui->SetUIFormHelper(std::make_unique<Game::CustomUIFormHelper>());
        spine->AddComponent<Game::Framework>();
        spine->AddComponent<Game::SystemEntry>();
        for (int depth = 1; depth <= Game::UiDepth::MaxDepthValue(); ++depth)
            ui->AddUIGroup(std::to_string(depth), depth);
    }

    void BuildCameras() {
        rt::GameObject* eye = scene->CreateGameObject("MainCamera");
        eye->transform()->SetPosition({0, 3, -10});
        eye->transform()->LookAt({0, 0, 10});
        mainCamera = eye->AddComponent<rt::Camera>();
        auto* ground = scene->CreateGameObject("Ground")->AddComponent<rt::MeshRenderer>();
        ground->SetMesh(rt::MeshPrimitives::Plane({200, 200}));
        auto grass = std::make_shared<rt::Material>("Grass");
        grass->SetColor("_BaseColor", {0.45f, 0.75f, 0.35f, 1});
        ground->SetSharedMaterial(grass);
        scene->CreateGameObject("Sun")->AddComponent<rt::Light>();

        rt::GameObject* uiObject = scene->CreateGameObject("UICamera");
        uiObject->transform()->SetPosition({0, 1000, 0});  // anywhere: it sees only its canvases
        uiCamera = uiObject->AddComponent<rt::Camera>();
        uiCamera->SetFarClipPlane(101);
        uiCamera->data().renderType = rt::CameraRenderType::Overlay;
        uiCamera->SetCullingMask(0);
        uiObject->AddComponent<Game::UICamera>();
        mainCamera->data().cameraStack.reserve(1);
        ShowUi(true);
    }

    // Opens form T from its prefab and steps until it is shown.
    template <class T>
    T* Open() {
        rt::Task<T*> opening = Game::UIUtility::OpenFormAsync<T>(T::UniqueId());
        for (int i = 0; i < 30 && !opening.IsCompleted(); ++i) engine->Frame(kFrameDelta);
        T* form = opening.IsCompleted() ? opening.Result() : nullptr;
        if (form == nullptr) throw std::runtime_error("a form did not open from its prefab");
        return form;
    }

    bool gl_;
    test::TempFolder saveFolder_;
    Game::GameSetting gameSetting_;
};

}  // namespace bench
