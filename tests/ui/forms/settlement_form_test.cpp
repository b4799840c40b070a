#include <gtest/gtest.h>

#include <fmt/format.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/engine/random.h"
#include "platform/input/pointer_event_data.h"
#include "settlement_world.h"
#include "ui/forms/failed_settlement_form.h"
#include "ui/forms/victory_settlement_form.h"

namespace {

using Game::FailedSettlementForm;
using Game::SettlementForm;
using Game::VictorySettlementForm;

// What tells the two screens apart.
template <class Form>
struct Screen;
template <>
struct Screen<VictorySettlementForm> {
    static constexpr const char* assetName = "VictorySettlementForm";
    static constexpr const char* state = "victory";
    static constexpr float minReward = 40, maxReward = 50;
};
template <>
struct Screen<FailedSettlementForm> {
    static constexpr const char* assetName = "FailedSettlementForm";
    static constexpr const char* state = "fail";
    static constexpr float minReward = 5, maxReward = 15;
};

// A returning player at passLevel 4 (shown as level 5), attempt 2, with 10 coins of 100 gained so far.
template <class Form>
class SettlementFormTest : public test::SettlementWorld {
protected:
    using OpenParameter = typename Form::OpenParameter;

    void SetUp() override {
        SettlementWorld::SetUp();
        Game::PersistenceData data;
        data.coin = 10;
        data.passLevel = 4;
        data.nowLevelPlayCount = 2;
        data.getCoinCount = 100;
        WriteSave(data);
        CreateSystems();
    }

    // The game's prefab of the screen with the reward range fixed at `reward` coins.
    void FixReward(int reward) {
        std::ifstream in(std::string(BUSGAME_ASSET_ROOT) + "/Game/UI/Form/" + Screen<Form>::assetName + ".prefab");
        nlohmann::json prefab = nlohmann::json::parse(in);
        for (nlohmann::json& component : prefab["components"])
            if (component["type"] == Screen<Form>::assetName) component["fields"]["rewardCoinCount"] = {reward, reward};
        assets.Write(std::string("Assets/Game/UI/Form/") + Screen<Form>::assetName + ".prefab", prefab.dump());
    }
    // A click of a finger on the button, as the event system delivers it.
    static void Click(Form* form) {
        rt::PointerEventData finger;
        form->SettleButton()->HandleEvent(rt::EventTriggerType::PointerClick, &finger);
    }
    // Longer than any burst (0.45 s of spawning and a 0.7 s flight).
    void WaitForTheCoins() { StepSeconds(1.5); }
};

using Screens = testing::Types<VictorySettlementForm, FailedSettlementForm>;
TYPED_TEST_SUITE(SettlementFormTest, Screens);

TEST(SettlementRewardTest, AUniformRealInTheRangeTruncatedTowardZero) {
    const struct {
        rt::Vector2 range;
        float unitRandom;
        int coins;
    } cases[] = {
        {{40, 50}, 0.0f, 40},  {{40, 50}, 0.05f, 40},     {{40, 50}, 0.5f, 45},
        {{40, 50}, 0.95f, 49}, {{40, 50}, 0.99999f, 49},  {{40, 50}, 1.0f, 50},  // 50 only at exactly 50
        {{5, 15}, 0.0f, 5},    {{5, 15}, 0.96f, 14},       {{5, 15}, 1.0f, 15},
        {{43, 43}, 0.7f, 43},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.range.x << ".." << c.range.y << " at " << c.unitRandom);
        EXPECT_EQ(SettlementForm::RewardCoin(c.range, c.unitRandom), c.coins);
    }
}

// Each opening draws its reward from the engine's seedable generator, within the screen's range.
TYPED_TEST(SettlementFormTest, EachOpeningDrawsAFreshRewardFromTheEngineGenerator) {
    TypeParam* form = this->template Open<TypeParam>();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->RewardCoinCount(), rt::Vector2(Screen<TypeParam>::minReward, Screen<TypeParam>::maxReward));
    for (std::uint32_t seed : {1u, 2u, 3u, 99u}) {
        SCOPED_TRACE(seed);
        Game::UIUtility::CloseForm(TypeParam::UniqueId());
        rt::Random::InitState(seed);
        const int expected = SettlementForm::RewardCoin(form->RewardCoinCount(), rt::Random::value());
        rt::Random::InitState(seed);
        ASSERT_EQ(this->template Open<TypeParam>(), form);  // the closed instance is reused
        EXPECT_EQ(form->Coin(), expected);
        EXPECT_GE(form->Coin(), Screen<TypeParam>::minReward);
        EXPECT_LE(form->Coin(), Screen<TypeParam>::maxReward);
        EXPECT_EQ(form->CoinText()->text(), fmt::format("+{0}", expected));
    }
}

TYPED_TEST(SettlementFormTest, ShowsTheNextLevelNumberAndTheReward) {
    this->FixReward(43);
    TypeParam* form = this->template Open<TypeParam>();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->LevelText()->text(), "LEVEL 5");
    EXPECT_EQ(form->CoinText()->text(), "+43");
    EXPECT_TRUE(form->SettleButton()->interactable());
}

TYPED_TEST(SettlementFormTest, TheButtonPaysTheRewardOnceThenClosesAndReports) {
    this->FixReward(43);
    ASSERT_NE(this->template Open<Game::CoinForm>(), nullptr);
    int completions = 0;
    bool openAtCompletion = false;
    std::size_t reportsAtCompletion = 99;
    TypeParam* form = this->template Open<TypeParam>(typename TestFixture::OpenParameter{[&] {
        ++completions;
        openAtCompletion = Game::UIUtility::IsFormOpened(TypeParam::UniqueId());
        reportsAtCompletion = this->FinishReports().size();
    }});
    ASSERT_NE(form, nullptr);

    this->Click(form);
    EXPECT_FALSE(form->SettleButton()->interactable());
    this->StepSeconds(0.5);
    this->Click(form);  // disabled: no second burst, which would cut the first one short
    EXPECT_EQ(this->save->Coin(), 10);
    EXPECT_EQ(completions, 0);
    this->WaitForTheCoins();

    EXPECT_EQ(this->save->Coin(), 53);
    EXPECT_EQ(this->save->GetAllCoin(), 143);
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(openAtCompletion);  // the callback runs first, then the form closes
    EXPECT_EQ(reportsAtCompletion, 0u);
    EXPECT_FALSE(Game::UIUtility::IsFormOpenedOrOpening(TypeParam::UniqueId()));
    const auto finishes = this->FinishReports();
    ASSERT_EQ(finishes.size(), 1u);
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"Level", "5"}, {"games", "2"}, {"level_state", Screen<TypeParam>::state}, {"level_coin", "43"},
        {"sum_coin", "143"}};
    // The event's own parameters come after the five defaults, in this order.
    std::vector<std::pair<std::string, std::string>> sent(finishes[0].values.begin(), finishes[0].values.end());
    ASSERT_EQ(sent.size(), 5u + expected.size());
    EXPECT_EQ(std::vector(sent.begin() + 5, sent.end()), expected);
    this->WaitForTheCoins();
    EXPECT_EQ(this->save->Coin(), 53);
    EXPECT_EQ(completions, 1);
}

// The instance is reused at the next settlement: its button works again and user data that is not
// its own parameter leaves the last parameter in place.
TYPED_TEST(SettlementFormTest, TheNextOpeningReEnablesTheButtonAndKeepsTheLastParameter) {
    ASSERT_NE(this->template Open<Game::CoinForm>(), nullptr);
    int firstCalls = 0;
    TypeParam* form = this->template Open<TypeParam>(typename TestFixture::OpenParameter{[&] { ++firstCalls; }});
    ASSERT_NE(form, nullptr);
    this->Click(form);
    this->WaitForTheCoins();
    ASSERT_EQ(firstCalls, 1);
    const int coinsAfterFirst = this->save->Coin();

    // The other screen's parameter is not this one's.
    int otherCalls = 0;
    const auto other = [&] { ++otherCalls; };
    if constexpr (std::is_same_v<TypeParam, VictorySettlementForm>) {
        ASSERT_EQ(this->template Open<TypeParam>(FailedSettlementForm::OpenParameter{other}), form);
    } else {
        ASSERT_EQ(this->template Open<TypeParam>(VictorySettlementForm::OpenParameter{other}), form);
    }
    EXPECT_TRUE(form->SettleButton()->interactable());
    this->Click(form);
    this->WaitForTheCoins();
    EXPECT_EQ(firstCalls, 2);
    EXPECT_EQ(otherCalls, 0);
    EXPECT_EQ(this->save->Coin(), coinsAfterFirst + form->Coin());
    EXPECT_EQ(this->FinishReports().size(), 2u);
}

TYPED_TEST(SettlementFormTest, WithoutTheCoinCounterThePressStopsWithTheButtonDisabled) {
    int completions = 0;
    TypeParam* form = this->template Open<TypeParam>(typename TestFixture::OpenParameter{[&] { ++completions; }});
    ASSERT_NE(form, nullptr);
    this->Click(form);
    this->WaitForTheCoins();
    EXPECT_FALSE(form->SettleButton()->interactable());
    EXPECT_TRUE(Game::UIUtility::IsFormOpened(TypeParam::UniqueId()));
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(this->save->Coin(), 10);
    EXPECT_TRUE(this->FinishReports().empty());
}

}  // namespace
