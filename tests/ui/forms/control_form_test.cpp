// The driving panel turns fingers on it, as the UI event system delivers them from rt::PointerInput,
// into queued touch events; whatever takes raycasts above it swallows them.
#include "ui/forms/control_form.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/events/on_player_touch_down_event_args.h"
#include "core/events/on_player_touch_up_event_args.h"
#include "platform/engine/screen.h"
#include "platform/input/pointer_input.h"
#include "platform/tasks.h"
#include "platform/ui/event_system.h"
#include "ui/forms/black_form.h"
#include "ui/ui_utility.h"
#include "ui/ui_world.h"
#include "ui/widgets/ui_widget_types.h"

namespace {

// What one touch event carried, kept after its handler returns. `data` is a borrowed pointer,
// compared by identity to tell which finger an event belongs to.
struct Touch {
    bool down;
    rt::PointerEventData* data;
    rt::Vector2 panelSize;
};

class ControlFormTest : public test::UiWorld {
protected:
    // The widget types are registered and the prefabs copied before the UI system is created and
    // the form opened. Both handlers are subscribed before a test posts a touch, so no event is
    // missed.
    void SetUp() override {
        UiWorld::SetUp();
        Game::RegisterUiWidgetTypes();
        CopyGameAsset("Assets/Game/UI/Form/ControlForm.prefab");
        CopyGameAsset("Assets/Game/UI/Form/BlackForm.prefab");
        Game::SystemBase::Create<Game::UISystem>();
        Game::UICamera::Current()->gameObject()->AddComponent<rt::EventSystem>();
        events->Subscribe(Game::OnPlayerTouchDownEventArgs::UniqueId(), rt::EventHandler::Bind(this, &ControlFormTest::OnDown));
        events->Subscribe(Game::OnPlayerTouchUpEventArgs::UniqueId(), rt::EventHandler::Bind(this, &ControlFormTest::OnUp));
        form = Open<Game::ControlForm>();
    }

    template <class T>
    T* Open() {
        // Opening takes frames, so the world is stepped until the task completes. The check is an
        // EXPECT because gtest's fatal assertions cannot be used in a function that returns a
        // value.
        rt::Task<T*> opening = Game::UIUtility::OpenFormAsync<T>(T::UniqueId());
        EXPECT_TRUE(StepUntil([&] { return opening.IsCompleted(); }));
        return opening.Result();
    }

    // The cast is decided by the subscription: SetUp binds this handler to the down event's id and
    // OnUp to the up event's id, so the two must be changed together.
    void OnDown(void* /*sender*/, rt::GameEventArgs& e) { Record(true, static_cast<Game::OnPlayerTouchDownEventArgs&>(e)); }
    void OnUp(void* /*sender*/, rt::GameEventArgs& e) { Record(false, static_cast<Game::OnPlayerTouchUpEventArgs&>(e)); }
    template <class E>
    void Record(bool down, const E& e) {
        touches.push_back({down, e.PointerEventData(), e.ControlPanelSize()});
    }

    static rt::Vector2 Centre() {
        return {static_cast<float>(rt::Screen::width()) / 2, static_cast<float>(rt::Screen::height()) / 2};
    }

    Game::ControlForm* form = nullptr;
    std::vector<Touch> touches;
};

TEST_F(ControlFormTest, EachFingerPostsOneDownAndOneUpWithItsOwnPointerData) {
    ASSERT_NE(form, nullptr);
    // The whole screen in reference units (1080 wide, matching width on the 540 x 960 screen).
    EXPECT_FLOAT_EQ(form->ControlPanelSize().x, 1080);
    // The scale is 540 / 1080 = 0.5, so 960 pixels of height come to 960 / 0.5 = 1920 units.
    EXPECT_FLOAT_EQ(form->ControlPanelSize().y, 1920);

    rt::PointerInput& input = rt::PointerInput::Get();
    input.Press(0, Centre());
    EXPECT_TRUE(touches.empty());  // queued: delivered at the event manager's next update
    Step();
    ASSERT_EQ(touches.size(), 1u);
    EXPECT_TRUE(touches[0].down);
    ASSERT_NE(touches[0].data, nullptr);
    EXPECT_FLOAT_EQ(touches[0].panelSize.x, 1080);
    EXPECT_FLOAT_EQ(touches[0].panelSize.y, 1920);

    input.Press(1, {40, 900});  // a second finger while the first is held
    Step();
    // The second finger lifts first, so the up events arrive crossed: record 2 must match the down
    // in record 1, and record 3 the down in record 0.
    input.Release(1, {40, 900});
    input.Release(0, Centre());
    Step();
    ASSERT_EQ(touches.size(), 4u);
    EXPECT_TRUE(touches[1].down);
    EXPECT_NE(touches[1].data, touches[0].data);
    EXPECT_FALSE(touches[2].down);
    EXPECT_EQ(touches[2].data, touches[1].data);
    EXPECT_FALSE(touches[3].down);
    EXPECT_EQ(touches[3].data, touches[0].data);
}

// The black mask's picture takes no raycasts; its block, the full-screen form above everything, does.
TEST_F(ControlFormTest, TheBlackMasksBlockSwallowsTouchesAndItsPictureDoesNot) {
    // The fixture opens just the driving panel; the mask form has to be open as well before its
    // picture and block can be switched.
    ASSERT_NE(Open<Game::BlackForm>(), nullptr);
    struct Case {
        bool maskShown;
        bool block;
        size_t touches;  // posted by one tap
    };
    // Mask and block persist from one case to the next, so each case sets both. The last case,
    // with the mask hidden and the block on, shows that the block alone stops the touches.
    for (const Case c : {Case{false, false, 2}, Case{true, false, 2}, Case{true, true, 0}, Case{false, true, 0}}) {
        SCOPED_TRACE(testing::Message() << "mask " << c.maskShown << ", block " << c.block);
        touches.clear();
        if (c.maskShown) {
            Game::UIUtility::ShowBlackMask(0);
        } else {
            Game::UIUtility::HideBlackMask(0);
        }
        Game::UIUtility::EnableFullScreenUIBlock(c.block);
        // Both halves of the tap are queued before a single step, so a tap that gets through
        // leaves two records, a down and an up, and a swallowed one leaves none.
        rt::PointerInput::Get().Press(0, Centre());
        rt::PointerInput::Get().Release(0, Centre());
        Step();
        EXPECT_EQ(touches.size(), c.touches);
    }
}

}  // namespace
