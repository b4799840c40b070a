#pragma once

#include <any>
#include <functional>
#include <memory>

#include "platform/engine/math.h"
#include "platform/json/record_io.h"
#include "platform/framework/game_event_args.h"
#include "platform/scene_loader/object_ref.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "ui/game_ui_form_logic.h"
#include "ui/ui_config.h"
#include "ui/ui_depth.h"
#include "ui/widgets/burst_item_animator.h"

namespace Game {

// The always-visible coin counter (depth Highest, opened at first load and never closed). While open
// it follows the saved coin total through OnCoinCountChangedEventArgs: each change sets the count and
// pops the label from scaleDownWhenCoinCountChanged back to 1 (out-back, game time); a change during a
// pop restarts it. It also flies the reward coins of the settlement screens to its icon and pays them
// into the save once they have landed.
//
// The counter reads the save through GameDataSystem::Get(); without one it shows and pays nothing.
class CoinForm : public GameUIFormLogic {
public:
    using Callback = std::function<void()>;

    static int UniqueId() { return RegisteredFormId<CoinForm>("CoinForm", UiDepth::Highest); }
    int FormType() const override { return UniqueId(); }

    void OnInit(const std::any& userData) override;
    void OnOpen(const std::any& userData) override;
    void OnClose(bool isShutdown, const std::any& userData) override;

    // Flies burstCoinCount icons from around `burstPoint` (world position) to burstCoinEndPoint; when
    // the burst completes, coinCount is added to the save in one IncreaseCoin and then onComplete (may
    // be empty) runs. With nothing to pay (both counts 0 or less) onComplete runs at once. A burst cut
    // short by a newer one never pays and never calls its onComplete.
    //
    // Diamonds: the game has no diamond currency, so no diamond icon flies and nothing is paid for
    // them. A positive diamondCount still counts as a pending part of the call, settled at once, so
    // onComplete runs when the coin part (if any) has finished, as it would if diamonds flew.
    void BurstCoinAndDiamondAnimation(int coinCount, int diamondCount, const rt::Vector3& burstPoint,
                                      Callback onComplete);

    rt::Text* CoinCountText() const { return coinCountText.Get(); }
    rt::RectTransform* BurstCoinEndPoint() const { return burstCoinEndPoint.Get(); }
    rt::RectTransform* BurstCoinTemplate() const { return burstCoinTemplate.Get(); }
    const BurstItemAnimator* BurstCoinAnimator() const { return burstCoinAnimator.get(); }

    // The asset may override every tuning value; ranges are world units, times seconds.
    template <class V>
    void VisitFields(V& v) {
        GameUIFormLogic::VisitFields(v);
        v.RequiredField("coinCountText", coinCountText);
        v.Field("scaleDownWhenCoinCountChanged", scaleDownWhenCoinCountChanged);
        v.Field("scaleDurationWhenCoinCountChanged", scaleDurationWhenCoinCountChanged);
        v.RequiredField("burstCoinTemplate", burstCoinTemplate);
        v.RequiredField("burstCoinEndPoint", burstCoinEndPoint);
        v.Field("burstDiamondEndPoint", burstDiamondEndPoint);
        v.Field("burstCoinCount", burstCoinCount, rt::FieldRange{0, 200});  // each icon is its own tween
        v.Field("burstCoinAnimTime", burstCoinAnimTime);
        v.Field("burstCoinSpawnInterval", burstCoinSpawnInterval);
        v.Field("burstCoinStartSpawnRange", burstCoinStartSpawnRange);
        v.Field("burstCoinStartControlPointRange", burstCoinStartControlPointRange);
        v.Field("burstCoinEndRange", burstCoinEndRange);
        v.Field("burstCoinEndControlPointRange", burstCoinEndControlPointRange);
    }

    float scaleDownWhenCoinCountChanged = 0.5f;      // uniform scale the label jumps to
    float scaleDurationWhenCoinCountChanged = 0.4f;  // s back to scale 1
    int burstCoinCount = 10;  // icons per burst, whatever the amount
    float burstCoinAnimTime = 0.7f;            // s each icon flies
    float burstCoinSpawnInterval = 0.05f;      // s between two icons
    float burstCoinStartSpawnRange = 1;        // radius of the disc icons start in
    float burstCoinStartControlPointRange = 2;  // first control point's distance from an icon's start
    float burstCoinEndRange = 1;               // radius of the disc icons land in
    float burstCoinEndControlPointRange = 2;   // second control point's distance from the landing

private:
    rt::ObjectRef<rt::Text> coinCountText;
    rt::ObjectRef<rt::RectTransform> burstCoinTemplate;
    rt::ObjectRef<rt::RectTransform> burstCoinEndPoint;
    // Kept for a diamond counter; no diamonds fly (see BurstCoinAndDiamondAnimation).
    rt::ObjectRef<rt::RectTransform> burstDiamondEndPoint;

    void OnCoinCountChanged(void* sender, rt::GameEventArgs& e);
    void ShowCoinCount(int count);

    std::unique_ptr<BurstItemAnimator> burstCoinAnimator;
};

}  // namespace Game
