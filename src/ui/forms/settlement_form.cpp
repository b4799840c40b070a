/*
 * Carries a settlement from the opened screen to the finish report. OnOpen draws the reward into
 * coin, and the label, the burst and the report all read it from there, so the three agree. The
 * press hands that amount to CoinForm, whose completion callback is the one way to Settle.
 */
#include "ui/forms/settlement_form.h"

#include <fmt/format.h>

#include <utility>

#include "data/save/game_data_system.h"
#include "platform/engine/random.h"
#include "platform/tweening/tween_factories.h"
#include "platform/tweening/tween_manager.h"
#include "services/report_event_system.h"
#include "ui/forms/coin_form.h"
#include "ui/ui_utility.h"

namespace Game {

SettlementForm::SettlementForm(const char* state, rt::Vector2 defaultReward, ParameterReader readParameter)
    : rewardCoinCount(defaultReward), state(state), readParameter(readParameter) {}

int SettlementForm::RewardCoin(const rt::Vector2& range, float unitRandom) {
    // With (40, 50) and 0.57 this is 40 + 10 * 0.57 = 45.7, so 45; a reward of 50 needs a draw at
    // or right next to 1.
    return static_cast<int>(range.x + (range.y - range.x) * unitRandom);
}

void SettlementForm::OnInit(const std::any& userData) {
    GameUIFormLogic::OnInit(userData);
    // Added at init, not at opening: a listener added at each opening would pile up, and one press
    // would then start several bursts.
    button->onClick().AddListener([this] { OnButtonClick(); });
}

void SettlementForm::OnOpen(const std::any& userData) {
    GameUIFormLogic::OnOpen(userData);
    coin = RewardCoin(rewardCoinCount, rt::Random::value());
    // A fresh record's values where no save system runs (a form shown on its own).
    const GameDataSystem* data = GameDataSystem::Get();
    levelText->SetText(fmt::format("LEVEL {0}", (data != nullptr ? data->PassLevel() : 0) + 1));
    coinText->SetText(fmt::format("+{0}", coin));
    button->SetInteractable(true);
    // A parameter with an empty callback still replaces the stored one; Settle then skips the
    // call.
    if (std::optional<Callback> onComplete = readParameter(userData)) openParameter = std::move(onComplete);
    PopIn();
}

void SettlementForm::PopIn() {
    rt::RectTransform* root = panel.Get();
    if (root == nullptr) return;
    rt::Transform* t = root->transform();
    // A pop-in left from an earlier opening would fight the new one over the scale.
    rt::TweenManager::Require().Kill(t);
    t->SetLocalScale(rt::Vector3(popInScale));
    rt::TweenLocalScale(t, rt::Vector3(1), popInTime).SetEase(rt::Ease::OutBack);
}

void SettlementForm::OnButtonClick() {
    // Disabled before the burst starts, so a second press cannot pay the same reward again; the
    // next OnOpen enables it.
    button->SetInteractable(false);
    CoinForm* coinForm = UIUtility::GetForm<CoinForm>(CoinForm::UniqueId());
    if (coinForm == nullptr) return;
    // The burst belongs to CoinForm, which outlives this screen; a screen gone by then settles nothing.
    coinForm->BurstCoinAndDiamondAnimation(coin, 0, coinTransform->position(), [self = rt::WeakRef<SettlementForm>(this)] {
        if (SettlementForm* form = self.Get()) form->Settle();
    });
}

void SettlementForm::Settle() {
    if (openParameter && *openParameter) (*openParameter)();
    CloseSelf();
    if (ReportEventSystem* report = ReportEventSystem::Get()) {
        const GameDataSystem& data = ReportEventSystem::RequireGameData();
        report->ReportLevelFinish(data.PassLevel() + 1, data.PlayCount(), state, coin, data.GetAllCoin());
    }
}

}  // namespace Game
