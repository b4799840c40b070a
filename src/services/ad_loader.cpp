/*
 * Turns TryLoad into a delayed call of the load function, made from Update.
 */
#include "services/ad_loader.h"

#include <cmath>

namespace Game {

void AdLoader::TryLoad() {
    nextLoadCountDown = std::exp2(static_cast<float>(retryTimes + 1));
    needToLoad = true;
}

void AdLoader::Update(float deltaTime) {
    if (nextLoadCountDown > 0) {
        nextLoadCountDown -= deltaTime;
        // The update that uses up the wait returns too, so loading starts one update later.
        return;
    }
    if (!needToLoad) return;
    nextLoadCountDown = 0;
    // Cleared before the call, so a load function that calls TryLoad at once keeps its new
    // schedule.
    needToLoad = false;
    if (loadFunction) loadFunction(retryTimes);
}

void AdLoader::OnLoadSuccess() {
    nextLoadCountDown = 0;
    retryTimes = 0;
}

void AdLoader::OnLoadFailure() {
    ++retryTimes;
}

}  // namespace Game
