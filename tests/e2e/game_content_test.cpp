// Every scene and prefab of the asset store loads, and the content's cross-references hold: the assets
// the levels name exist and carry the logic the game expects of them.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/app_setup.h"
#include "bus/player_bus_entity.h"
#include "level/bus_route.h"
#include "level/bus_target.h"
#include "level/scene_manager.h"
#include "npc/car_element.h"
#include "npc/npc_car_setting.h"
#include "platform/framework/assets/object_tree_asset.h"
#include "platform/framework/assets/setting_asset_registry.h"
#include "platform/scene_loader/instantiate.h"
#include "platform/ui/image.h"
#include "support/game_sprites.h"
#include "support/test_world.h"
#include "vehicle/wheel_controller.h"
#include "vehicle/wheel_suspension_setting.h"

namespace test {
namespace {

namespace fs = std::filesystem;

const fs::path kGameRoot = fs::path(BUSGAME_ASSET_ROOT) / "Game";

std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<fs::path> FilesEndingWith(const std::string& extension) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(kGameRoot)) {
        if (entry.is_regular_file() && entry.path().extension() == extension) files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

std::string GameRelative(const fs::path& file) {
    return fs::relative(file, kGameRoot).generic_string();
}

class GameContentTest : public TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        Game::App::RegisterAllComponentTypes();
        Game::WheelSuspensionSetting::RegisterSettingType();
        // Form prefabs name UI sprites; each must exist in the store.
        rt::Image::SetSpriteLoader([this](std::string_view name) { return sprites(name); });
    }
    void TearDown() override {
        rt::Image::SetSpriteLoader({});
        TestWorld::TearDown();
    }

    // Builds the file's objects in a fresh engine; fails the test with the loader's message.
    std::vector<rt::GameObject*> Load(const fs::path& file) {
        Boot();
        const std::string name = "Assets/Game/" + GameRelative(file);
        auto tree = rt::ObjectTreeAsset::Parse(ReadText(file), name);
        return rt::InstantiateRoots(*tree, scene);
    }

    static bool Exists(const std::string& gameRelativePath) {
        return fs::exists(kGameRoot / gameRelativePath);
    }

    GameSprites sprites{BUSGAME_ASSET_ROOT};
};

TEST_F(GameContentTest, EveryPrefabLoadsAndNamesAssetsThatExist) {
    const std::vector<fs::path> prefabs = FilesEndingWith(".prefab");
    ASSERT_FALSE(prefabs.empty());
    for (const fs::path& file : prefabs) {
        SCOPED_TRACE(GameRelative(file));
        std::vector<rt::GameObject*> roots;
        ASSERT_NO_THROW(roots = Load(file));
        ASSERT_EQ(roots.size(), 1u);
        if (auto* bus = roots[0]->GetComponent<Game::PlayerBusEntity>()) {
            EXPECT_TRUE(Exists(bus->PlayerBusSettingPath())) << bus->PlayerBusSettingPath();
            for (Game::WheelController* wheel :
                 {bus->FrontLeftWheelController(), bus->FrontRightWheelController(),
                  bus->RearLeftWheelController(), bus->RearRightWheelController()}) {
                ASSERT_NE(wheel, nullptr);
                EXPECT_EQ(wheel->ParentRigidbody(), bus->Rigidbody());
                EXPECT_TRUE(Exists(wheel->Suspension().SuspensionSettingPath()));
            }
            EXPECT_EQ(bus->WheelColliders().size(), 4u);
        }
    }
}

TEST_F(GameContentTest, EverySettingAssetOfTheEntitiesReads) {
    for (const fs::path& file : FilesEndingWith(".asset")) {
        if (GameRelative(file).rfind("Entity/", 0) != 0) continue;
        SCOPED_TRACE(GameRelative(file));
        EXPECT_NO_THROW(rt::SettingAssetRegistry::Read(ReadText(file), GameRelative(file)));
    }
}

// Each level scene: one scene manager with a spawn point and a route whose stops name passengers that
// exist, and lanes whose settings and car lists name assets that exist.
TEST_F(GameContentTest, EveryLevelSceneLoadsWithAPlayableRoute) {
    const std::vector<fs::path> scenes = FilesEndingWith(".scene");
    int levels = 0;
    for (const fs::path& file : scenes) {
        SCOPED_TRACE(GameRelative(file));
        ASSERT_NO_THROW(Load(file));
        if (file.filename().string().rfind("Level_", 0) != 0) continue;
        ++levels;
        const Game::SceneManager* level = Game::SceneManager::Current();
        ASSERT_NE(level, nullptr);
        EXPECT_NE(level->SpawnPoint(), nullptr);
        ASSERT_FALSE(level->BusRoutes().empty());
        const Game::BusRoute* route = level->BusRoutes()[0].Get();
        ASSERT_NE(route, nullptr);
        EXPECT_NE(route->SplineComputer(), nullptr);
        EXPECT_NE(route->PathGenerator(), nullptr);
        EXPECT_NE(route->Path(), nullptr);
        ASSERT_FALSE(route->TargetList().empty());
        for (const auto& target : route->TargetList()) {
            ASSERT_NE(target.Get(), nullptr);
            ASSERT_FALSE(target->NpcName.empty());
            for (const std::string& npc : target->NpcName)
                EXPECT_TRUE(Exists("Entity/Npc/" + npc + ".prefab")) << npc;
            EXPECT_NE(target->Sign_1_Animator.Get(), nullptr);
            EXPECT_NE(target->Sign_2_Animator.Get(), nullptr);
        }
        for (const auto& lane : route->NpcCarInThisRoute()) {
            ASSERT_NE(lane.Get(), nullptr);
            EXPECT_NE(lane->SplineComputer(), nullptr);
        }
    }
    EXPECT_GE(levels, 5);
}

// The game plays GameSetting.maxLevelCount cities of five stages; a win at a city's last stage leads to
// the next city's first, so every one of those scenes must be there.
TEST_F(GameContentTest, EveryCityTheGamePlaysHasItsFiveStages) {
    const auto setting = nlohmann::json::parse(ReadText(kGameRoot / "Setting/GameSetting.asset"));
    const int cities = setting.at("maxLevelCount").get<int>();
    EXPECT_GE(cities, 5);
    for (int city = 1; city <= cities; ++city) {
        for (int stage = 1; stage <= 5; ++stage) {
            const std::string scene = fmt::format("Scene/Level_{0}_{1}.scene", city, stage);
            EXPECT_TRUE(Exists(scene)) << scene;
        }
    }
}

// The traffic settings the lanes name list cars that exist.
TEST_F(GameContentTest, TrafficSettingsNameCarsThatExist) {
    for (const fs::path& file : FilesEndingWith(".asset")) {
        if (GameRelative(file).rfind("Entity/AICar/", 0) != 0) continue;
        SCOPED_TRACE(GameRelative(file));
        auto asset = rt::SettingAssetRegistry::Read(ReadText(file), GameRelative(file));
        const auto* setting = dynamic_cast<const Game::NPCCarSetting*>(asset.get());
        ASSERT_NE(setting, nullptr);
        ASSERT_FALSE(setting->NpcList().empty());
        for (const std::string& car : setting->NpcList())
            EXPECT_TRUE(Exists("Entity/AICar/" + car + ".prefab")) << car;
    }
}

}  // namespace
}  // namespace test
