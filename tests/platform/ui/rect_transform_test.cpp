/*
 * Checks the arithmetic that places a rectangle inside its parent from anchors, pivot, size delta
 * and anchored position. Tests build children under a parent of known size and compare the
 * resulting size and local position with values worked out by hand. The later tests change an
 * edge, an anchor, a pivot or the parent, and check what moves and what must stay as it was.
 */
#include <gtest/gtest.h>

#include "ui_test_world.h"

namespace {

using rt::Vector2;

class RectTransformTest : public test::UiTestWorld {
protected:
    // A root rectangle of 1000 x 2000 units, centred pivot: its rectangle runs from (-500, -1000).
    rt::RectTransform* MakeParent() {
        auto* parent = Spawn("Parent")->AddComponent<rt::RectTransform>();
        parent->SetSizeDelta({1000, 2000});
        return parent;
    }
    // The local position is where the pivot lies, measured from the parent's pivot, not the
    // rectangle's corner.
    static Vector2 LocalXY(const rt::RectTransform* rect) {
        rt::Vector3 p = rect->transform()->localPosition();
        return {p.x, p.y};
    }
};

// The five vectors after the name are inputs, and the last two are the expected results.
struct LayoutCase {
    const char* name;
    Vector2 anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition;
    Vector2 size;           // expected rectangle size
    Vector2 localPosition;  // expected pivot position in the parent
};

TEST_F(RectTransformTest, AnchorsPivotAndSizeDeltaPlaceTheRectangleInItsParent) {
    // Size is the anchors' span plus the size delta: with margins, 1000 - 40 = 960 and 2000 - 100
    // = 1900. Position is the anchor point plus the anchored position: the top right corner gives
    // 500 - 20 = 480 and 1000 - 30 = 970. Between spread anchors, the pivot picks the reference
    // point: the left column's pivot y of 0.5 lies midway from -1000 to 1000, so y is 0.
    const LayoutCase cases[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 50}, {10, 20}, {100, 50}, {10, 20}},
        {"top right corner", {1, 1}, {1, 1}, {1, 1}, {200, 100}, {-20, -30}, {200, 100}, {480, 970}},
        {"stretched over the parent", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {1000, 2000}, {0, 0}},
        {"stretched with margins, pivot bottom left", {0, 0}, {1, 1}, {0, 0}, {-40, -100}, {20, 50}, {960, 1900},
         {-480, -950}},
        {"bottom bar", {0, 0}, {1, 0}, {0.5f, 0}, {0, 150}, {0, 40}, {1000, 150}, {0, -960}},
        {"left column, pivot right", {0, 0}, {0, 1}, {1, 0.5f}, {300, -200}, {300, 0}, {300, 1800}, {-200, 0}},
    };
    rt::RectTransform* parent = MakeParent();
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto* rect = rt::GameObject::Create(c.name, parent->transform())->AddComponent<rt::RectTransform>();
        rect->SetAnchorMin(c.anchorMin);
        rect->SetAnchorMax(c.anchorMax);
        rect->SetPivot(c.pivot);
        rect->SetSizeDelta(c.sizeDelta);
        rect->SetAnchoredPosition(c.anchoredPosition);
        EXPECT_EQ(rect->size(), c.size);
        EXPECT_EQ(LocalXY(rect), c.localPosition);
        EXPECT_EQ(rect->anchoredPosition(), c.anchoredPosition);
        rt::Rect r = rect->rect();
        // The rectangle is measured from its own pivot. For the centred case the corner is -(0.5,
        // 0.5) * (100, 50) = (-50, -25).
        EXPECT_EQ(Vector2(r.x, r.y), -c.pivot * c.size);
    }
}

TEST_F(RectTransformTest, OffsetsMoveTheEdgesAndKeepTheOtherEdgeInPlace) {
    rt::RectTransform* parent = MakeParent();
    auto* rect = rt::GameObject::Create("Panel", parent->transform())->AddComponent<rt::RectTransform>();
    rect->SetAnchorMin({0, 0});
    rect->SetAnchorMax({1, 1});
    rect->SetSizeDelta({0, 0});
    rect->SetOffsetMin({10, 20});
    rect->SetOffsetMax({-30, -40});
    EXPECT_EQ(rect->offsetMin(), Vector2(10, 20));
    EXPECT_EQ(rect->offsetMax(), Vector2(-30, -40));
    // Each margin comes off the parent's size: 1000 - 10 - 30 = 960 and 2000 - 20 - 40 = 1940.
    EXPECT_EQ(rect->size(), Vector2(960, 1940));
    // With a centred pivot this is the mean of the two offsets: (10 - 30) / 2 and (20 - 40) / 2.
    EXPECT_EQ(rect->anchoredPosition(), Vector2(-10, -10));
    // The lower-left corner sits 10, 20 units inside the parent's.
    rt::Rect r = rect->rect();
    EXPECT_EQ(LocalXY(rect) + Vector2(r.x, r.y), Vector2(-490, -980));
}

TEST_F(RectTransformTest, ParentResizeKeepsAnchoredPositionsAndMovesChildrenAlong) {
    rt::RectTransform* parent = MakeParent();
    auto* corner = rt::GameObject::Create("Corner", parent->transform())->AddComponent<rt::RectTransform>();
    corner->SetAnchorMin({1, 1});
    corner->SetAnchorMax({1, 1});
    corner->SetAnchoredPosition({-20, -30});
    auto* grandchild = rt::GameObject::Create("Badge", corner->transform())->AddComponent<rt::RectTransform>();
    grandchild->SetAnchorMin({0, 0});
    grandchild->SetAnchorMax({1, 1});
    grandchild->SetSizeDelta({10, 10});
    // A tween writing the transform directly moves the rectangle; the anchored position reads it back.
    corner->transform()->SetLocalPosition({450, 900, 0});
    // The anchor is the parent's corner at (500, 1000), so 450 - 500 = -50 and 900 - 1000 = -100.
    EXPECT_EQ(corner->anchoredPosition(), Vector2(-50, -100));
    unsigned badgeVersion = grandchild->layoutVersion();

    parent->SetSizeDelta({800, 1600});
    EXPECT_EQ(corner->anchoredPosition(), Vector2(-50, -100));
    // The smaller parent has its corner at (400, 800), and the kept offset of (-50, -100) leads to
    // (350, 700).
    EXPECT_EQ(LocalXY(corner), Vector2(350, 700));
    // The corner keeps its default 100 x 100 because its anchors meet in one point. The badge
    // stretches over it and adds 10.
    EXPECT_EQ(grandchild->size(), Vector2(110, 110));
    EXPECT_NE(grandchild->layoutVersion(), badgeVersion) << "graphics below a resized rectangle must redraw";
}

TEST_F(RectTransformTest, AnchorOrPivotChangeKeepsTheAnchoredPosition) {
    rt::RectTransform* parent = MakeParent();
    auto* rect = rt::GameObject::Create("Label", parent->transform())->AddComponent<rt::RectTransform>();
    rect->SetAnchoredPosition({15, 25});
    rect->SetAnchorMin({0, 1});
    rect->SetAnchorMax({0, 1});
    EXPECT_EQ(rect->anchoredPosition(), Vector2(15, 25));
    // The anchor is now the parent's top left, (-500, 1000), plus the unchanged (15, 25).
    EXPECT_EQ(LocalXY(rect), Vector2(-485, 1025));
    rect->SetPivot({0, 1});
    EXPECT_EQ(rect->anchoredPosition(), Vector2(15, 25));
    // A new pivot shifts the rectangle around the pivot point, while the point itself stays.
    EXPECT_EQ(LocalXY(rect), Vector2(-485, 1025));
    // With the pivot on the top edge, the default height of 100 hangs below it.
    EXPECT_EQ(rect->rect().y, -100.0f);
}

}  // namespace
