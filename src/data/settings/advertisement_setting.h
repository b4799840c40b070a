#pragma once

#include <cstdint>
#include <string>

#include "platform/framework/assets/setting_asset.h"

namespace Game {

// The advertising provider's identifiers and the pacing of advertisements,
// "Setting/AdvertisementSetting.asset". No provider is connected, so only the advertising layer reads it.
class AdvertisementSetting : public rt::SettingAsset {
public:
    // The provider's application key.
    const std::string& Key() const { return key; }
    // Ad-unit ids of the platform the game runs on: iOS's on iOS, Android's everywhere else.
    const std::string& InterstitialKey() const;
    const std::string& RewardKey() const;
    const std::string& BannerKey() const;

    // Lowest player level at which interstitials may play.
    std::int32_t InterstitialAdCanPlayMinLevel() const { return interstitialAdCanPlayMinLevel; }
    // Least time between two interstitials (s).
    float InterstitialAdCoolDownSeconds() const { return interstitialAdCoolDownSeconds; }
    // Whether a completed rewarded advertisement restarts the interstitial cool-down.
    bool SuccessRewardAdResetInterstitialAdCoolDown() const {
        return successRewardAdResetInterstitialAdCoolDown;
    }

    template <class Visitor>
    void VisitFields(Visitor& v) {
        v.Field("key", key);
        v.Field("androidInterstitialKey", androidInterstitialKey);
        v.Field("androidRewardKey", androidRewardKey);
        v.Field("androidBannerKey", androidBannerKey);
        v.Field("iosInterstitialKey", iosInterstitialKey);
        v.Field("iosRewardKey", iosRewardKey);
        v.Field("iosBannerKey", iosBannerKey);
        v.Field("interstitialAdCanPlayMinLevel", interstitialAdCanPlayMinLevel);
        v.Field("interstitialAdCoolDownSeconds", interstitialAdCoolDownSeconds);
        v.Field("successRewardAdResetInterstitialAdCoolDown", successRewardAdResetInterstitialAdCoolDown);
    }

private:
    std::string key;
    std::string androidInterstitialKey;
    std::string androidRewardKey;
    std::string androidBannerKey;
    std::string iosInterstitialKey;
    std::string iosRewardKey;
    std::string iosBannerKey;
    std::int32_t interstitialAdCanPlayMinLevel = 3;
    float interstitialAdCoolDownSeconds = 60;
    bool successRewardAdResetInterstitialAdCoolDown = true;
};

}  // namespace Game
