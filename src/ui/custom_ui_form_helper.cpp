/*
 * Prepares a new form instance for its group and hands back its GameUIForm, reusing one already on
 * the object.
 */
#include "ui/custom_ui_form_helper.h"

#include "platform/framework/ui/ui_group.h"
#include "ui/game_ui_form.h"

namespace Game {

rt::UIForm* CustomUIFormHelper::CreateUIForm(rt::GameObject* uiFormInstance, rt::UIGroup* uiGroup,
                                              const std::any& /*userData*/) {
    if (uiFormInstance == nullptr) return nullptr;
    rt::Transform* transform = uiFormInstance->transform();
    if (rt::GameObject* helper = uiGroup->Helper()) transform->SetParent(helper->transform());
    // Set after the parenting, so the local scale ends at 1 whatever SetParent did to it.
    transform->SetLocalScale({1, 1, 1});
    GameUIForm* form = uiFormInstance->GetComponent<GameUIForm>();
    return form != nullptr ? form : uiFormInstance->AddComponent<GameUIForm>();
}

}  // namespace Game
