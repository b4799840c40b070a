/*
 * Keeps the coin label in step with the save and pays out reward coins after their flight. OnOpen
 * subscribes to the count event and OnClose takes the handler off again. A burst does not write
 * the label itself: its completion raises the saved total, and the resulting event leads through
 * OnCoinCountChanged to ShowCoinCount.
 */
#include "ui/forms/coin_form.h"

#include <string>
#include <utility>

#include "core/events/on_coin_count_changed_event_args.h"
#include "core/framework.h"
#include "data/save/game_data_system.h"
#include "platform/framework/event_manager.h"
#include "platform/tweening/tween_factories.h"
#include "platform/tweening/tween_manager.h"

namespace Game {

void CoinForm::OnInit(const std::any& userData) {
    GameUIFormLogic::OnInit(userData);
    // Built once per instance from the template, so BurstCoinAndDiamondAnimation with a positive
    // coinCount needs OnInit to have run.
    burstCoinAnimator = std::make_unique<BurstItemAnimator>(burstCoinTemplate.Get());
}

void CoinForm::OnOpen(const std::any& userData) {
    GameUIFormLogic::OnOpen(userData);
    if (rt::EventManager* events = Framework::EventComponent())
        events->Subscribe(OnCoinCountChangedEventArgs::UniqueId(), rt::EventHandler::Bind(this, &CoinForm::OnCoinCountChanged));
    const GameDataSystem* data = GameDataSystem::Get();
    // Written directly rather than through ShowCoinCount, so opening the form shows the total
    // without a pop.
    coinCountText->SetText(std::to_string(data != nullptr ? data->Coin() : 0));
}

void CoinForm::OnClose(bool isShutdown, const std::any& userData) {
    GameUIFormLogic::OnClose(isShutdown, userData);
    // At shutdown the event manager may have dropped its handlers already.
    const rt::EventHandler handler = rt::EventHandler::Bind(this, &CoinForm::OnCoinCountChanged);
    rt::EventManager* events = Framework::EventComponent();
    // The handler is bound afresh from the same object and method as in OnOpen, which is how the
    // manager finds the subscription.
    if (events != nullptr && events->Check(OnCoinCountChangedEventArgs::UniqueId(), handler))
        events->Unsubscribe(OnCoinCountChangedEventArgs::UniqueId(), handler);
}

void CoinForm::OnCoinCountChanged(void* /*sender*/, rt::GameEventArgs& e) {
    if (e.Id() != OnCoinCountChangedEventArgs::UniqueId()) return;
    ShowCoinCount(static_cast<OnCoinCountChangedEventArgs&>(e).Count());
}

void CoinForm::ShowCoinCount(int count) {
    rt::Text* label = coinCountText.Get();
    label->SetText(std::to_string(count));
    rt::Transform* rect = label->transform();
    rt::TweenManager::Require().Kill(rect);  // a pop still running starts over
    // Set after the kill, so the new pop starts from the reduced scale and not from wherever the
    // old one stopped.
    rect->SetLocalScale(rt::Vector3(scaleDownWhenCoinCountChanged));
    rt::TweenLocalScale(rect, rt::Vector3(1), scaleDurationWhenCoinCountChanged).SetEase(rt::Ease::OutBack);
}

void CoinForm::BurstCoinAndDiamondAnimation(int coinCount, int diamondCount, const rt::Vector3& burstPoint,
                                            Callback onComplete) {
    if (coinCount <= 0 && diamondCount <= 0) {
        if (onComplete) onComplete();
        return;
    }
    // Parts of this call still to finish; shared by the parts' completions.
    auto pending = std::make_shared<int>((coinCount > 0 ? 1 : 0) + (diamondCount > 0 ? 1 : 0));
    // Copies of this callable share one counter. With 50 coins and 2 diamonds it starts at 2, the
    // diamond part takes it to 1 within this call, and the landing coins take it to 0, which runs
    // onComplete.
    auto partDone = [pending, onComplete = std::move(onComplete)] {
        if (--*pending == 0 && onComplete) onComplete();
    };
    if (coinCount > 0) {
        // The number of icons is burstCoinCount and not coinCount: by default 10 icons fly for 5
        // coins as well as for 50.
        burstCoinAnimator->PlayAnimation(
            burstCoinCount, burstPoint, burstCoinStartSpawnRange, burstCoinStartControlPointRange,
            burstCoinEndPoint->transform()->position(), burstCoinEndRange, burstCoinEndControlPointRange,
            burstCoinAnimTime, burstCoinSpawnInterval,
            [coinCount, partDone] {
                // Posts OnCoinCountChangedEventArgs: the counter pops at the event manager's next dispatch.
                if (GameDataSystem* data = GameDataSystem::Get()) data->IncreaseCoin(coinCount);
                // Comes after the payment, so onComplete already finds the new total in the save.
                // It runs even when there is no save to pay into.
                partDone();
            },
            {});
    }
    if (diamondCount > 0) partDone();  // nothing flies for diamonds: that part is settled at once
}

}  // namespace Game
