/*
 * Chooses between the iOS and Android ad-unit ids at compile time: one constant decides, and each
 * getter returns a reference to the matching string.
 */
#include "data/settings/advertisement_setting.h"

#if defined(__APPLE__)
#include <TargetConditionals.h>
#endif

namespace Game {

namespace {

#if defined(TARGET_OS_IOS) && TARGET_OS_IOS
// Apple's header defines TARGET_OS_IOS as 0 or 1, so its value is tested as well; a macOS build
// gets false.
constexpr bool kRunsOnIOS = true;
#else
constexpr bool kRunsOnIOS = false;
#endif

}  // namespace

const std::string& AdvertisementSetting::InterstitialKey() const {
    return kRunsOnIOS ? iosInterstitialKey : androidInterstitialKey;
}

const std::string& AdvertisementSetting::RewardKey() const {
    return kRunsOnIOS ? iosRewardKey : androidRewardKey;
}

const std::string& AdvertisementSetting::BannerKey() const {
    return kRunsOnIOS ? iosBannerKey : androidBannerKey;
}

}  // namespace Game
