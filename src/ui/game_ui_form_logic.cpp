/*
 * Takes a form through its lifecycle and passes each step on to its static elements in list order,
 * skipping empty references. OnInit has to come first: it finds the canvas that OnDepthChanged
 * uses without a check.
 */
#include "ui/game_ui_form_logic.h"

#include "camera/ui_camera.h"
#include "core/game_logic_exception.h"
#include "platform/engine/game_object.h"
#include "ui/ui_utility.h"

namespace Game {

void GameUIFormLogic::CloseSelf() {
    UIUtility::CloseForm(FormType());
}

void GameUIFormLogic::OnInit(const std::any& userData) {
    canvas = gameObject()->GetComponent<rt::Canvas>();
    // Both requirements are checked before the base step and the elements run, so a failed init
    // reaches no element.
    if (canvas == nullptr) throw GameLogicException("form " + Name() + " has no Canvas");
    UICamera* uiCamera = UICamera::Current();
    if (uiCamera == nullptr) throw GameLogicException("form " + Name() + " needs a UICamera");
    canvas->SetWorldCamera(uiCamera->Camera());
    rt::UIFormLogic::OnInit(userData);  // caches the transform and finds the shell
    for (const auto& element : allStaticElements) {
        if (StaticUIElement* e = element.Get()) {
            // Set first, so that an element's OnInit can already use OwnerForm().
            e->SetOwnerForm(this);
            e->OnInit(userData);
        }
    }
}

void GameUIFormLogic::OnOpen(const std::any& userData) {
    SetAvailable(true);
    SetVisible(true);
    for (const auto& element : allStaticElements) {
        if (StaticUIElement* e = element.Get()) e->OnOpen(userData);
    }
}

void GameUIFormLogic::OnClose(bool /*isShutdown*/, const std::any& /*userData*/) {
    // Undoes OnOpen's two switches in reverse order.
    SetVisible(false);
    SetAvailable(false);
    for (const auto& element : allStaticElements) {
        if (StaticUIElement* e = element.Get()) e->OnClose();
    }
}

void GameUIFormLogic::OnUpdate(float elapseSeconds, float realElapseSeconds) {
    for (const auto& element : allStaticElements) {
        if (StaticUIElement* e = element.Get()) e->OnUpdate(elapseSeconds, realElapseSeconds);
    }
}

void GameUIFormLogic::OnDepthChanged(int uiGroupDepth, int depthInUIGroup) {
    // Layer 3 with depth 2 in its group gives 3 * 1000 + 2 * 100 = 3200. Depth 10 would give 4000,
    // the base of layer 4, so layers stay apart only up to depth 9.
    const int sortingOrder = uiGroupDepth * 1000 + depthInUIGroup * 100;
    canvas->SetSortingOrder(sortingOrder);
    for (const auto& element : allStaticElements) {
        if (StaticUIElement* e = element.Get()) e->OnDepthChanged(sortingOrder);
    }
}

}  // namespace Game
