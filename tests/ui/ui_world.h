#pragma once

#include <fstream>
#include <sstream>
#include <string>

#include "camera/ui_camera.h"
#include "core/framework.h"
#include "core/system_entry.h"
#include "data/resources/resource_world.h"
#include "platform/framework/event_manager.h"
#include "platform/framework/ui_manager.h"
#include "platform/rendering/camera.h"
#include "platform/scene_loader/runtime_component_types.h"
#include "ui/custom_ui_form_helper.h"
#include "ui/ui_component_types.h"
#include "ui/ui_depth.h"
#include "ui/ui_system.h"

namespace test {

// The launch spine as the game builds it for forms (event, resource and UI managers with the game's
// form helper, application root, system registry), the seven UI groups, a UI camera whose far clip is
// 101 m, and a scratch asset store for form prefabs. The root has started after SetUp.
class UiWorld : public ResourceWorld {
protected:
    static constexpr float kFarClip = 101;

    void SetUp() override {
        ResourceWorld::SetUp();
        rt::RegisterRuntimeComponentTypes();
        Game::RegisterFormComponentTypes();
        rt::GameObject* spine = manager->gameObject();
        events = spine->AddComponent<rt::EventManager>();
        ui = spine->AddComponent<rt::UIManager>();
        ui->SetUIFormHelper(std::make_unique<Game::CustomUIFormHelper>());
        spine->AddComponent<Game::Framework>();
        spine->AddComponent<Game::SystemEntry>();
        for (int depth = 1; depth <= Game::UiDepth::MaxDepthValue(); ++depth)
            ui->AddUIGroup(std::to_string(depth), depth);
        rt::GameObject* cameraObject = Spawn("UICamera");
        auto* camera = cameraObject->AddComponent<rt::Camera>();
        camera->SetFarClipPlane(kFarClip);
        cameraObject->AddComponent<Game::UICamera>();
        Step();  // the root resolves its managers
    }

    // A form prefab: a canvas with the logic `logicType` on its root.
    void WriteForm(const std::string& assetName, const std::string& logicType) {
        assets.Write("Assets/Game/UI/Form/" + assetName + ".prefab",
                     R"({"name": ")" + assetName + R"(", "components": [{"type": "RectTransform"},)" +
                         R"({"type": "CanvasScaler"}, {"type": "Canvas"}, {"type": ")" + logicType + R"("}]})");
    }
    // Copies a file of the game's own asset store into the scratch one.
    void CopyGameAsset(const std::string& assetPath) {
        std::ifstream in(std::string(BUSGAME_ASSET_ROOT) + "/" + assetPath.substr(std::string("Assets/").size()));
        std::stringstream text;
        text << in.rdbuf();
        assets.Write(assetPath, text.str());
    }
    // Steps until the predicate holds, at most `frames` frames; answers whether it held.
    template <class Predicate>
    bool StepUntil(Predicate done, int frames = 10) {
        for (int i = 0; i < frames && !done(); ++i) Step();
        return done();
    }

    rt::EventManager* events = nullptr;
    rt::UIManager* ui = nullptr;
};

}  // namespace test
