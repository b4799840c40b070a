/*
 * Checks how a player is assigned to the default game or to a weighted variant, and when a stored
 * assignment is kept. ConfigForDraw maps a number to an outcome and is tested directly, with no
 * random source. CheckIsUseVariant sits on top of it: it compares the save record with the
 * setting, draws from the shared random generator if needed, and writes version and name back to
 * the record. Because the generator is global, the draw tests seed it, work out the expected
 * outcome, and seed it again before the real call.
 */
#include "data/variants/game_variant_setting.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <optional>
#include <random>
#include <string>

#include "core/game_logic_exception.h"
#include "data/variants/variant_world.h"
#include "platform/engine/random.h"

namespace {

using Game::GameVariantSetting;

// The name a draw value gives: the variant's, or "Default".
std::string OutcomeOf(const GameVariantSetting& setting, int r) {
    // A null config stands for the default game, which has no entry in the variant list.
    const GameVariantSetting::VariantConfig* config = setting.ConfigForDraw(r);
    return config != nullptr ? config->Name() : "Default";
}

TEST(GameVariantSettingTest, ConstructedDefaults) {
    GameVariantSetting setting;
    EXPECT_EQ(setting.VariantVersion(), 1);
    EXPECT_EQ(setting.DefaultVariantWeight(), 100);
    // A list that was never set is absent, which is distinct from an empty one; both must be
    // handled by code that reads it.
    EXPECT_FALSE(setting.VariantConfigs().has_value());

    auto config = test::RecordFrom<GameVariantSetting::VariantConfig>("{}");
    EXPECT_EQ(config.Name(), "Variant");
    EXPECT_FALSE(config.Folder().has_value());
    EXPECT_EQ(config.Logic(), Game::GameVariantLogic::Default);
    EXPECT_EQ(config.Weight(), 100);
}

TEST(GameVariantSettingTest, EachDrawValueFallsOnTheWeightsInArrayOrder) {
    struct Case {
        const char* name;
        const char* json;
        // Draw values 0 … DrawTotal() counted by outcome.
        std::map<std::string, int> outcomes;
    };
    const Case cases[] = {
        {"even split",
         R"({"defaultVariantWeight": 100, "variantConfigs": [{"name": "A", "weight": 100}]})",
         {{"Default", 101}, {"A", 100}}},
        {"several variants, one without weight",
         R"({"defaultVariantWeight": 10,
             "variantConfigs": [{"name": "A", "weight": 5}, {"name": "B", "weight": 0},
                                {"name": "C", "weight": 5}]})",
         {{"Default", 11}, {"A", 5}, {"C", 5}}},
        {"no default weight",
         R"({"defaultVariantWeight": 0,
             "variantConfigs": [{"name": "A", "weight": 2}, {"name": "B", "weight": 1}]})",
         {{"Default", 1}, {"A", 2}, {"B", 1}}},
        {"all weights zero",
         R"({"defaultVariantWeight": 0, "variantConfigs": [{"name": "A", "weight": 0}]})",
         {{"Default", 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto setting = test::RecordFrom<GameVariantSetting>(c.json);
        std::map<std::string, int> outcomes;
        // The range includes DrawTotal() itself, so there is one more value than the sum of the
        // weights, and it goes to the default game. With weights 100 and 100 the values run from 0
        // to 200: 0 to 100 give Default (101 values), 101 to 200 give A (100 values). With all
        // weights zero, 0 is the sole value and gives Default.
        for (int r = 0; r <= setting.DrawTotal(); ++r) ++outcomes[OutcomeOf(setting, r)];
        EXPECT_EQ(outcomes, c.outcomes);
    }
}

TEST(GameVariantSettingTest, TheDefaultGameKeepsItsLastValue) {
    auto setting = test::RecordFrom<GameVariantSetting>(
        R"({"defaultVariantWeight": 100, "variantConfigs": [{"name": "A", "weight": 100}]})");
    // Pins the border between the two ranges: 100 is the last value of the default game, 101 the
    // first of A, and 200 the top of the range.
    EXPECT_EQ(OutcomeOf(setting, 100), "Default");
    EXPECT_EQ(OutcomeOf(setting, 101), "A");
    EXPECT_EQ(OutcomeOf(setting, 200), "A");
}

class VariantDrawTest : public test::VariantWorld {
protected:
    // Version 3: the default game and two variants of equal weight.
    const GameVariantSetting setting = test::RecordFrom<GameVariantSetting>(
        R"({"variantVersion": 3, "defaultVariantWeight": 100,
            "variantConfigs": [{"name": "BlueBus", "folder": "Blue", "weight": 100},
                               {"name": "RedBus", "folder": "Red", "weight": 100}]})");

    // The outcome a draw from `seed` gives, worked out apart from the draw itself.
    static std::string PredictedOutcome(const GameVariantSetting& drawn, std::uint32_t seed) {
        // Reseeds the shared generator and uses up a number from it, so a caller must seed again
        // before the draw it wants to compare. The + 1 makes DrawTotal() reachable, as Range
        // leaves out its upper bound.
        rt::Random::InitState(seed);
        return OutcomeOf(drawn, rt::Random::Range(0, drawn.DrawTotal() + 1));
    }
    // The first seed whose draw does not give `name`, so a kept assignment and a new draw differ.
    static std::uint32_t SeedNotGiving(const GameVariantSetting& drawn, const std::string& name) {
        // The setting must allow an outcome other than `name`, or this search never ends. The one
        // used here has three outcomes of nearly equal share.
        std::uint32_t seed = 0;
        while (PredictedOutcome(drawn, seed) == name) ++seed;
        return seed;
    }
};

TEST_F(VariantDrawTest, AKeptAssignmentIsRestoredWithoutADraw) {
    struct Case {
        const char* savedName;
        bool usesVariant;
    };
    for (const Case& c : {Case{"Default", false}, Case{"RedBus", true}}) {
        SCOPED_TRACE(c.savedName);
        Game::GameDataSystem* data = CreateSaveRecord(3, c.savedName);
        // A copy of the generator's whole state. Comparing it after the call shows whether a
        // number was drawn, even if the draw happened to give the saved name.
        const std::mt19937 before = rt::Random::generator();

        std::optional<GameVariantSetting::VariantConfig> chosen;
        EXPECT_EQ(setting.CheckIsUseVariant(chosen), c.usesVariant);
        EXPECT_EQ(chosen.has_value(), c.usesVariant);
        if (chosen) {
            EXPECT_EQ(chosen->Folder(), "Red");
        }
        EXPECT_TRUE(rt::Random::generator() == before) << "drew although the assignment was kept";
        EXPECT_EQ(data->VariantVersion(), 3);
        EXPECT_EQ(data->VariantName(), c.savedName);
        // The next pass creates its own save record, so this one has to go first.
        data->RemoveSelf();
    }
}

TEST_F(VariantDrawTest, AStaleOrUnknownAssignmentIsDrawnAgain) {
    struct Case {
        const char* name;
        int savedVersion;
        const char* savedName;
    };
    // A version other than the setting's 3 makes the assignment stale, even when it is the default
    // game. The last case has the right version but a name that is not among the configured
    // variants, which forces a new draw as well.
    const Case cases[] = {
        {"new record", 0, "Default"},
        {"raised version", 2, "RedBus"},
        {"raised version, default game", 2, "Default"},
        {"withdrawn variant, current version", 3, "GreenBus"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Game::GameDataSystem* data = CreateSaveRecord(c.savedVersion, c.savedName);
        const std::uint32_t seed = SeedNotGiving(setting, c.savedName);
        const std::string expected = PredictedOutcome(setting, seed);
        // The two helpers above have moved the generator on, so it is set back to the chosen seed;
        // the real draw then sees the same number as the prediction.
        rt::Random::InitState(seed);

        std::optional<GameVariantSetting::VariantConfig> chosen;
        const bool usesVariant = setting.CheckIsUseVariant(chosen);
        EXPECT_EQ(usesVariant, expected != "Default");
        EXPECT_EQ(chosen ? chosen->Name() : "Default", expected);
        EXPECT_EQ(data->VariantVersion(), 3);
        EXPECT_EQ(data->VariantName(), expected);
        data->RemoveSelf();
    }
}

TEST_F(VariantDrawTest, TheDrawReachesBothEndsOfItsRange) {
    // 0 gives the default game, 1 (the top of the range) the variant.
    auto narrow = test::RecordFrom<GameVariantSetting>(
        R"({"defaultVariantWeight": 0, "variantConfigs": [{"name": "A", "weight": 1}]})");
    Game::GameDataSystem* data = CreateSaveRecord(0, "Default");
    std::map<std::string, int> outcomes;
    for (std::uint32_t seed = 0; seed < 64; ++seed) {
        rt::Random::InitState(seed);
        // The previous pass stored the setting's version, 1 by default, so without this reset the
        // assignment would be kept and later seeds would draw nothing.
        data->SetVariantVersion(0);  // a new record each time
        std::optional<GameVariantSetting::VariantConfig> chosen;
        narrow.CheckIsUseVariant(chosen);
        ++outcomes[data->VariantName()];
    }
    EXPECT_GT(outcomes["Default"], 0);
    EXPECT_GT(outcomes["A"], 0);
}

TEST_F(VariantDrawTest, AllWeightsZeroAlwaysGiveTheDefaultGame) {
    auto zero = test::RecordFrom<GameVariantSetting>(
        R"({"defaultVariantWeight": 0,
            "variantConfigs": [{"name": "A", "weight": 0}, {"name": "B", "weight": 0}]})");
    // Starting from A makes the outcome visible: the record can read \"Default\" afterwards only
    // if the call wrote it.
    Game::GameDataSystem* data = CreateSaveRecord(0, "A");
    for (std::uint32_t seed = 0; seed < 16; ++seed) {
        rt::Random::InitState(seed);
        data->SetVariantVersion(0);
        data->SetVariantName("A");
        std::optional<GameVariantSetting::VariantConfig> chosen;
        EXPECT_FALSE(zero.CheckIsUseVariant(chosen));
        EXPECT_FALSE(chosen.has_value());
        EXPECT_EQ(data->VariantName(), "Default");
    }
}

TEST_F(VariantDrawTest, WithoutVariantsTheRecordIsLeftAlone) {
    // Version 2 is behind the setting's 3 and would normally lead to a new draw, but with no
    // variants to choose from the record must not be touched.
    Game::GameDataSystem* data = CreateSaveRecord(2, "RedBus");
    for (const char* json : {R"({"variantVersion": 3})", R"({"variantVersion": 3, "variantConfigs": []})"}) {
        SCOPED_TRACE(json);
        // Filled in beforehand, so the check below proves that the call clears the output and
        // doesn't just leave it empty.
        std::optional<GameVariantSetting::VariantConfig> chosen = setting.VariantConfigs()->front();
        EXPECT_FALSE(test::RecordFrom<GameVariantSetting>(json).CheckIsUseVariant(chosen));
        EXPECT_FALSE(chosen.has_value());
        EXPECT_EQ(data->VariantVersion(), 2);
        EXPECT_EQ(data->VariantName(), "RedBus");
    }
}

TEST_F(VariantDrawTest, ADrawNeedsTheSaveRecord) {
    // No save record has been created here. The setting does have variants, so the call can't
    // finish early and has to fail for want of a record.
    std::optional<GameVariantSetting::VariantConfig> chosen;
    EXPECT_THROW(setting.CheckIsUseVariant(chosen), Game::GameLogicException);
}

}  // namespace
