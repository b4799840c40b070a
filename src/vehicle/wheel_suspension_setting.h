#pragma once

#include "platform/framework/assets/setting_asset.h"
#include "platform/json/animation_curve.h"

namespace Game {

// Spring and damper tuning shared by wheels, a setting asset ("$type": "WheelSuspensionSetting")
// referenced from each wheel's suspension record in the bus asset. Forces are in newtons at curve
// value 1; the curves map a fraction (0..1) to a factor.
class WheelSuspensionSetting : public rt::SettingAsset {
public:
    WheelSuspensionSetting();

    // Makes setting files of this type loadable. Idempotent.
    static void RegisterSettingType();

    // Spring length at full extension (m).
    float SpringMaxLength() const { return springMaxLength; }
    float SpringMaxForce() const { return springMaxForce; }
    // Spring force factor by compression fraction (0 fully extended, 1 fully compressed).
    const rt::AnimationCurve& SpringForceCurve() const { return springForceCurve; }
    // Damper force while compressing and while extending.
    float DamperBumpForce() const { return damperBumpForce; }
    float DamperReboundForce() const { return damperReboundForce; }
    // Damper factors by spring speed relative to one full stroke per physics step.
    const rt::AnimationCurve& DamperBumpForceCurve() const { return damperBumpForceCurve; }
    const rt::AnimationCurve& DamperReboundForceCurve() const { return damperReboundForceCurve; }
    // Airborne recoil: speed gained per step at full compression (m/s), and braking (m/s of recoil
    // speed lost per m the spring moves).
    float RecoilMaxSpeed() const { return recoilMaxSpeed; }
    float RecoilDamp() const { return recoilDamp; }

    template <class Visitor>
    void VisitFields(Visitor& v) {
        v.Field("springMaxLength", springMaxLength);
        v.Field("springMaxForce", springMaxForce);
        v.Field("springForceCurve", springForceCurve);
        v.Field("damperBumpForce", damperBumpForce);
        v.Field("damperReboundForce", damperReboundForce);
        v.Field("damperBumpForceCurve", damperBumpForceCurve);
        v.Field("damperReboundForceCurve", damperReboundForceCurve);
        v.Field("recoilMaxSpeed", recoilMaxSpeed);
        v.Field("recoilDamp", recoilDamp);
    }

private:
    float springMaxLength = 0.5f;
    float springMaxForce = 5000;
    rt::AnimationCurve springForceCurve;
    float damperBumpForce = 4200;
    float damperReboundForce = 4400;
    rt::AnimationCurve damperBumpForceCurve;
    rt::AnimationCurve damperReboundForceCurve;
    float recoilMaxSpeed = 1;
    float recoilDamp = 5;
};

}  // namespace Game
