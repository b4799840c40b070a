/*
 * Checks a camera component that finds the scene's centre, frames the scene and then orbits it by
 * dragging and zooms in steps. The fixture builds a world with one block and a camera, and each
 * test adds the orbit component itself so it can place the camera first. Input and zoom show in
 * the camera's transform after a Step, so the tests step before they measure. The shared pointer
 * input is reset around each test.
 */
#include "app/orbit_camera.h"

#include <gtest/gtest.h>

#include "platform/input/pointer_input.h"
#include "platform/rendering/camera.h"
#include "platform/rendering/mesh_primitives.h"
#include "platform/rendering/mesh_renderer.h"
#include "support/test_world.h"

namespace {

class OrbitCameraTest : public test::TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        // PointerInput is one object for the whole process, so a finger left down by another test
        // would otherwise turn this camera.
        rt::PointerInput::Get().Reset();
        // A 4 x 2 x 6 m block away from the origin: its centre is (10, 1, 5).
        rt::GameObject* block = Spawn("Block");
        block->transform()->SetPosition({10, 1, 5});
        block->AddComponent<rt::MeshRenderer>()->SetMesh(rt::MeshPrimitives::Box({4, 2, 6}));
        cameraObject = Spawn("Camera");
        camera = cameraObject->AddComponent<rt::Camera>();
    }
    void TearDown() override {
        rt::PointerInput::Get().Reset();
        TestWorld::TearDown();
    }

    // Every corner of the block in front of the camera and inside the screen.
    void ExpectBlockInView() {
        // The three bits of corner choose the low or high side on x, y and z. Corner 5 is binary
        // 101, which gives x 12, y 0, z 8. The values are the block's centre plus or minus half
        // its size, so they must change along with SetUp.
        for (int corner = 0; corner < 8; ++corner) {
            const rt::Vector3 point{corner & 1 ? 12.0f : 8.0f, corner & 2 ? 2.0f : 0.0f,
                                    corner & 4 ? 8.0f : 2.0f};
            const rt::Vector3 screen = camera->WorldToScreenPoint(point);
            // A point behind the camera can still project inside the screen, so depth is checked
            // as well.
            EXPECT_GT(screen.z, 0.0f);
            EXPECT_GE(screen.x, 0.0f);
            EXPECT_LE(screen.x, 540.0f);
            EXPECT_GE(screen.y, 0.0f);
            EXPECT_LE(screen.y, 960.0f);
        }
    }
    void ExpectLookingAtCentre(const Game::App::OrbitCamera& orbit) {
        const rt::Vector3 screen = camera->WorldToScreenPoint(orbit.centre());
        // Half of the 540 by 960 screen, with half a pixel of tolerance.
        EXPECT_NEAR(screen.x, 270.0f, 0.5f);
        EXPECT_NEAR(screen.y, 480.0f, 0.5f);
        EXPECT_NEAR(glm::length(cameraObject->transform()->position() - orbit.centre()), orbit.distance(),
                    1e-3f);
    }

    rt::GameObject* cameraObject = nullptr;
    rt::Camera* camera = nullptr;
};

TEST_F(OrbitCameraTest, FramesTheWholeSceneThenOrbitsAndZoomsAroundItsCentre) {
    auto* orbit = cameraObject->AddComponent<Game::App::OrbitCamera>();
    Step();
    EXPECT_NEAR(glm::length(orbit->centre() - rt::Vector3(10, 1, 5)), 0.0f, 1e-4f);
    ExpectLookingAtCentre(*orbit);
    ExpectBlockInView();

    const rt::Vector3 before = cameraObject->transform()->position();
    const float distance = orbit->distance();
    rt::PointerInput& pointers = rt::PointerInput::Get();
    // The whole drag happens between two steps, so the finger is already up when the frame runs;
    // the movement must count all the same.
    pointers.Press(0, {100, 100});
    pointers.Move(0, {250, 60});
    pointers.Release(0, {250, 60});
    Step();
    EXPECT_GT(glm::length(cameraObject->transform()->position() - before), 1.0f);
    // A drag turns the camera around the centre without bringing it nearer.
    EXPECT_FLOAT_EQ(orbit->distance(), distance);
    ExpectLookingAtCentre(*orbit);

    orbit->Zoom(2);
    Step();
    // Each zoom step multiplies the distance by 0.85, so two steps leave 0.7225 of it.
    EXPECT_NEAR(orbit->distance(), distance * 0.85f * 0.85f, 1e-3f);
    ExpectLookingAtCentre(*orbit);
}

TEST_F(OrbitCameraTest, APlacedCameraKeepsItsViewpointAndTurnsToTheCentre) {
    cameraObject->transform()->SetPosition({10, 8, -20});
    auto* orbit = cameraObject->AddComponent<Game::App::OrbitCamera>();
    // Called before the first Step, so the placed position is still there to be kept.
    orbit->KeepPlacedPose();
    Step();
    EXPECT_NEAR(glm::length(cameraObject->transform()->position() - rt::Vector3(10, 8, -20)), 0.0f, 1e-3f);
    // This also checks that distance() was taken from the placed position: 7 m up and 25 m back
    // from the centre is about 25.96 m.
    ExpectLookingAtCentre(*orbit);
}

}  // namespace
