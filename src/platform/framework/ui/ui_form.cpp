/*
 * Relays the UI manager's steps to the form's logic while keeping the id, asset name and depth
 * that the manager reads back. OnInit must succeed on a new instance before the other steps reach
 * a logic; until then they change only the shell's own fields.
 */
#include "platform/framework/ui/ui_form.h"

#include <fmt/format.h>

#include <stdexcept>

#include "platform/engine/game_object.h"
#include "platform/framework/ui/ui_form_logic.h"

namespace rt {

void UIForm::OnInit(int serialId, const std::string& uiFormAssetName, UIGroup* uiGroup, bool isNewInstance,
                    const std::any& userData) {
    serialId_ = serialId;
    assetName_ = uiFormAssetName;
    if (!isNewInstance) return;
    group_ = uiGroup;
    logic_ = gameObject()->GetComponent<UIFormLogic>();
    if (logic_ == nullptr)
        throw std::logic_error(fmt::format("UI form '{0}' can not get UI form logic.", uiFormAssetName));
    logic_->OnInit(userData);
}

void UIForm::OnOpen(const std::any& userData) {
    if (logic_ != nullptr) logic_->OnOpen(userData);
}

void UIForm::OnClose(bool isShutdown, const std::any& userData) {
    if (logic_ != nullptr) logic_->OnClose(isShutdown, userData);
}

void UIForm::OnRecycle() {
    // The logic goes first so that it can still read the old serial id and depth through the
    // shell.
    if (logic_ != nullptr) logic_->OnRecycle();
    serialId_ = 0;
    depthInUIGroup_ = 0;
}

void UIForm::OnUpdate(float elapseSeconds, float realElapseSeconds) {
    if (logic_ != nullptr) logic_->OnUpdate(elapseSeconds, realElapseSeconds);
}

void UIForm::OnDepthChanged(int uiGroupDepth, int depthInUIGroup) {
    // Stored ahead of the call, so a logic that asks the shell for its depth sees the new value.
    depthInUIGroup_ = depthInUIGroup;
    if (logic_ != nullptr) logic_->OnDepthChanged(uiGroupDepth, depthInUIGroup);
}

}  // namespace rt
