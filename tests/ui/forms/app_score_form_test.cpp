/*
 * Drives the rating window as a player would: open it, tap stars, then submit or cancel, and check
 * the star colours, the store requests and the closing. The fixture sends clicks straight to the
 * window's components and reads the results back through the form's accessors. Another test opens
 * the window twice to show that neither stars nor the pop animation carry over. The last one feeds
 * the loader a damaged prefab and waits for the framework's failure event.
 */
#include "ui/forms/app_score_form.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "home_form_world.h"
#include "platform/framework/ui/ui_form_events.h"
#include "platform/ui/event_kind.h"

namespace {

class AppScoreFormTest : public test::HomeFormWorld {
protected:
    static bool Shown() { return Game::UIUtility::IsFormOpened(Game::AppScoreForm::UniqueId()); }
    // The click goes to the target's object with null event data, so no pointer position takes
    // part and handlers reached this way must cope without one.
    static void Tap(rt::Component* target) {
        rt::ExecuteHierarchy(rt::EventTriggerType::PointerClick, target->gameObject(), nullptr);
    }
    // Stars fill from the left: with `active` at 3, indices 0 to 2 have the active colour and 3
    // and 4 the inactive one.
    static void ExpectStars(const Game::AppScoreForm& form, int active) {
        for (int i = 0; i < Game::AppScoreForm::StarCount; ++i) {
            EXPECT_EQ(form.StarImages()[static_cast<std::size_t>(i)]->color(),
                      i < active ? form.ActiveStarColor() : form.DeActiveStarColor())
                << "star " << i;
        }
    }
};

TEST_F(AppScoreFormTest, StarsPickedAndSubmitOrCancel) {
    struct Case {
        std::vector<int> taps;  // star indices, left first
        bool submit;
        int stars;
        int storeRequests;
    };
    // Taps are indices, so tapping 2 gives three stars. Submitting asks for the store from four
    // stars up: {2} makes no request, {3} makes one. The last tap decides, so {4, 2} ends at three
    // stars and no request. Cancelling with five stars requests nothing, and submitting with none
    // still closes the window.
    const Case cases[] = {
        {{}, true, 0, 0},  {{2}, true, 3, 0},     {{3}, true, 4, 1},     {{4}, true, 5, 1},
        {{1, 3}, true, 4, 1}, {{4, 2}, true, 3, 0}, {{4}, false, 5, 0}, {{0}, true, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.taps) + (c.submit ? " submit" : " cancel"));
        Game::AppScoreForm* form = Open<Game::AppScoreForm>();
        ASSERT_NE(form, nullptr);
        // The request count is taken as a difference, so requests made in earlier cases do not
        // matter.
        const int requestsBefore = form->StoreLinkRequests();
        for (int star : c.taps) Tap(form->StarImages()[static_cast<std::size_t>(star)].Get());
        EXPECT_EQ(form->CurrentActiveStarCount(), c.stars);
        ExpectStars(*form, c.stars);
        Tap(c.submit ? form->SubmitText() : form->CancelText());
        EXPECT_EQ(form->StoreLinkRequests() - requestsBefore, c.storeRequests);
        EXPECT_FALSE(Shown());
        Step();
    }
}

TEST_F(AppScoreFormTest, ReopeningClearsTheStarsAndPopsTheWindowInAgain) {
    for (int opening = 0; opening < 2; ++opening) {
        SCOPED_TRACE(opening);
        Game::AppScoreForm* form = Open<Game::AppScoreForm>();
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(form->CurrentActiveStarCount(), 0);
        ExpectStars(*form, 0);
        EXPECT_LT(form->WindowRoot()->localScale().x, 0.5f);  // a frame or two into the pop
        float largest = 0;
        for (int frame = 0; frame < 24; ++frame) {  // 0.4 s
            Step();
            largest = std::max(largest, form->WindowRoot()->localScale().x);
        }
        EXPECT_GT(largest, 1.02f);  // out-back overshoots before it settles
        // The comparison is exact: the tween has to land on 1, not merely near it.
        EXPECT_EQ(form->WindowRoot()->localScale(), (rt::Vector3{1, 1, 1}));
        // Lights all five stars before closing, so the second opening has something to clear.
        Tap(form->StarImages()[4].Get());
        Tap(form->CancelText());
        Step();
    }
}

// Records the framework's open failures.
struct FailureLog {
    // The cast holds because this handler is subscribed under the open-failure event's id alone.
    void OnFailure(void* /*sender*/, rt::GameEventArgs& e) {
        messages.push_back(static_cast<rt::OpenUIFormFailureEventArgs&>(e).errorMessage);
    }
    std::vector<std::string> messages;
};

TEST_F(AppScoreFormTest, AWindowWithoutExactlyFiveStarsFailsToOpen) {
    std::ifstream in(std::string(BUSGAME_ASSET_ROOT) + "/Game/UI/Form/AppScoreForm.prefab");
    std::stringstream text;
    text << in.rdbuf();
    nlohmann::json prefab = nlohmann::json::parse(text.str());
    // Iterating by reference makes the erase change the prefab itself. Removing index 4 leaves
    // four stars, the number at the end of the expected message; the rest of the prefab stays as
    // shipped.
    for (auto& component : prefab["components"]) {
        if (component["type"] == "AppScoreForm") component["fields"]["starImages"].erase(4);
    }
    FailureLog failures;
    events->Subscribe(rt::OpenUIFormFailureEventArgs::EventId(), rt::EventHandler::Bind(&failures, &FailureLog::OnFailure));
    // The damaged prefab must be in place before OpenForm asks for it.
    assets.Write("Assets/Game/UI/Form/AppScoreForm.prefab", prefab.dump());
    Game::UIUtility::OpenForm(Game::AppScoreForm::UniqueId());
    // The failure arrives as an event, so frames are stepped until the log has a message.
    ASSERT_TRUE(StepUntil([&] { return !failures.messages.empty(); }));
    EXPECT_EQ(failures.messages.front(), "评价窗口的星星数量不正确： 4");
    EXPECT_FALSE(Game::UIUtility::IsFormOpenedOrOpening(Game::AppScoreForm::UniqueId()));
    // The handler points at the local `failures`, so it has to be removed before that goes out of
    // scope. Binding the same object and method again identifies the subscription.
    events->Unsubscribe(rt::OpenUIFormFailureEventArgs::EventId(), rt::EventHandler::Bind(&failures, &FailureLog::OnFailure));
}

}  // namespace
