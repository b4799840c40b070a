/*
 * Keeps a group's forms in a list whose order is their stacking. Adding and removing only edit the
 * list, so the caller must call Refresh afterwards; SetDepth does so itself.
 */
#include "platform/framework/ui/ui_group.h"

#include <algorithm>
#include <utility>

#include "platform/framework/ui/ui_form.h"

namespace rt {

UIGroup::UIGroup(std::string name, int depth, GameObject* helper)
    : name_(std::move(name)), depth_(depth), helper_(helper) {}

void UIGroup::SetDepth(int depth) {
    if (depth_ == depth) return;
    depth_ = depth;
    Refresh();
}

bool UIGroup::HasUIForm(const UIForm* uiForm) const {
    return std::find(forms_.begin(), forms_.end(), uiForm) != forms_.end();
}

void UIGroup::AddUIForm(UIForm* uiForm) {
    forms_.push_back(uiForm);
}

void UIGroup::RemoveUIForm(UIForm* uiForm) {
    std::erase(forms_, uiForm);
}

void UIGroup::Refresh() {
    // Depths count from 1: three forms get 1, 2 and 3.
    for (std::size_t i = 0; i < forms_.size(); ++i) forms_[i]->OnDepthChanged(depth_, static_cast<int>(i) + 1);
}

}  // namespace rt
