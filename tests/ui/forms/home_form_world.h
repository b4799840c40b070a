#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

#include "core/system_base.h"
#include "data/save/game_data_system.h"
#include "data/save/persistence_data.h"
#include "data/save/save_file_codec.h"
#include "data/setting_utility.h"
#include "platform/app_facts/application.h"
#include "platform/tasks.h"
#include "platform/ui/image.h"
#include "support/temp_folder.h"
#include "ui/ui_config.h"
#include "ui/ui_sprite_loader.h"
#include "ui/ui_system.h"
#include "ui/ui_utility.h"
#include "ui/ui_world.h"

namespace test {

// The UI world with UISystem registered, the game's own form prefabs and sprites, a GameSetting in
// place of the loaded one, and a save folder of its own for GameDataSystem. Sprites come from the
// game's asset store, one object per name and test, so a test can compare an image's sprite with
// Sprite("Flag_2").
class HomeFormWorld : public UiWorld {
protected:
    void SetUp() override {
        UiWorld::SetUp();
        rt::Application::SetPersistentDataPath(dataFolder.path());
        rt::Application::SetEditor(true);
        Game::SettingUtility::SetGameSetting(&gameSetting);
        Game::InstallUiSpriteLoader(BUSGAME_ASSET_ROOT);
        Game::SystemBase::Create<Game::UISystem>();
    }
    void TearDown() override {
        rt::Image::SetSpriteLoader({});
        UiWorld::TearDown();
    }

    // The game's sprite `name` ("Flag_1"), the same object for every call in a test.
    std::shared_ptr<rt::Sprite> Sprite(std::string_view name) { return rt::Image::LoadSprite("sprite", std::string(name)); }

    // GameDataSystem over a save file holding `save` (editor mode: plain JSON).
    Game::GameDataSystem* UseSave(const Game::PersistenceData& save) {
        WriteBytes(dataFolder.path() / "save.dat", Game::SaveFileCodec::Encode(save, {}, true));
        return Game::SystemBase::Create<Game::GameDataSystem>();
    }

    // Opens form T from the game's own prefab and steps until it is shown (null if it never is).
    template <class T>
    T* Open() {
        std::string assetName;
        int depth = 0;
        Game::UIConfig::GetUiAssetNameAndDepth(T::UniqueId(), assetName, depth);
        CopyGameAsset("Assets/Game/UI/Form/" + assetName + ".prefab");
        rt::Task<T*> opening = Game::UIUtility::OpenFormAsync<T>(T::UniqueId());
        if (!StepUntil([&] { return opening.IsCompleted(); })) return nullptr;
        return opening.Result();
    }

    TempFolder dataFolder;
    Game::GameSetting gameSetting;
};

}  // namespace test
