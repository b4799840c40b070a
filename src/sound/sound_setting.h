#pragma once

#include "platform/framework/assets/setting_asset.h"

namespace Game {

// Tuning of ground-contact sounds ("Setting/SoundSetting.asset"); nothing reads it yet.
class SoundSetting : public rt::SettingAsset {
public:
    static void RegisterSettingType();

    // Minimum speed for ground-contact sounds (m/s).
    float GroundedAudioRequiresMinGroundedSpeed() const { return groundedAudioRequiresMinGroundedSpeed; }

    template <class Visitor>
    void VisitFields(Visitor& v) {
        v.Field("groundedAudioRequiresMinGroundedSpeed", groundedAudioRequiresMinGroundedSpeed);
    }

private:
    float groundedAudioRequiresMinGroundedSpeed = 5;
};

}  // namespace Game
