/*
 * Fills and empties the pooled events that report how opening a form ended. Create takes an object
 * from the reference pool and sets each field, and Clear puts the fields back to their defaults so
 * that no data carries over into the next use.
 */
#include "platform/framework/ui/ui_form_events.h"

#include <utility>

#include "platform/framework/reference_pool.h"

namespace rt {

OpenUIFormSuccessEventArgs* OpenUIFormSuccessEventArgs::Create(UIForm* uiForm, float duration, std::any userData) {
    auto* e = ReferencePool::Acquire<OpenUIFormSuccessEventArgs>();
    e->uiForm = uiForm;
    e->duration = duration;
    e->userData = std::move(userData);
    return e;
}

void OpenUIFormSuccessEventArgs::Clear() {
    uiForm = nullptr;
    duration = 0;
    // Destroys the held value, so an idle event does not keep the caller's data alive.
    userData.reset();
}

OpenUIFormFailureEventArgs* OpenUIFormFailureEventArgs::Create(int serialId, const std::string& uiFormAssetName,
                                                               const std::string& uiGroupName,
                                                               const std::string& errorMessage, std::any userData) {
    auto* e = ReferencePool::Acquire<OpenUIFormFailureEventArgs>();
    e->serialId = serialId;
    e->uiFormAssetName = uiFormAssetName;
    e->uiGroupName = uiGroupName;
    e->errorMessage = errorMessage;
    e->userData = std::move(userData);
    return e;
}

void OpenUIFormFailureEventArgs::Clear() {
    serialId = 0;
    uiFormAssetName.clear();
    uiGroupName.clear();
    errorMessage.clear();
    userData.reset();
}

}  // namespace rt
