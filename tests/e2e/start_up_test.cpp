// The game's start-up and first load over the asset store: the framework groups, the variant system,
// the level the save names, the screens up when the player first sees it, and the login loading time.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/framework.h"
#include "data/variants/game_variant_system.h"
#include "e2e/level_loop_world.h"
#include "entity/custom_entity_component.h"
#include "platform/framework/entities/entity_group.h"
#include "platform/framework/scene_manager.h"
#include "platform/framework/ui/ui_group.h"
#include "platform/framework/ui_manager.h"
#include "platform/ui/image.h"
#include "ui/forms/black_form.h"
#include "ui/forms/coin_form.h"
#include "ui/forms/control_form.h"
#include "ui/forms/game_interface_form.h"
#include "ui/forms/home_form.h"
#include "ui/forms/tool_tip_box_form.h"
#include "ui/ui_depth.h"
#include "ui/ui_utility.h"

namespace test {
namespace {

using StartUpTest = LevelLoopWorld;

TEST_F(StartUpTest, ASaveAtLevelThreeStageTwoShowsThatSceneUnderTheFirstScreens) {
    WriteSave(SaveAt(3, 2));
    StartFromSave();

    const std::vector<std::string> loaded = Game::Framework::SceneComponent()->GetLoadedSceneAssetNames();
    ASSERT_EQ(loaded.size(), 1u);
    EXPECT_EQ(loaded[0], "Assets/Game/Scene/Level_3_2.scene");
    EXPECT_EQ(session->level(), 3);
    EXPECT_EQ(session->stage(), 2);

    struct Form {
        const char* name;
        int id;
        bool open;
    };
    const Form forms[] = {
        {"BlackForm", Game::BlackForm::UniqueId(), true},
        {"ControlForm", Game::ControlForm::UniqueId(), true},
        {"CoinForm", Game::CoinForm::UniqueId(), true},
        {"HomeForm", Game::HomeForm::UniqueId(), true},
        {"GameInterfaceForm", Game::GameInterfaceForm::UniqueId(), false},
        {"ToolTipBoxForm", Game::ToolTipBoxForm::UniqueId(), false},
    };
    for (const Form& form : forms) EXPECT_EQ(Game::UIUtility::IsFormOpened(form.id), form.open) << form.name;
}

TEST_F(StartUpTest, TheFrameworkGroupsAndTheVariantSystemExistWithoutAVariant) {
    StartFromSave();

    const rt::UIManager* ui = Game::Framework::UiComponent();
    ASSERT_EQ(ui->UIGroupCount(), Game::UiDepth::MaxDepthValue());
    EXPECT_EQ(Game::UiDepth::MaxDepthValue(), 7);
    for (int depth = 1; depth <= Game::UiDepth::MaxDepthValue(); ++depth) {
        const rt::UIGroup* group = ui->GetUIGroup(std::to_string(depth));
        ASSERT_NE(group, nullptr) << depth;
        EXPECT_EQ(group->Depth(), depth);
    }

    struct Group {
        const char* name;
        int capacity;
    };
    const Group groups[] = {{"Bus", 5}, {"Camera", 1}, {"Npc", 5}, {"Car", 5}};
    const Game::CustomEntityComponent* entities = Game::Framework::EntityComponent();
    for (const Group& expected : groups) {
        const rt::EntityGroup* group = entities->GetEntityGroup(expected.name);
        ASSERT_NE(group, nullptr) << expected.name;
        EXPECT_EQ(group->InstanceCapacity(), expected.capacity) << expected.name;
    }

    // The shipped variant setting has no variant: the system is there, playing the default game.
    ASSERT_NE(Game::GameVariantSystem::Get(), nullptr);
    EXPECT_EQ(Game::GameVariantSystem::CurrentLogic(), Game::GameVariantLogic::Default);
}

// The login loading time runs from entering the first load to leaving it: the scene, the bus and the
// camera, the five forms and the mask's whole fade, none of the start-up before it.
TEST_F(StartUpTest, TheLoginLoadingTimeSpansTheFirstLoadAndNothingBefore) {
    Start("", Game::App::PlaySession::Driver::Player);
    // Unscaled s of the last frame the mask still covered the screen in full, and of the first it was gone.
    double lastOpaqueAt = -1;
    std::optional<double> goneAt;
    ASSERT_TRUE(StepUntil([this] { return session->ready(); }, 10,
                          [&] {
                              const auto* black =
                                  Game::UIUtility::GetForm<Game::BlackForm>(Game::BlackForm::UniqueId());
                              if (black == nullptr) return;
                              const rt::Image* mask = black->BlackImage();
                              if (mask->enabled() && mask->color().a >= 1)
                                  lastOpaqueAt = rt::Time::unscaledTime();
                              if (!mask->enabled() && lastOpaqueAt >= 0 && !goneAt)
                                  goneAt = rt::Time::unscaledTime();
                          }));
    const NodeVisit* firstLoad = Visit("FirstLoadNode");
    const NodeVisit* waiting = Visit("LevelWaitingStartNode");
    ASSERT_NE(firstLoad, nullptr);
    ASSERT_NE(waiting, nullptr);
    EXPECT_GT(firstLoad->unscaledTime, 2 * kFrameDelta) << "start-up takes frames a longer span would show";
    ASSERT_TRUE(goneAt.has_value()) << "the mask never lifted";
    EXPECT_LE(*goneAt, waiting->unscaledTime) << "the first load ends once the fade is over";
    EXPECT_GE(waiting->unscaledTime - lastOpaqueAt, 0.3 - kFrameDelta);

    const auto loginTimes = Events("qrt_pub_progress_startloading");
    ASSERT_EQ(loginTimes.size(), 1u);
    EXPECT_NEAR(std::stod(loginTimes[0]->values.at("LoadTime")),
                (waiting->unscaledTime - firstLoad->unscaledTime) * 1000, 1.0);
    // Sent as the first load ends, after the first launch's register event.
    ASSERT_EQ(Events("qrt_pub_progress_res").size(), 1u);
    EXPECT_EQ(attribution->events.back().name, "qrt_pub_progress_startloading");
}

}  // namespace
}  // namespace test
