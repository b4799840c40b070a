#pragma once

#include <fstream>
#include <sstream>
#include <string>

#include "ui/ui_sprite_loader.h"
#include "camera/ui_camera.h"
#include "npc/passenger_world.h"
#include "platform/framework/assets/object_tree_asset.h"
#include "platform/rendering/camera.h"
#include "platform/scene_loader/instantiate.h"
#include "platform/ui/font_files.h"
#include "platform/ui/text.h"
#include "ui/forms/game_interface_form.h"
#include "ui/ui_component_types.h"
#include "ui/widgets/ui_widget_types.h"

namespace test {

// The passengers' level world (a straight route with stops, the level bus system's bus, a fresh save
// record) with a UI camera, the game's sprites and display face, and the game's in-level form built
// from its asset and driven through its lifecycle by hand (the form's steps, not the UI system's
// bookkeeping, are under test here).
class GameInterfaceFormWorld : public PassengerWorld {
protected:
    void SetUp() override {
        PassengerWorld::SetUp();
        Game::RegisterUiWidgetTypes();
        Game::RegisterFormComponentTypes();
        Game::InstallUiSpriteLoader(BUSGAME_ASSET_ROOT);
        rt::Text::SetDefaultFont(rt::FontFilePath(rt::FontFace::Display).string(),
                                 rt::FontCollectionIndex(rt::FontFace::Display));
        rt::GameObject* cameraObject = Spawn("UICamera");
        uiCamera = cameraObject->AddComponent<rt::Camera>();
        cameraObject->AddComponent<Game::UICamera>();
    }
    void TearDown() override {
        rt::Image::SetSpriteLoader({});
        PassengerWorld::TearDown();
    }

    // Starts a level of `stops` stops, then builds the form and runs its init and open steps.
    void OpenForm(int stops) {
        StartLevel(stops);
        std::ifstream in(std::string(BUSGAME_ASSET_ROOT) + "/Game/UI/Form/GameInterfaceForm.prefab");
        std::stringstream text;
        text << in.rdbuf();
        auto tree = rt::ObjectTreeAsset::Parse(text.str(), "Assets/Game/UI/Form/GameInterfaceForm.prefab");
        form = rt::Instantiate(*tree, scene)->GetComponent<Game::GameInterfaceForm>();
        form->OnInit({});
        form->OnCustomOpen({});
    }

    rt::Camera* uiCamera = nullptr;
    Game::GameInterfaceForm* form = nullptr;
};

}  // namespace test
