// The in-level form: the level numbers from the save record and one progress segment per stop, grey,
// green while its passenger rides, yellow once delivered.
#include "ui/forms/game_interface_form.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "level/bus_route_finder.h"
#include "platform/engine/screen.h"
#include "platform/ui/event_system.h"
#include "ui/forms/game_interface_form_world.h"

namespace {

class GameInterfaceFormTest : public test::GameInterfaceFormWorld {
protected:
    enum Look { Pending, Riding, Delivered, Other };

    // The looks of the shown layout's segments, in route order.
    std::vector<Look> Segments() const {
        std::vector<Look> looks;
        for (const auto& segment : form->LevelSliders().at(static_cast<size_t>(form->Index() - 1))->Slider()) {
            const auto& sprite = segment->sprite();
            looks.push_back(sprite == form->DefaultColor() ? Pending
                            : sprite == form->Green()      ? Riding
                            : sprite == form->Yellow()     ? Delivered
                                                           : Other);
        }
        return looks;
    }
};

TEST_F(GameInterfaceFormTest, OpensWithTheLevelNumbersAndOneGreySegmentPerStop) {
    OpenForm(3);
    ASSERT_EQ(data->PassLevel(), 0);
    EXPECT_EQ(form->NowLevelText()->text(), "1");
    EXPECT_EQ(form->NextLevelText()->text(), "2");
    EXPECT_EQ(form->Index(), 3);
    ASSERT_EQ(form->LevelSliders().size(), 5u);
    for (size_t k = 0; k < form->LevelSliders().size(); ++k)
        EXPECT_EQ(form->LevelSliders()[k]->Root()->activeInHierarchy(), k == 2) << "layout " << k + 1;
    EXPECT_EQ(Segments(), (std::vector<Look>{Pending, Pending, Pending}));
    ASSERT_NE(form->DefaultColor(), nullptr);
    EXPECT_NE(form->DefaultColor(), form->Green());
    EXPECT_NE(form->Green(), form->Yellow());
}

// Boarding and delivery colour the stop being served, found from the stops left on the route.
TEST_F(GameInterfaceFormTest, BoardingAndDeliveryColourTheStopBeingServed) {
    OpenForm(3);
    struct Step {
        bool boarded;        // UpdateUI(true) when boarded, (false) when delivered
        size_t stopsServed;  // stops removed from the route before the call
        std::vector<Look> segments;
    };
    const std::vector<Step> steps = {
        {true, 0, {Riding, Pending, Pending}},
        {false, 0, {Delivered, Pending, Pending}},
        {true, 1, {Delivered, Riding, Pending}},
        {false, 1, {Delivered, Delivered, Pending}},
        {true, 2, {Delivered, Delivered, Riding}},
        {false, 2, {Delivered, Delivered, Delivered}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(testing::Message() << (step.boarded ? "board" : "deliver") << " after " << step.stopsServed);
        auto& stops = route->TargetList();
        while (3 - stops.size() < step.stopsServed) stops.erase(stops.begin());
        form->UpdateUI(step.boarded);
        EXPECT_EQ(Segments(), step.segments);
    }
}

TEST_F(GameInterfaceFormTest, ABusWithoutItsRouteChangesNothing) {
    OpenForm(2);
    bus->RemoveComponent(Game::BusRouteFinder::UniqueId());  // as a crash strips it
    form->UpdateUI(true);
    EXPECT_EQ(Segments(), (std::vector<Look>{Pending, Pending}));
}

TEST_F(GameInterfaceFormTest, ARouteWithMoreStopsThanLayoutsFailsToOpen) {
    EXPECT_THROW(OpenForm(6), std::out_of_range);
}

// Touches go through to the driving panel under the form: nothing of it is hit anywhere on screen.
TEST_F(GameInterfaceFormTest, NothingOfTheFormTakesRaycasts) {
    OpenForm(5);
    for (int x = 0; x <= 8; ++x) {
        for (int y = 0; y <= 32; ++y) {
            const rt::Vector2 point(static_cast<float>(rt::Screen::width() * x) / 8,
                                    static_cast<float>(rt::Screen::height() * y) / 32);
            EXPECT_EQ(rt::EventSystem::RaycastTop(point), nullptr) << point.x << "," << point.y;
        }
    }
}

}  // namespace
