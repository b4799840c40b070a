#pragma once

#include <string>

#include "vehicle/wheel_suspension_setting.h"

namespace Game {

// One wheel's spring and damper: the tuning it uses and its run-time state (never saved). The setting
// is named in the bus asset by `suspensionSettingPath` and set by whoever loads the bus; the step
// functions below need it. Lengths in m, speeds in m/s, forces in N.
class Suspension {
public:
    const WheelSuspensionSetting* SuspensionSetting() const { return suspensionSetting; }
    void SetSuspensionSetting(const WheelSuspensionSetting* setting) { suspensionSetting = setting; }
    // Game-relative asset path of the setting, as written in the bus asset.
    const std::string& SuspensionSettingPath() const { return suspensionSettingPath; }

    float SpringMaxLength() const { return suspensionSetting->SpringMaxLength(); }
    float SpringMaxForce() const { return suspensionSetting->SpringMaxForce(); }
    const rt::AnimationCurve& SpringForceCurve() const { return suspensionSetting->SpringForceCurve(); }
    float DamperBumpForce() const { return suspensionSetting->DamperBumpForce(); }
    float DamperReboundForce() const { return suspensionSetting->DamperReboundForce(); }
    const rt::AnimationCurve& DamperBumpForceCurve() const {
        return suspensionSetting->DamperBumpForceCurve();
    }
    const rt::AnimationCurve& DamperReboundForceCurve() const {
        return suspensionSetting->DamperReboundForceCurve();
    }

    // Both lengths to full extension, as a new wheel starts.
    void ResetLength();
    // Grounded: the length that lifts the rim out of the ground by `penetration` m, plus `skinLength`,
    // blended from full length by `forcePercent` (0..1). Clamped to 0..full length and flagged.
    void ApplyGroundedLength(float penetration, float skinLength, float forcePercent);
    // Airborne: the spring extends by a damped recoil; the length is not clamped.
    void ApplyRecoil(float fixedDeltaTime);
    // Spring speed, compression and the spring and damper forces for the length this step reached; ends
    // the step (`prevSpringLength` catches up). Answers `currentSuspensionForce`.
    float UpdateForces(bool grounded, float fixedDeltaTime);

    template <class Visitor>
    void VisitFields(Visitor& v) {
        v.Field("suspensionSettingPath", suspensionSettingPath);
    }

    // Run-time state of the last physics step, read by the components that follow the wheels.
    float springLength = 0;
    float prevSpringLength = 0;
    float springVelocity = 0;            // positive while extending
    float springCompressionPercent = 0;  // 0 fully extended, 1 fully compressed
    bool springBottomOut = false;        // pushed below length 0 and clamped this step
    bool springOverExtended = false;     // asked beyond full length and clamped this step
    float springCurrentForce = 0;        // 0 when airborne
    float recoilSpeed = 0;
    float currentSuspensionForce = 0;  // max(0, spring + damper)
    float damperCurrentForce = 0;      // negative while extending

private:
    std::string suspensionSettingPath;
    const WheelSuspensionSetting* suspensionSetting = nullptr;
};

}  // namespace Game
