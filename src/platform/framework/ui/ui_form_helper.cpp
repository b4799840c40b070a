/*
 * Supplies the default steps for building a form's object, attaching its shell and destroying it.
 * InstantiateUIForm runs once per loaded asset, while CreateUIForm runs on each open, for reused
 * instances too.
 */
#include "platform/framework/ui/ui_form_helper.h"

#include <fmt/format.h>

#include <stdexcept>

#include "platform/framework/assets/object_tree_asset.h"
#include "platform/framework/ui/ui_form.h"
#include "platform/framework/ui/ui_group.h"
#include "platform/scene_loader/instantiate.h"

namespace rt {

GameObject* UIFormHelper::InstantiateUIForm(const Asset& uiFormAsset, Scene* scene) {
    const auto* tree = dynamic_cast<const ObjectTreeAsset*>(&uiFormAsset);
    // Casting a pointer gives null for another asset type instead of throwing, so both refusals
    // share one message.
    if (tree == nullptr || tree->isScene())
        throw std::invalid_argument(fmt::format("UI form asset '{0}' is not a prefab.", uiFormAsset.name()));
    return Instantiate(*tree, scene);
}

UIForm* UIFormHelper::CreateUIForm(GameObject* uiFormInstance, UIGroup* uiGroup, const std::any& /*userData*/) {
    if (uiFormInstance == nullptr) return nullptr;
    if (GameObject* helper = uiGroup->Helper()) uiFormInstance->transform()->SetParent(helper->transform());
    UIForm* form = uiFormInstance->GetComponent<UIForm>();
    // A reused instance already has the shell from its first open and must not get a second.
    return form != nullptr ? form : uiFormInstance->AddComponent<UIForm>();
}

void UIFormHelper::ReleaseUIForm(GameObject* uiFormInstance) {
    Object::Destroy(uiFormInstance);
}

}  // namespace rt
