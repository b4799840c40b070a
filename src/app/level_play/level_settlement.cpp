/*
 * Opens the victory or the failure screen once, at a due time, and follows it until it has
 * settled. Schedule stores the outcome and the time, Update opens the form on the first call at or
 * after that time, and two callbacks then write to the shared State. The queries read that State,
 * so they find no form before onShown has run.
 */
#include "app/level_play/level_settlement.h"

#include "camera/ui_camera.h"
#include "platform/engine/game_object.h"
#include "platform/engine/time.h"
#include "platform/engine/transform.h"
#include "platform/rendering/camera.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_transform.h"
#include "ui/forms/failed_settlement_form.h"
#include "ui/forms/victory_settlement_form.h"
#include "ui/ui_utility.h"

namespace Game::App {

void LevelSettlement::Schedule(bool victory, double openAtGameSeconds) {
    scheduled_ = true;
    victory_ = victory;
    openAt_ = openAtGameSeconds;
}

void LevelSettlement::Update(double gameSeconds) {
    // `opening_` stays set once the form has been asked for, so later frames do not ask again
    // while onShown is still to come.
    if (!scheduled_ || opening_ || gameSeconds < openAt_) return;
    opening_ = true;
    // The callbacks hold this pointer by value and not `this`, so a late call still has a live
    // State to write to.
    std::shared_ptr<State> state = state_;
    auto onComplete = [state] { state->settled = true; };
    auto onShown = [state](GameUIFormLogic*) {
        state->shown = true;
        state->shownAt = rt::Time::time();
    };
    if (victory_) {
        UIUtility::OpenForm(VictorySettlementForm::UniqueId(), onShown,
                            VictorySettlementForm::OpenParameter{onComplete});
    } else {
        UIUtility::OpenForm(FailedSettlementForm::UniqueId(), onShown,
                            FailedSettlementForm::OpenParameter{onComplete});
    }
}

bool LevelSettlement::showing() const {
    return state_->shown && !state_->settled;
}

SettlementForm* LevelSettlement::Form() const {
    if (!showing()) return nullptr;
    if (victory_) return UIUtility::GetForm<VictorySettlementForm>(VictorySettlementForm::UniqueId());
    return UIUtility::GetForm<FailedSettlementForm>(FailedSettlementForm::UniqueId());
}

std::optional<rt::Vector2> LevelSettlement::ButtonScreenPosition() const {
    const SettlementForm* form = Form();
    const UICamera* uiCamera = UICamera::Current();
    if (form == nullptr || uiCamera == nullptr || uiCamera->Camera() == nullptr) return std::nullopt;
    const rt::Button* button = form->SettleButton();
    if (button == nullptr || !button->interactable()) return std::nullopt;
    const auto* rect = button->gameObject()->GetComponent<rt::RectTransform>();
    if (rect == nullptr) return std::nullopt;
    const rt::Rect r = rect->rect();
    // The rect is in the button's own space: x = -80 with width 200 puts the middle at 20. The
    // transform takes that point to the world, and the UI camera takes it to the screen.
    const rt::Vector3 middle = button->gameObject()->transform()->TransformPoint(
        rt::Vector3(r.x + r.width / 2, r.y + r.height / 2, 0));
    const rt::Vector3 screen = uiCamera->Camera()->WorldToScreenPoint(middle);
    return rt::Vector2(screen.x, screen.y);
}

}  // namespace Game::App
