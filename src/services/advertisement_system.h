#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "core/game_system.h"
#include "platform/tasks.h"
#include "services/ad_loader.h"

namespace Game {

// The advertising layer for interstitial, rewarded and banner advertisements, with no advertising
// provider behind it: nothing is ever loaded or shown, both can-show queries answer false and the
// show operations finish at once without an advertisement (and without a reward). Nothing in the game
// creates this system, so Get() answers null; it is here so a provider can be connected behind these
// operations, using AdvertisementSetting's pacing fields and the state below. Main thread only.
class AdvertisementSystem : public GameSystem<AdvertisementSystem> {
public:
    explicit AdvertisementSystem(CreateKey key) : GameSystem(key) {}

    bool CanShowInterstitial() const { return false; }
    bool CanShowReward() const { return false; }

    // Shows nothing: drops the pending completion, releases the input block, then calls `onComplete`
    // (if any).
    void ShowInterstitial(const std::function<void()>& onComplete = {});
    // Completes, checking once per frame, when ShowInterstitial has called back: within a frame.
    rt::Task<void> ShowInterstitialAsync();
    // Shows nothing: calls `onComplete` (if any) with false (no reward), drops the pending completion,
    // releases the input block.
    void ShowReward(const std::function<void(bool)>& onComplete = {});
    // Completes, checking once per frame, with whether the reward was earned (always false): within a
    // frame.
    rt::Task<bool> ShowRewardAsync();

    // Shows (true) or hides the black mask form's full-screen input block while the form is open;
    // otherwise nothing.
    void EnableBlock(bool isEnable);

    // Around an advertisement's playback. On iOS they silence the global listener volume and restore
    // it unless the save is muted; this game does not run on iOS, so here they leave the sound alone.
    void OnStartPlayAdvertisement() {}
    void OnStopPlayAdvertisement() {}

    // Interstitials shown this run.
    std::int32_t InterstitialAdPlayedCount() const { return interstitialAdPlayedCount; }

private:
    // One retry scheduler per kind of advertisement; null while no provider is connected.
    std::unique_ptr<AdLoader> rewardAdLoader;
    std::unique_ptr<AdLoader> interstitialAdLoader;
    std::unique_ptr<AdLoader> bannerAdLoader;
    std::function<void()> onInterstitialAdPlayComplete;  // pending end of the interstitial shown
    std::function<void(bool)> onRewardAdPlayComplete;    // pending end of the rewarded one: earned?
    float lastInterstitialShownTime = 0;                 // unscaled s
    std::int32_t interstitialAdPlayedCount = 0;
};

}  // namespace Game
