/*
 * Follows the launch from the procedure manager entering ProcedureLaunch to the procedure runner
 * holding its first node. One test steps frame by frame to pin down when the runner starts; the
 * other leaves the runner out and catches the resulting error in the unobserved error handler.
 */
#include "procedure/procedure_launch.h"

#include <gtest/gtest.h>

#include <exception>
#include <string>
#include <vector>

#include "platform/framework.h"
#include "platform/tasks.h"
#include "procedure/nodes/game_start_up_init_node.h"
#include "procedure_world.h"

namespace {

using Game::ProcedureLaunch;
using Game::VisualProcedure::GameProcedure;
using Game::VisualProcedure::GameStartUpInitNode;

// The launch scene's spine as the game builds it: the procedure manager entering ProcedureLaunch,
// and (unless left out) the procedure runner.
class ProcedureLaunchTest : public test::ProcedureWorld {
protected:
    rt::ProcedureManager* BuildSpine(bool withRunner) {
        spine = Spawn("Framework");
        auto* manager = spine->AddComponent<rt::ProcedureManager>();
        manager->AddProcedure<ProcedureLaunch>();
        manager->SetEntranceProcedure<ProcedureLaunch>();
        if (withRunner) AddRunner();
        return manager;
    }
};

TEST_F(ProcedureLaunchTest, EnteringLaunchStartsTheRunnerOnceAfterTheLaunchSceneHasStarted) {
    rt::ProcedureManager* manager = BuildSpine(true);
    Step();
    EXPECT_NE(dynamic_cast<ProcedureLaunch*>(manager->CurrentProcedure()), nullptr);
    EXPECT_EQ(GameProcedure::RunningNode(), nullptr) << "the runner starts a frame later, after every Start";

    // The second frame is the one in which the runner takes up its entrance node, the node with id
    // 0.
    Step();
    auto* entrance = dynamic_cast<GameStartUpInitNode*>(GameProcedure::RunningNode());
    ASSERT_NE(entrance, nullptr);
    EXPECT_EQ(entrance->ID(), 0);

    Step(3);
    // The same pointer after three more frames shows that the runner was not started again with a
    // new node.
    EXPECT_EQ(GameProcedure::RunningNode(), entrance) << "started once";
    EXPECT_TRUE(hookErrors.empty());
}

TEST_F(ProcedureLaunchTest, AnErrorInInitGameGoesToTheUnobservedErrorHandler) {
    std::vector<std::string> unobserved;
    rt::SetUnobservedErrorHandler([&unobserved](std::exception_ptr error) {
        try {
            // An exception_ptr gives no direct access to its message, so it is rethrown and caught
            // here to read what().
            std::rethrow_exception(error);
        } catch (const std::exception& e) {
            unobserved.push_back(e.what());
        }
    });
    BuildSpine(false);
    Step(3);
    // Comparing the whole list also proves that the error was reported a single time over the
    // three frames.
    EXPECT_EQ(unobserved,
              (std::vector<std::string>{"ProcedureLaunch: there is no procedure runner to start."}));
    EXPECT_TRUE(hookErrors.empty()) << "the error is not rethrown into the frame";
}

}  // namespace
