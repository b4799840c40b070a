/*
 * Checks that the clear-save console action replaces the record in memory, asks the engine to quit
 * and leaves the writing to the shutdown. The fixture brings up the root and the registry over a
 * temp folder; each test then creates the systems it needs, runs the action by name through the
 * debug console and looks at the live data, the quit request or save.dat. The action has to work
 * without a data system and after its own system has been removed.
 */
#include "services/debug_console_system.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "core/common_utility.h"
#include "core/core_world.h"
#include "data/save/game_data_system.h"
#include "data/save/save_file_codec.h"
#include "fresh_save_record.h"
#include "platform/app_facts/app_facts_test_reset.h"
#include "platform/app_facts/application.h"
#include "platform/debug_console.h"
#include "support/temp_folder.h"

namespace {

const std::string kClearSave(Game::DebugConsoleSystem::ClearSaveActionName);

// The launch scene's spine with a data folder of its own and plain-text saves.
class DebugConsoleSystemTest : public test::CoreWorld {
protected:
    void SetUp() override {
        CoreWorld::SetUp();
        rt::Application::SetPersistentDataPath(folder.path());
        rt::Application::SetDeviceUniqueIdentifier("device-c0");
        // Editor mode goes with plain-text saves. Saved() and the Encode call below pass an empty
        // key and true to match; without this line the program and the test would disagree on the
        // format.
        rt::Application::SetEditor(true);
        Game::CommonUtility::SetUtcStart(1767225600);
        AddRoot();
        AddRegistry();
        Step();
    }
    void TearDown() override {
        CoreWorld::TearDown();
        rt::ResetApplicationForTests();
    }

    std::optional<Game::PersistenceData> Saved() const {
        return Game::SaveFileCodec::Decode(test::ReadBytes(folder.path() / "save.dat"), {}, true);
    }

    test::TempFolder folder;
};

TEST_F(DebugConsoleSystemTest, ClearingTheSaveQuitsAndTheOrderlyExitWritesAFreshRecord) {
    Game::PersistenceData played;
    played.gameLaunchTimes = 4;
    played.coin = 75;
    played.level = played.currentLevel = 2;
    played.passLevel = 6;
    // The file has to be in place before the data system is created, which is when the played
    // record gets picked up; the check for 75 coins confirms that it was loaded.
    test::WriteBytes(folder.path() / "save.dat", Game::SaveFileCodec::Encode(played, {}, true));
    Game::SystemBase::Create<Game::GameDataSystem>();
    Game::SystemBase::Create<Game::DebugConsoleSystem>();
    Step();
    ASSERT_EQ(Game::GameDataSystem::Get()->Coin(), 75);
    ASSERT_FALSE(engine->quitRequested());

    rt::DebugConsole::RunAction(kClearSave);
    EXPECT_TRUE(engine->quitRequested());
    // The record is new in memory at once; the file keeps the played one until a save.
    EXPECT_EQ(Game::GameDataSystem::Get()->GameLaunchTimes(), 0u);
    // The file still holding 75 coins here, with the launch count in memory already 0, shows that
    // the action itself does not save. The record read after Shutdown can then only come from the
    // exit.
    EXPECT_EQ(Saved()->coin, 75);

    Step();              // the frame in which the quit was asked for ends
    engine->Shutdown();  // as the program does once asked to quit
    const std::optional<Game::PersistenceData> saved = Saved();
    ASSERT_TRUE(saved.has_value());
    test::ExpectFreshSavedRecord(*saved);
}

TEST_F(DebugConsoleSystemTest, WithoutADataSystemTheActionStillQuits) {
    Game::SystemBase::Create<Game::DebugConsoleSystem>();
    rt::DebugConsole::RunAction(kClearSave);
    EXPECT_TRUE(engine->quitRequested());
    // With no data system there is nothing to write a record, so the action must not create the
    // file by itself.
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "save.dat"));
}

TEST_F(DebugConsoleSystemTest, TheActionStaysRegisteredOnceTheSystemIsRemoved) {
    Game::DebugConsoleSystem* system = Game::SystemBase::Create<Game::DebugConsoleSystem>();
    EXPECT_EQ(rt::DebugConsole::ActionNames(), std::vector<std::string>{kClearSave});
    system->RemoveSelf();
    EXPECT_EQ(Game::DebugConsoleSystem::Get(), nullptr);
    // The system is already gone at this point, so the registered action must not depend on the
    // removed object.
    rt::DebugConsole::RunAction(kClearSave);
    EXPECT_TRUE(engine->quitRequested());
}

}  // namespace
