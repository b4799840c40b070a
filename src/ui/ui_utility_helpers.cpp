// UIUtility's helpers for listeners, the gray look and the black mask.
#include <exception>

#include "core/log.h"
#include "data/resource_utility.h"
#include "platform/framework/assets/material_asset.h"
#include "ui/forms/black_form.h"
#include "ui/ui_utility.h"
#include "ui/widgets/propagate_event_trigger.h"

namespace Game {

// One material shared by all grayed graphics; null until LoadGrayMaterialAsync has succeeded.
std::shared_ptr<rt::Material> UIUtility::grayMaterial;

void UIUtility::AddEventListener(rt::GameObject* targetUiObject, rt::EventTriggerType eventType,
                                 EventCallback callback) {
    AddListener<rt::EventTrigger>(targetUiObject, eventType, std::move(callback));
}

void UIUtility::AddPropagateEventListener(rt::GameObject* targetUiObject, rt::EventTriggerType eventType,
                                          EventCallback callback) {
    AddListener<PropagateEventTrigger>(targetUiObject, eventType, std::move(callback));
}

void UIUtility::RemoveAllEventListener(rt::GameObject* targetUiObject) {
    // Only the entries go; the trigger component stays on the object, and a later AddListener for
    // that trigger class reuses it.
    if (auto* trigger = targetUiObject->GetComponent<rt::EventTrigger>()) trigger->triggers().clear();
}

rt::Task<void> UIUtility::LoadGrayMaterialAsync() {
    // The await sits inside the try, so a load error is logged here and does not reach whoever
    // awaits this task.
    try {
        rt::MaterialAsset* asset = co_await ResourceUtility::LoadAssetAsync<rt::MaterialAsset>("Shader/UIGray.mat");
        grayMaterial = asset != nullptr ? asset->material() : nullptr;
    } catch (const std::exception& error) {
        grayMaterial = nullptr;
        Log::Error(error.what());
    }
}

void UIUtility::SetGray(rt::Graphic* uiGraphic, bool isGray) {
    if (uiGraphic == nullptr) return;
    // While the gray material is null both choices pass null, so the graphic shows its default
    // material even when gray is asked for.
    uiGraphic->SetMaterial(isGray ? grayMaterial : nullptr);
}

void UIUtility::ShowBlackMask(float duration) {
    // GetForm gives null both when the form is not opened and when its logic is not a BlackForm,
    // so either case skips the call.
    if (auto* form = GetForm<BlackForm>(BlackForm::UniqueId())) form->ShowBlackMask(duration);
}

void UIUtility::HideBlackMask(float duration) {
    if (auto* form = GetForm<BlackForm>(BlackForm::UniqueId())) form->HideBlackMask(duration);
}

void UIUtility::EnableFullScreenUIBlock(bool isEnable) {
    if (auto* form = GetForm<BlackForm>(BlackForm::UniqueId())) form->EnableBlock(isEnable);
}

rt::Task<void> UIUtility::ShowBlackMaskAsync(float duration) {
    ShowBlackMask(duration);
    // The wait runs on its own clock and is not tied to the form: it lasts the same duration
    // whether or not a mask was shown. The true selects real time.
    co_await rt::Delay(duration, true);
}

rt::Task<void> UIUtility::HideBlackMaskAsync(float duration) {
    HideBlackMask(duration);
    co_await rt::Delay(duration, true);
}

}  // namespace Game
