#include "ui/widgets/scroll_list_enhancement.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/game_logic_exception.h"
#include "platform/ui/ui_test_world.h"
#include "ui/widgets/scroll_view_drag.h"
#include "ui/widgets/template_copy.h"

namespace {

using Game::ScrollListEnhancement;
using Layout = ScrollListEnhancement::Layout;
using rt::Vector2;

// A list row: its own rectangle is the slot's.
class Row : public rt::Component, public ScrollListEnhancement::IItem {
public:
    rt::RectTransform* RootRectTransform() const override { return gameObject()->GetComponent<rt::RectTransform>(); }
    int shownIndex = -1;
};

// A 500 x 300 viewport with a content anchored at its top-left corner, a row template and the list.
class ScrollListTest : public test::UiTestWorld {
protected:
    void SetUp() override {
        UiTestWorld::SetUp();
        Game::TemplateCopy::Register<Row>([](const Row&, Row&) {});
        rt::GameObject* root = Spawn("ScrollView");
        view = root->AddComponent<rt::RectTransform>();
        view->SetSizeDelta({500, 300});
        content = MakeRect(view, "Content", {0, 0}, {500, 0});
        content->SetAnchorMin({0, 1});
        content->SetAnchorMax({0, 1});
        content->SetPivot({0, 1});
        content->SetAnchoredPosition({0, 0});
        rowTemplate = MakeRect(content, "Row", {0, 0}, {100, 100});
        rowTemplate->gameObject()->AddComponent<Row>();
        list = root->AddComponent<ScrollListEnhancement>();
        list->SetRoots(view, content, rowTemplate);
        list->padding.top = 20;
        list->space = 10;
        list->BindCallback(
            [this](ScrollListEnhancement::IItem*) { ++created; },
            [this](ScrollListEnhancement::IItem* item, int index) {
                static_cast<Row*>(item)->shownIndex = index;
                log.push_back("show " + std::to_string(index));
            },
            [this](ScrollListEnhancement::IItem*, int index) { log.push_back("hide " + std::to_string(index)); });
    }
    void ScrollTo(float offset) {
        content->SetAnchoredPosition(list->layout == Layout::TopToDown ? Vector2{0, offset} : Vector2{-offset, 0});
        Step();
    }
    std::vector<int> Visible() const {
        std::vector<int> indices;
        for (ScrollListEnhancement::IItem* item : list->AllItems())
            indices.push_back(static_cast<Row*>(item)->shownIndex);
        return indices;
    }

    rt::RectTransform* view = nullptr;
    rt::RectTransform* content = nullptr;
    rt::RectTransform* rowTemplate = nullptr;
    ScrollListEnhancement* list = nullptr;
    int created = 0;
    std::vector<std::string> log;
};

struct WindowCase {
    Layout layout;
    float offset;  // content units scrolled from the start
    int firstVisible;
    int lastVisible;
};

TEST_F(ScrollListTest, TheWindowCoversTheSlotsBetweenItsEdges) {
    const WindowCase cases[] = {
        {Layout::TopToDown, 250, 2, 5},   // floor(230 / 110) = 2, ceil(530 / 110) = 5
        {Layout::TopToDown, 0, 0, 3},     // the top: ceil(280 / 110)
        {Layout::TopToDown, 900, 8, 9},   // near the end: clamped to the last item
        {Layout::TopToDown, -200, 0, 1},  // pulled past the top
        {Layout::LeftToRight, 0, 0, 5},   // 500 wide: ceil(500 / 110)
        {Layout::LeftToRight, 330, 3, 8},
    };
    for (const WindowCase& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.layout) << " at " << c.offset);
        list->layout = c.layout;
        list->RefreshItemCount(0);
        ScrollTo(c.offset);
        list->RefreshItemCount(10);
        // An emptied list keeps its old start index, so coming back above it fills from the front
        // first; the next update trims to the window.
        Step();
        std::vector<int> expected;
        for (int i = c.firstVisible; i <= c.lastVisible; ++i) expected.push_back(i);
        EXPECT_EQ(Visible(), expected);
        EXPECT_EQ(list->CurrentItemStartIndex(), c.firstVisible);
        // Each item stands at its slot.
        ScrollListEnhancement::IItem* first = list->GetVisibleItem(0);
        ASSERT_NE(first, nullptr);
        const float slot = 20 + 110.0f * static_cast<float>(c.firstVisible);
        const Vector2 expectedPosition = c.layout == Layout::TopToDown ? Vector2{0, -slot} : Vector2{slot - 20, -20};
        EXPECT_EQ(first->RootRectTransform()->anchoredPosition(), expectedPosition);
        EXPECT_EQ(list->GetVisibleItem(static_cast<int>(expected.size())), nullptr);
    }
}

TEST_F(ScrollListTest, ScrollingOneSlotHidesTheFirstAndReusesItAtTheEnd) {
    list->RefreshItemCount(10);
    ScrollTo(250);
    const int madeSoFar = created;
    ScrollListEnhancement::IItem* leaving = list->GetVisibleItem(0);
    log.clear();
    ScrollTo(250 + 110);
    EXPECT_EQ(log, (std::vector<std::string>{"hide 2", "show 6"}));
    EXPECT_EQ(Visible(), (std::vector<int>{3, 4, 5, 6}));
    EXPECT_EQ(list->GetVisibleItem(3), leaving);
    EXPECT_EQ(created, madeSoFar);
    EXPECT_EQ(leaving->RootRectTransform()->anchoredPosition(), (Vector2{0, -(20 + 110 * 6)}));
}

TEST_F(ScrollListTest, ABackwardJumpFillsFromTheFrontThenTrimsTheEnd) {
    list->RefreshItemCount(20);
    ScrollTo(1500);  // start 13
    ASSERT_EQ(Visible().front(), 13);
    ScrollTo(250);   // start 2: everything from 12 down to 2 is made at once
    EXPECT_EQ(Visible().front(), 2);
    EXPECT_EQ(Visible().back(), 12);
    Step();
    EXPECT_EQ(Visible(), (std::vector<int>{2, 3, 4, 5}));
}

TEST_F(ScrollListTest, RefreshingToZeroPoolsEveryItemAndShrinksTheContent) {
    list->padding.bottom = 30;
    list->RefreshItemCount(10);
    EXPECT_FLOAT_EQ(content->size().y, 20 + 1000 + 90 + 30);
    EXPECT_FLOAT_EQ(content->size().x, 500);
    log.clear();
    list->RefreshItemCount(-3);
    EXPECT_EQ(log, (std::vector<std::string>{"hide 0", "hide 1", "hide 2", "hide 3"}));
    EXPECT_TRUE(list->AllItems().empty());
    EXPECT_FLOAT_EQ(content->size().y, 20 + 30 - 10);
    int shown = 0;
    for (rt::Transform* child : content->transform()->children()) shown += child->gameObject()->activeSelf() ? 1 : 0;
    EXPECT_EQ(shown, 0);
    // Back again: the pooled rows serve, none is made.
    const int madeSoFar = created;
    list->RefreshItemCount(10);
    EXPECT_EQ(created, madeSoFar);
}

TEST_F(ScrollListTest, ForceCallItemShowRefillsTheVisibleItemsInOrder) {
    list->RefreshItemCount(10);
    ScrollTo(250);
    log.clear();
    list->ForceCallItemShow();
    EXPECT_EQ(log, (std::vector<std::string>{"show 2", "show 3", "show 4", "show 5"}));
}

// The message RefreshItemCount(3) fails with, as error type E; empty when it does not fail so.
template <class E>
std::string FailureOf(ScrollListEnhancement& list) {
    try {
        list.RefreshItemCount(3);
    } catch (const E& e) {
        return e.what();
    }
    return {};
}

TEST_F(ScrollListTest, ATemplateWithoutAnItemComponentFailsOnTheFirstSpawn) {
    rt::RectTransform* bare = MakeRect(content, "Bare", {0, 0}, {100, 100});
    list->SetRoots(view, content, bare);
    EXPECT_EQ(FailureOf<Game::GameLogicException>(*list), "game object Bare have no component: IItem");
}

TEST_F(ScrollListTest, AnUnknownLayoutIsRefusedByName) {
    list->layout = static_cast<Layout>(7);
    EXPECT_EQ(FailureOf<std::invalid_argument>(*list), "不支持的layout 7");
}

TEST_F(ScrollListTest, DragsAndWheelTurnsScrollTheContentWithinItsExtent) {
    list->RefreshItemCount(10);  // 1110 high in a 300 high view: offsets 0 .. 810
    auto* drag = view->gameObject()->AddComponent<Game::ScrollViewDrag>();
    drag->SetRoots(view, content);
    rt::PointerEventData data;
    data.delta = {0, 100};  // pixels up; the view is not in a canvas, so one unit a pixel
    rt::ExecuteHierarchy(rt::EventTriggerType::Drag, view->gameObject(), &data);
    EXPECT_FLOAT_EQ(content->anchoredPosition().y, 100);
    data.delta = {0, 5000};
    rt::ExecuteHierarchy(rt::EventTriggerType::Drag, view->gameObject(), &data);
    EXPECT_FLOAT_EQ(content->anchoredPosition().y, 810);
    data.scrollDelta = {0, 3};  // away from the user: back towards the top
    rt::ExecuteHierarchy(rt::EventTriggerType::Scroll, view->gameObject(), &data);
    EXPECT_FLOAT_EQ(content->anchoredPosition().y, 510);
    Step();
    EXPECT_EQ(Visible().front(), 4);  // floor(490 / 110)
}

}  // namespace
