#pragma once

#include <any>
#include <functional>
#include <optional>

#include "platform/engine/math.h"
#include "platform/scene_loader/object_ref.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "ui/game_ui_form_logic.h"

namespace Game {

// What the victory and failure screens share: at each opening a random coin reward, "LEVEL {0}" with
// the saved passLevel + 1 and "+{0}" with the reward; one button that, pressed, disables itself and has
// CoinForm fly the reward from coinTransform to the counter. Once the coins have landed and been paid,
// the settle step runs the open parameter's onComplete, closes the form and reports the level's finish
// ("qrt_pub_progress_finish") with the values read after the payment. Without an opened CoinForm the
// press does nothing more: the button stays disabled and nothing is paid.
//
// Each screen has its own open parameter type (Parameter<Screen>); user data of another type leaves the
// last parameter in place. The optional `panel` pops in (scale from popInScale to 1, out-back, game
// time) at each opening.
class SettlementForm : public GameUIFormLogic {
public:
    using Callback = std::function<void()>;
    // A screen's open parameter, passed by value as the open call's user data.
    template <class Screen>
    struct Parameter {
        Callback onComplete;  // may be empty
    };

    void OnInit(const std::any& userData) override;
    void OnOpen(const std::any& userData) override;

    // A uniformly random real in [range.x, range.y] made of `unitRandom` in [0, 1], truncated toward
    // zero: the reward of one opening (the form passes the engine generator's rt::Random::value()).
    static int RewardCoin(const rt::Vector2& range, float unitRandom);

    int Coin() const { return coin; }
    const rt::Vector2& RewardCoinCount() const { return rewardCoinCount; }
    rt::Text* LevelText() const { return levelText.Get(); }
    rt::Text* CoinText() const { return coinText.Get(); }
    rt::Button* SettleButton() const { return button.Get(); }
    rt::Transform* CoinTransform() const { return coinTransform.Get(); }

protected:
    // The callback of the screen's own parameter in the user data, absent for other user data.
    using ParameterReader = std::optional<Callback> (*)(const std::any& userData);
    // `state` is the finish report's level state ("victory" / "fail"); `defaultReward` the reward range
    // the asset may override.
    SettlementForm(const char* state, rt::Vector2 defaultReward, ParameterReader readParameter);

    // The callback of user data that is a P, absent for anything else.
    template <class P>
    static std::optional<Callback> ReadParameter(const std::any& userData) {
        if (const P* parameter = std::any_cast<P>(&userData)) return parameter->onComplete;
        return std::nullopt;
    }

    template <class V>
    void VisitSettlementFields(V& v, const char* buttonField) {
        GameUIFormLogic::VisitFields(v);
        v.RequiredField("levelText", levelText);
        v.RequiredField("coinText", coinText);
        v.RequiredField(buttonField, button);
        v.RequiredField("coinTransform", coinTransform);
        v.Field("rewardCoinCount", rewardCoinCount);
        v.Field("panel", panel);
        v.Field("popInScale", popInScale);
        v.Field("popInTime", popInTime);
    }

private:
    void OnButtonClick();
    void Settle();
    void PopIn();

    rt::ObjectRef<rt::Text> levelText;
    rt::ObjectRef<rt::Text> coinText;
    rt::ObjectRef<rt::Button> button;
    rt::ObjectRef<rt::Transform> coinTransform;
    rt::Vector2 rewardCoinCount;  // (minimum, maximum) coins
    // The last open parameter's callback; absent until a parameter is given.
    std::optional<Callback> openParameter;
    int coin = 0;  // reward drawn at this opening

    rt::ObjectRef<rt::RectTransform> panel;
    float popInScale = 0.6f;
    float popInTime = 0.35f;  // s

    const char* const state;
    const ParameterReader readParameter;
};

}  // namespace Game
