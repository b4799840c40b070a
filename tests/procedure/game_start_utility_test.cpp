/*
 * Drives InitResourceAsync through the four combinations of editor resource mode and an enabled or
 * disabled resource manager. A row builds its components first and starts the task after that,
 * then reads its completion twice: right after the call and again after thirty further steps.
 */
#include "procedure/game_start_utility.h"

#include <gtest/gtest.h>

#include "core/framework.h"
#include "platform/framework/base_component.h"
#include "platform/framework/resource_manager.h"
#include "support/task_error.h"
#include "support/temp_folder.h"
#include "support/test_world.h"

namespace {

using Game::GameStartUtility;

// The framework's base settings and resource manager beside the application root, which resolves
// them as it starts.
class InitResourceTest : public test::TestWorld {
protected:
    // The application root is added last, and the closing Step lets it start, so the task under
    // test begins in a world that is already running.
    void Build(bool editorResourceMode, bool managerRuns) {
        rt::GameObject* spine = Spawn("Framework");
        spine->AddComponent<rt::BaseComponent>()->SetEditorResourceMode(editorResourceMode);
        auto* resources = spine->AddComponent<rt::ResourceManager>();
        resources->SetAssetRoot(assets.path());
        // A manager that is not enabled never answers: the initialisation's callback never comes.
        resources->SetEnabled(managerRuns);
        spine->AddComponent<Game::Framework>();
        Step();
    }

    test::TempFolder assets;
};

TEST_F(InitResourceTest, EditorResourceModeSkipsTheCallbackOtherwiseItIsAwaitedWithoutTimeOut) {
    struct Case {
        const char* name;
        bool editorResourceMode;
        bool managerRuns;
        bool doneAtOnce;
        bool doneAfterAFewFrames;
    };
    const Case cases[] = {
        {"editor mode, silent manager", true, false, true, true},
        {"editor mode, answering manager", true, true, true, true},
        {"player mode, answering manager", false, true, false, true},
        {"player mode, silent manager", false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Boot();
        Build(c.editorResourceMode, c.managerRuns);
        rt::Task<void> init = GameStartUtility::InitResourceAsync();
        // No frame has passed since the call, so a completed task here means that nothing was
        // awaited. Both editor mode rows expect this, whether or not the manager runs.
        EXPECT_EQ(init.IsCompleted(), c.doneAtOnce);
        Step(30);
        EXPECT_EQ(init.IsCompleted(), c.doneAfterAFewFrames);
        // The silent player mode row is still pending at this point and has no outcome to read, so
        // the error check is for finished tasks.
        if (init.IsCompleted()) {
            EXPECT_EQ(test::ErrorOf(init), "no error");
        }
        EXPECT_TRUE(hookErrors.empty());
    }
}

}  // namespace
