/*
 * Ends each show request at once through its callback. The async forms wrap the callback forms:
 * the callback sets a flag, and the coroutine waits on it.
 */
#include "services/advertisement_system.h"

#include "ui/ui_utility.h"

namespace Game {

void AdvertisementSystem::ShowInterstitial(const std::function<void()>& onComplete) {
    onInterstitialAdPlayComplete = nullptr;
    EnableBlock(false);
    if (onComplete) onComplete();
}

rt::Task<void> AdvertisementSystem::ShowInterstitialAsync() {
    // Shared ownership keeps the flag alive for both lambdas, whichever is destroyed last.
    auto completed = std::make_shared<bool>(false);
    ShowInterstitial([completed] { *completed = true; });
    auto shown = rt::WaitUntil([completed] { return *completed; });  // see WaitUntil
    co_await shown;
}

void AdvertisementSystem::ShowReward(const std::function<void(bool)>& onComplete) {
    // Runs before the block is released, the reverse of ShowInterstitial: a block raised inside
    // this callback is lifted again below, while one raised in the interstitial's callback stays.
    if (onComplete) onComplete(false);
    onRewardAdPlayComplete = nullptr;
    EnableBlock(false);
}

rt::Task<bool> AdvertisementSystem::ShowRewardAsync() {
    auto completed = std::make_shared<bool>(false);
    auto rewarded = std::make_shared<bool>(false);
    ShowReward([completed, rewarded](bool earned) {
        *rewarded = earned;
        *completed = true;
    });
    auto shown = rt::WaitUntil([completed] { return *completed; });  // see WaitUntil
    co_await shown;
    co_return *rewarded;
}

void AdvertisementSystem::EnableBlock(bool isEnable) {
    UIUtility::EnableFullScreenUIBlock(isEnable);
}

}  // namespace Game
