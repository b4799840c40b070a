/*
 * Gives form logics their default behaviour: caching the transform and shell at init, then
 * switching availability and visibility on open and close.
 */
#include "platform/framework/ui/ui_form_logic.h"

#include "platform/engine/game_object.h"
#include "platform/framework/ui/ui_form.h"

namespace rt {

bool UIFormLogic::Visible() const {
    return gameObject() != nullptr && gameObject()->activeSelf();
}

void UIFormLogic::SetVisible(bool visible) {
    // Skips calls that change nothing, so an InternalSetVisible override runs only on a real
    // switch.
    if (gameObject() == nullptr || Visible() == visible) return;
    InternalSetVisible(visible);
}

void UIFormLogic::InternalSetVisible(bool visible) {
    gameObject()->SetActive(visible);
}

void UIFormLogic::CacheTransform() {
    if (cachedTransform_ == nullptr) cachedTransform_ = transform();
}

void UIFormLogic::OnInit(const std::any& /*userData*/) {
    CacheTransform();
    uiForm_ = gameObject()->GetComponent<UIForm>();
}

void UIFormLogic::OnOpen(const std::any& /*userData*/) {
    // Set before showing, and cleared after hiding in OnClose, so code run by either switch sees
    // the form as available.
    available_ = true;
    SetVisible(true);
}

void UIFormLogic::OnClose(bool /*isShutdown*/, const std::any& /*userData*/) {
    SetVisible(false);
    available_ = false;
}

}  // namespace rt
