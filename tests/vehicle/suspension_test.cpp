/*
 * Checks the suspension arithmetic on its own, without a physics world, and the loading of its
 * tuning. A step first sets the spring length, from rim penetration when grounded or by recoil
 * when airborne, and then turns that length and the previous one into spring and damper forces.
 * The tests write the suspension's state directly and call one stage at a time, so expected values
 * can be worked out by hand from the default tuning.
 */
#include "vehicle/suspension.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/framework/assets/setting_asset_registry.h"
#include "platform/json/record_io.h"

namespace Game {
namespace {

constexpr float kStep = 0.02f;  // s

// Registers the setting type itself, so no caller depends on another test having done it. A wrong
// type is reported as a failure and gives null, while the asset keeps its object and frees it on
// return.
std::unique_ptr<WheelSuspensionSetting> ReadSetting(const std::string& text, const std::string& file) {
    WheelSuspensionSetting::RegisterSettingType();
    std::unique_ptr<rt::SettingAsset> asset = rt::SettingAssetRegistry::Read(text, file);
    auto* setting = dynamic_cast<WheelSuspensionSetting*>(asset.get());
    EXPECT_NE(setting, nullptr) << file;
    if (setting == nullptr) return nullptr;
    // Ownership moves to the typed pointer returned below; without the release the object would be
    // deleted twice.
    asset.release();
    return std::unique_ptr<WheelSuspensionSetting>(setting);
}

void ExpectDefaultTuning(const WheelSuspensionSetting& s, float springMaxForce) {
    EXPECT_FLOAT_EQ(s.SpringMaxLength(), 0.5f);
    EXPECT_FLOAT_EQ(s.SpringMaxForce(), springMaxForce);
    EXPECT_FLOAT_EQ(s.DamperBumpForce(), 4200);
    EXPECT_FLOAT_EQ(s.DamperReboundForce(), 4400);
    EXPECT_FLOAT_EQ(s.RecoilMaxSpeed(), 1);
    EXPECT_FLOAT_EQ(s.RecoilDamp(), 5);
    for (const rt::AnimationCurve* curve :
         {&s.SpringForceCurve(), &s.DamperBumpForceCurve(), &s.DamperReboundForceCurve()}) {
        // The default curves are straight lines from 0 to 1, which is why the force tests can
        // simply multiply a fraction by the maximum force.
        for (float x : {0.0f, 0.3f, 1.0f}) EXPECT_NEAR(curve->Evaluate(x), x, 1e-5f);
        EXPECT_NEAR(curve->Evaluate(2.0f), 1.0f, 1e-5f);  // held past the last key
    }
}

TEST(WheelSuspensionSettingTest, MissingFieldsKeepDefaultsAndTheShippedAssetLoads) {
    auto partial =
        ReadSetting(R"({"$type": "WheelSuspensionSetting", "springMaxForce": 6000})", "partial.asset");
    ASSERT_NE(partial, nullptr);
    ExpectDefaultTuning(*partial, 6000);

    std::ifstream file(BUSGAME_BUS_SUSPENSION_ASSET);
    ASSERT_TRUE(file.good());
    std::stringstream text;
    text << file.rdbuf();
    auto shipped = ReadSetting(text.str(), BUSGAME_BUS_SUSPENSION_ASSET);
    ASSERT_NE(shipped, nullptr);
    ExpectDefaultTuning(*shipped, 5000);
}

class SuspensionTest : public ::testing::Test {
protected:
    void SetUp() override {
        suspension.SetSuspensionSetting(&setting);
        suspension.ResetLength();
    }
    // The previous length matters to UpdateForces, which takes the spring's speed from the
    // difference; equal values mean a still spring.
    void StartAt(float length, float previous) {
        suspension.springLength = length;
        suspension.prevSpringLength = previous;
    }

    WheelSuspensionSetting setting;
    Suspension suspension;
};

TEST_F(SuspensionTest, GroundedLengthFollowsPenetrationAndSkin) {
    struct Case {
        const char* name;
        float start, penetration, skin, percent;
        float length;
        bool bottomOut, overExtended;
    };
    // The length changes by skin minus penetration: 0.3 + 0.01 - 0.11 = 0.2. The force percent
    // then blends from full length, so 0.5 gives 0.5 + (0.2 - 0.5) x 0.5 = 0.35. The flags reflect
    // the length before that blend: at percent 0 the result is the full 0.5, yet the spring does
    // not count as over-extended.
    const Case cases[] = {
        {"penetration equal to skin keeps the length", 0.3f, 0.01f, 0.01f, 1, 0.3f, false, false},
        {"rim just touching grows by the skin", 0.3f, 0, 0.01f, 1, 0.31f, false, false},
        {"growth stops at full length", 0.495f, 0, 0.01f, 1, 0.5f, false, true},
        {"already full and touching", 0.5f, 0, 0.01f, 1, 0.5f, false, true},
        {"deep penetration shortens", 0.3f, 0.11f, 0.01f, 1, 0.2f, false, false},
        {"beyond full compression bottoms out", 0.3f, 0.4f, 0.01f, 1, 0, true, false},
        {"half force percent blends from full length", 0.3f, 0.11f, 0.01f, 0.5f, 0.35f, false, false},
        {"force percent is clamped to 0", 0.3f, 0.11f, 0.01f, -1, 0.5f, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartAt(c.start, c.start);
        // Recoil speed and both flags start at the opposite of what is expected, so a call that
        // left them untouched would fail.
        suspension.recoilSpeed = 3;
        suspension.springBottomOut = !c.bottomOut;
        suspension.springOverExtended = !c.overExtended;
        suspension.ApplyGroundedLength(c.penetration, c.skin, c.percent);
        EXPECT_NEAR(suspension.springLength, c.length, 1e-6f);
        EXPECT_EQ(suspension.springBottomOut, c.bottomOut);
        EXPECT_EQ(suspension.springOverExtended, c.overExtended);
        EXPECT_EQ(suspension.recoilSpeed, 0);
    }
}

TEST_F(SuspensionTest, AirborneRecoilAcceleratesTowardsFullLengthAndIsBraked) {
    StartAt(0.25f, 0.25f);
    suspension.ApplyRecoil(kStep);
    // Half compressed: +0.5 speed, moves 0.01 m, braked by 0.01 x 5.
    EXPECT_NEAR(suspension.springLength, 0.26f, 1e-6f);
    EXPECT_NEAR(suspension.recoilSpeed, 0.45f, 1e-6f);

    // Off the ground the total and the spring force are 0, but the damper is still worked out:
    // 0.01 m of a 0.5 m stroke is relative speed 0.02, or 88 N of rebound.
    EXPECT_FLOAT_EQ(suspension.UpdateForces(false, kStep), 0);
    EXPECT_NEAR(suspension.springVelocity, 0.5f, 1e-4f);
    EXPECT_NEAR(suspension.springCompressionPercent, 0.48f, 1e-5f);
    EXPECT_EQ(suspension.springCurrentForce, 0);
    EXPECT_NEAR(suspension.damperCurrentForce, -4400 * 0.02f, 1e-2f);  // extending: rebound side
    EXPECT_EQ(suspension.prevSpringLength, suspension.springLength);

    // The speed carries over: 0.45 plus the remaining compression of 0.48 gives 0.93, which moves
    // the spring before the brake is applied.
    suspension.ApplyRecoil(kStep);
    EXPECT_NEAR(suspension.springLength, 0.26f + 0.93f * kStep, 1e-6f);
    EXPECT_NEAR(suspension.recoilSpeed, 0.93f - 0.93f * kStep * 5, 1e-5f);
}

TEST_F(SuspensionTest, AirborneRecoilIsNotClampedAndStillSpringNeverReverses) {
    StartAt(0.499f, 0.499f);
    suspension.recoilSpeed = 10;
    // Speed 10 moves the spring about 0.2 m in one step, well past its 0.5 m; recoil itself sets
    // no upper limit.
    suspension.ApplyRecoil(kStep);
    EXPECT_GT(suspension.springLength, 0.5f);

    StartAt(0.5f, 0.5f);
    suspension.recoilSpeed = 0;
    suspension.ApplyRecoil(kStep);
    EXPECT_EQ(suspension.springLength, 0.5f);
    EXPECT_EQ(suspension.recoilSpeed, 0);
}

TEST_F(SuspensionTest, GroundedForcesFromCompressionAndSpringSpeed) {
    struct Case {
        const char* name;
        float previous, length;
        float spring, damper, total;
    };
    // One full stroke (0.5 m) per 0.02 s step is relative speed 1.
    const Case cases[] = {
        {"still, half compressed", 0.25f, 0.25f, 2500, 0, 2500},
        {"compressing adds bump", 0.3f, 0.25f, 2500, 420, 2920},
        {"extending subtracts rebound", 0.2f, 0.25f, 2500, -440, 2060},
        {"fast rebound never pulls", 0, 0.45f, 500, -3960, 0},
        {"fully compressed in one step", 0.5f, 0, 5000, 4200, 9200},
    };
    // Compressing from 0.3 to 0.25 is a tenth of the stroke, so bump adds 0.1 x 4200 = 420 to the
    // 2500 of a half-compressed spring. In the fast rebound case 500 - 3960 is negative and the
    // total is held at 0, while the two parts keep their raw values.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartAt(c.length, c.previous);
        EXPECT_NEAR(suspension.UpdateForces(true, kStep), c.total, 0.05f);
        EXPECT_NEAR(suspension.springCurrentForce, c.spring, 0.05f);
        EXPECT_NEAR(suspension.damperCurrentForce, c.damper, 0.05f);
        EXPECT_NEAR(suspension.springVelocity, (c.length - c.previous) / kStep, 1e-3f);
        EXPECT_EQ(suspension.prevSpringLength, c.length);
    }
}

}  // namespace
}  // namespace Game
