/*
 * Checks what the home form shows for a given save: level label, city name, two flags and the row
 * of stage markers. A test installs a save through UseSave, opens the form and compares its
 * components with the expected values; the save has to be in place first, because the form is
 * filled from it on opening. Other tests reopen the form after the save has advanced and make sure
 * that it catches no pointer hits.
 */
#include "ui/forms/home_form.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "home_form_world.h"
#include "platform/json/record_io.h"

namespace {

// The expected look of a stage marker; ExpectMarkers turns it into one of the form's own colours
// and a scale.
enum Marker { Ahead, Now, Passed };

class HomeFormTest : public test::HomeFormWorld {
protected:
    void SetMaxLevelCount(int count) {
        // The setting is changed by visiting its fields with a reader that holds this one value,
        // so the key must match the field name used in VisitFields.
        const nlohmann::json fields = {{"maxLevelCount", count}};
        rt::RecordReader reader(fields, "GameSetting.asset");
        gameSetting.VisitFields(reader);
    }
    // The save at stage `stage` of city `city` with `passLevel` stages passed in total.
    static Game::PersistenceData Save(int city, int stage, int passLevel) {
        Game::PersistenceData save;
        // In the save `level` is the city and `stage` the place within it, both counted from 1;
        // the level number shown to the player comes from passLevel instead.
        save.level = save.currentLevel = city;
        save.stage = save.currentStage = stage;
        save.passLevel = passLevel;
        return save;
    }
    static void ExpectMarkers(const Game::HomeForm& form, const std::vector<Marker>& expected) {
        // Guards the indexing below. Being fatal, it leaves this helper but not the test that
        // called it.
        ASSERT_EQ(form.LevelProgress().size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i) {
            const rt::Image* marker = form.LevelProgress()[i].Get();
            const rt::Color want = expected[i] == Now      ? form.ProgressNow()
                                   : expected[i] == Passed ? form.ProgressPass()
                                                           : form.ProgressDefault();
            EXPECT_EQ(marker->color(), want) << "marker " << i;
            const rt::Vector3 scale = marker->transform()->localScale();
            // The current marker is stretched in height alone. The others must be at exactly 1,
            // which catches a scale left over from an earlier opening.
            EXPECT_EQ(scale, (expected[i] == Now ? rt::Vector3{1, 1.3f, 1} : rt::Vector3{1, 1, 1})) << "marker " << i;
        }
    }
};

TEST_F(HomeFormTest, TheAssetHoldsEveryCityAndStage) {
    UseSave(Save(1, 1, 0));
    Game::HomeForm* form = Open<Game::HomeForm>();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->Country(), (std::vector<std::string>{"Greenwood", "Bayport", "Redrock", "Frostvale", "Skyline"}));
    ASSERT_EQ(form->NationalFlagSprite().size(), 5u);
    // Sprite names count from 1 and the list from 0, so Flag_1 is expected at index 0.
    for (int city = 1; city <= 5; ++city)
        EXPECT_EQ(form->NationalFlagSprite()[city - 1], Sprite("Flag_" + std::to_string(city))) << city;
    EXPECT_NE(form->TouchArea(), nullptr);
    // Three looks a player can tell apart.
    EXPECT_NE(form->ProgressDefault(), form->ProgressNow());
    EXPECT_NE(form->ProgressNow(), form->ProgressPass());
    EXPECT_NE(form->ProgressPass(), form->ProgressDefault());
}

TEST_F(HomeFormTest, OpenShowsTheSavedLevelCityAndStages) {
    struct Case {
        const char* name;
        int maxLevelCount, city, stage, passLevel;
        const char* level;
        const char* cityName;
        int nowFlag, nextFlag;
        std::vector<Marker> markers;
    };
    // The label is passLevel + 1 whatever the city: 61 passed gives LEVEL 62 in city 3. The next
    // flag is the following city's and wraps at maxLevelCount: after city 3 comes 4 in a cycle of
    // five, but 1 in a cycle of three.
    const Case cases[] = {
        {"first city, stage 1", 5, 1, 1, 0, "LEVEL 1", "Greenwood", 1, 2, {Now, Ahead, Ahead, Ahead, Ahead}},
        {"first city, stage 5", 5, 1, 5, 4, "LEVEL 5", "Greenwood", 1, 2, {Passed, Passed, Passed, Passed, Now}},
        {"last city, stage 1", 5, 5, 1, 20, "LEVEL 21", "Skyline", 5, 1, {Now, Ahead, Ahead, Ahead, Ahead}},
        {"last city, stage 5", 5, 5, 5, 24, "LEVEL 25", "Skyline", 5, 1, {Passed, Passed, Passed, Passed, Now}},
        {"second round, city 3", 5, 3, 3, 61, "LEVEL 62", "Redrock", 3, 4, {Passed, Passed, Now, Ahead, Ahead}},
        {"a shorter cycle wraps early", 3, 3, 2, 11, "LEVEL 12", "Redrock", 3, 1, {Passed, Now, Ahead, Ahead, Ahead}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set before the form opens, since the cycle length decides which flag comes next.
        SetMaxLevelCount(c.maxLevelCount);
        Game::GameDataSystem* data = UseSave(Save(c.city, c.stage, c.passLevel));
        Game::HomeForm* form = Open<Game::HomeForm>();
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(form->LevelText()->text(), c.level);
        EXPECT_EQ(form->CityNameText()->text(), c.cityName);
        EXPECT_EQ(form->NowNationalFlag()->sprite(), Sprite("Flag_" + std::to_string(c.nowFlag)));
        EXPECT_EQ(form->NextNationalFlag()->sprite(), Sprite("Flag_" + std::to_string(c.nextFlag)));
        ExpectMarkers(*form, c.markers);
        // The form is closed and a frame passes before the data system is removed, so the next
        // case starts with a newly opened form and its own save.
        Game::UIUtility::CloseForm(Game::HomeForm::UniqueId());
        Step();
        data->RemoveSelf();  // saves; the next case writes its own file first
    }
}

TEST_F(HomeFormTest, ReopeningRebuildsFromTheAdvancedSave) {
    Game::GameDataSystem* data = UseSave(Save(1, 5, 4));
    ASSERT_NE(Open<Game::HomeForm>(), nullptr);
    Game::UIUtility::CloseForm(Game::HomeForm::UniqueId());
    // Advancing while the form is closed means that the second opening has to pick the change up.
    // Passed stages go from 4 to 5, hence LEVEL 6, and the next flag is that of city 3.
    data->IncreaseStage();  // city 2, stage 1
    Step();

    Game::HomeForm* form = Open<Game::HomeForm>();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->LevelText()->text(), "LEVEL 6");
    EXPECT_EQ(form->CityNameText()->text(), "Bayport");
    EXPECT_EQ(form->NextNationalFlag()->sprite(), Sprite("Flag_3"));
    ExpectMarkers(*form, {Now, Ahead, Ahead, Ahead, Ahead});  // the old current marker is back to size
}

TEST_F(HomeFormTest, TakesNoPointerHitsSoTheFirstTouchReachesTheDrivingPanel) {
    UseSave(Save(1, 1, 0));
    Game::HomeForm* form = Open<Game::HomeForm>();
    ASSERT_NE(form, nullptr);
    int graphics = 0;
    std::vector<rt::Graphic*> all;
    form->gameObject()->GetComponentsInChildren(all, true);
    for (rt::Graphic* graphic : all) {
        ++graphics;
        // A single graphic that takes raycasts would catch the touch above the panel, so each one
        // is checked, and a failure names its object.
        EXPECT_FALSE(graphic->raycastTarget()) << graphic->gameObject()->name();
    }
    // An empty list would pass the loop without checking anything; this makes sure that the form's
    // graphics were really found.
    EXPECT_GT(graphics, 10);
}

}  // namespace
