#include "camera/camera_shake.h"

#include <gtest/gtest.h>

#include <cmath>

#include "camera/camera_rig_fixture.h"
#include "platform/virtual_camera/virtual_camera.h"

namespace {

using Game::CameraShake;

// The defaults the level camera asset uses: 0.25 m, 0.3 s, 18 Hz.
TEST(CameraShakeOffsetTest, SwingsAndDiesOutOverTheDuration) {
    struct Case {
        const char* name;
        float time;
        rt::Vector2 offset;  // m
    };
    const float quarter = 1.0f / (4 * 18);  // s to the first sideways peak
    const Case cases[] = {
        {"before it starts", -0.01f, {0, 0}},
        {"at the start: straight up", 0, {0, 0.125f}},
        {"first sideways peak", quarter, {0.25f * (1 - quarter / 0.3f), 0.125f * (1 - quarter / 0.3f) *
                                                                              std::sin(1.3f * 3.14159265f / 2 + 3.14159265f / 2)}},
        {"at the end", 0.3f, {0, 0}},
        {"after it", 1, {0, 0}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        const rt::Vector2 offset = CameraShake::Offset(test.time, 0.25f, 0.3f, 18);
        EXPECT_NEAR(offset.x, test.offset.x, 1e-4f);
        EXPECT_NEAR(offset.y, test.offset.y, 1e-4f);
    }
    // Never beyond the amplitude, and weaker towards the end.
    float early = 0, late = 0;
    for (float t = 0; t < 0.3f; t += 0.001f) {
        const float size = glm::length(CameraShake::Offset(t, 0.25f, 0.3f, 18));
        EXPECT_LE(size, 0.25f * 1.12f);  // the two swings add up to at most sqrt(1 + 0.25)
        (t < 0.1f ? early : late) = std::max(t < 0.1f ? early : late, size);
    }
    EXPECT_LT(late, early);
}

class CameraShakeTest : public test::CameraRigWorld {
protected:
    void SetUp() override {
        CameraRigWorld::SetUp();
        shake = rig->Camera()->gameObject()->AddComponent<CameraShake>();
    }
    rt::Transform* Eye() const { return rig->Camera()->transform(); }

    CameraShake* shake = nullptr;
};

// The brain puts the camera on its virtual camera every frame: while shaking the camera sits off that
// pose by the jolt, and once the jolt is over it is exactly on it again.
TEST_F(CameraShakeTest, JoltsOnTopOfTheBrainAndEndsOnItsPose) {
    rig->FollowCamera()->transform()->SetPosition({3, 15, -17});
    Step();
    const rt::Vector3 steady = Eye()->position();
    ASSERT_NEAR(glm::length(steady - rt::Vector3{3, 15, -17}), 0, 1e-4f);

    shake->Shake();
    float furthest = 0;
    for (int frame = 0; frame < 12; ++frame) {  // 0.2 s
        Step();
        furthest = std::max(furthest, glm::length(Eye()->position() - steady));
    }
    EXPECT_TRUE(shake->IsShaking());
    EXPECT_GT(furthest, 0.1f);
    EXPECT_LT(furthest, 0.3f);
    StepSeconds(0.2);
    EXPECT_FALSE(shake->IsShaking());
    EXPECT_NEAR(glm::length(Eye()->position() - steady), 0, 1e-4f);
}

// With no live virtual camera nothing puts the camera back each frame: the jolt must not build up.
TEST_F(CameraShakeTest, WithNothingMovingTheCameraItComesBackToWhereItWas) {
    rig->FollowCamera()->gameObject()->SetActive(false);
    Eye()->SetPosition({1, 2, 3});
    Step();
    shake->Shake();
    StepSeconds(0.15);
    EXPECT_GT(glm::length(Eye()->position() - rt::Vector3{1, 2, 3}), 1e-3f);
    StepSeconds(0.3);
    EXPECT_NEAR(glm::length(Eye()->position() - rt::Vector3{1, 2, 3}), 0, 1e-5f);
}

}  // namespace
