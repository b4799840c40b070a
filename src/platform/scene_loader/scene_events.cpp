/*
 * Fills and resets the pooled event objects that report scene loads and unloads. Create takes an
 * object from the reference pool and sets every data field; Clear puts those fields back to their
 * defaults so that a reused object carries nothing over. A field added to one of these classes
 * belongs in both.
 */
#include "platform/scene_loader/scene_events.h"

#include "platform/framework/reference_pool.h"

namespace rt {

LoadSceneSuccessEventArgs* LoadSceneSuccessEventArgs::Create(const std::string& sceneAssetName,
                                                             float duration, void* userData) {
    auto* e = ReferencePool::Acquire<LoadSceneSuccessEventArgs>();
    // The name is copied, so the caller's string may go away before the queued event is
    // dispatched.
    e->sceneAssetName = sceneAssetName;
    e->duration = duration;
    e->userData = userData;
    return e;
}

void LoadSceneSuccessEventArgs::Clear() {
    sceneAssetName.clear();
    duration = 0;
    // Only forgets the pointer. The event does not own the user data and never frees it, so
    // whoever made the request must keep it alive until the handlers have run.
    userData = nullptr;
}

LoadSceneFailureEventArgs* LoadSceneFailureEventArgs::Create(const std::string& sceneAssetName,
                                                             const std::string& errorMessage,
                                                             void* userData) {
    auto* e = ReferencePool::Acquire<LoadSceneFailureEventArgs>();
    e->sceneAssetName = sceneAssetName;
    e->errorMessage = errorMessage;
    e->userData = userData;
    return e;
}

void LoadSceneFailureEventArgs::Clear() {
    sceneAssetName.clear();
    errorMessage.clear();
    userData = nullptr;
}

LoadSceneUpdateEventArgs* LoadSceneUpdateEventArgs::Create(const std::string& sceneAssetName, float progress,
                                                           void* userData) {
    auto* e = ReferencePool::Acquire<LoadSceneUpdateEventArgs>();
    e->sceneAssetName = sceneAssetName;
    // Stored as given, without clamping to 0 … 1.
    e->progress = progress;
    e->userData = userData;
    return e;
}

void LoadSceneUpdateEventArgs::Clear() {
    sceneAssetName.clear();
    progress = 0;
    userData = nullptr;
}

UnloadSceneSuccessEventArgs* UnloadSceneSuccessEventArgs::Create(const std::string& sceneAssetName,
                                                                 void* userData) {
    auto* e = ReferencePool::Acquire<UnloadSceneSuccessEventArgs>();
    e->sceneAssetName = sceneAssetName;
    e->userData = userData;
    return e;
}

// There is no failure counterpart for unloading, so only the name and the user data need
// resetting.
void UnloadSceneSuccessEventArgs::Clear() {
    sceneAssetName.clear();
    userData = nullptr;
}

}  // namespace rt
