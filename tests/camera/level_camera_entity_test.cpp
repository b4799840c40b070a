/*
 * Checks the level's camera rig, which chases the bus with one virtual camera and can switch to a
 * second one overhead. SetTarget hands the bus to both, the brain picks the live camera on the
 * next step, and ClearCamera ends the chase. Stage and outcome are set before ClearCamera, and a
 * Step follows each change that the brain has to act on.
 */
#include "camera/level_camera_entity.h"

#include <gtest/gtest.h>

#include "camera/camera_rig_fixture.h"

namespace {

class LevelCameraEntityTest : public test::CameraRigWorld {};

TEST_F(LevelCameraEntityTest, TheFollowCameraChasesTheBusOnceTargeted) {
    EXPECT_TRUE(rig->FollowCamera()->gameObject()->activeSelf());  // the show step turned it on
    EXPECT_FALSE(rig->UpCamera()->gameObject()->activeSelf());
    EXPECT_EQ(rig->CubeSize(), rt::Vector3(1, 10, 1));
    EXPECT_EQ(rig->Target(), nullptr);

    Game::PlayerBusEntity* bus = SpawnBus({20, 0, 30});
    rig->SetTarget(bus);
    EXPECT_EQ(rig->TargetBus(), bus);
    EXPECT_EQ(rig->Target(), bus->CachedTransform());
    EXPECT_EQ(rig->FollowCamera()->Follow(), bus->CachedTransform());
    EXPECT_EQ(rig->FollowCamera()->LookAt(), bus->CachedTransform());
    EXPECT_EQ(rig->UpCamera()->Follow(), bus->CachedTransform());
    // The overhead camera takes its place from the bus but is not aimed at it.
    EXPECT_EQ(rig->UpCamera()->LookAt(), nullptr);

    Step();
    EXPECT_EQ(brain->ActiveVirtualCamera(), rig->FollowCamera());
    // The brain has moved the real camera during the Step, so it should stand at the bus position
    // plus the follow offset, within a millimetre.
    const rt::Vector3 expected = rt::Vector3{20, 0, 30} + rig->FollowCamera()->followOffset();
    const rt::Vector3 at = rig->Camera()->transform()->position();
    EXPECT_NEAR(glm::length(at - expected), 0, 1e-3f);

    rt::Object::Destroy(bus->gameObject());
    Step();
    // A destroyed bus must read as null here, not as a pointer to a dead transform.
    EXPECT_EQ(rig->Target(), nullptr);
}

struct ClearCase {
    int stage;
    bool win;
    bool overhead;
};

class ClearCameraTest : public test::CameraRigWorld, public ::testing::WithParamInterface<ClearCase> {};

// Only winning the city's last stage moves the view to the overhead camera; a crash there, or a
// win at another stage, just stops the chase.
TEST_P(ClearCameraTest, SwitchesToTheOverheadViewOnlyAfterWinningStageFive) {
    const ClearCase& c = GetParam();
    SetStage(c.stage);
    levelBus->WinOrLose = c.win;
    const rt::Vector3 finish{40, 0, 60};
    Game::PlayerBusEntity* bus = SpawnBus(finish);
    rig->SetTarget(bus);
    // Makes the follow camera live before the chase ends, so a later switch starts from it.
    Step();

    rig->ClearCamera();
    EXPECT_EQ(rig->FollowCamera()->Follow(), nullptr);
    EXPECT_EQ(rig->FollowCamera()->LookAt(), nullptr);
    // Just one of the two camera objects is on after the clear, and which one depends on the case.
    EXPECT_EQ(rig->FollowCamera()->gameObject()->activeSelf(), !c.overhead);
    EXPECT_EQ(rig->UpCamera()->gameObject()->activeSelf(), c.overhead);
    // The overhead camera lets go of the bus once it is used; otherwise its binding from SetTarget
    // is left as it was.
    EXPECT_EQ(rig->UpCamera()->Follow(), c.overhead ? nullptr : bus->CachedTransform());
    Step();
    EXPECT_EQ(brain->ActiveVirtualCamera(), c.overhead ? rig->UpCamera() : rig->FollowCamera());
    if (c.overhead) {
        // It took its place over the bus when turned on, and stays there.
        const rt::Vector3 overhead = finish + rig->UpCamera()->followOffset();
        EXPECT_NEAR(glm::length(rig->UpCamera()->statePosition() - overhead), 0, 1e-3f);
    }
}

// Stage 5 with a crash and stage 4 with a win each meet one of the two conditions, which shows
// that both are needed.
INSTANTIATE_TEST_SUITE_P(StageAndOutcome, ClearCameraTest,
                         ::testing::Values(ClearCase{5, true, true}, ClearCase{5, false, false},
                                           ClearCase{4, true, false}, ClearCase{1, false, false}));

}  // namespace
