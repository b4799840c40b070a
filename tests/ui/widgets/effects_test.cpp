/*
 * Tests small widgets one at a time: a spinner, an image with a second UV set, a safe-area
 * adapter, an invisible hit area and a toggle button. Each test builds a few objects in the UI
 * test world, adds the widget, and then steps time or prepares the canvas before reading the
 * result. Where a widget acts on awaking, its surroundings or fields are set beforehand, either by
 * adding it last or by keeping its object inactive.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "core/common_utility.h"
#include "platform/ui/ui_test_world.h"
#include "ui/widgets/empty_button.h"
#include "ui/widgets/image_with_uv2.h"
#include "ui/widgets/rect_transform_notch_adapter.h"
#include "ui/widgets/toggle_button.h"
#include "ui/widgets/transform_rotate.h"

namespace {

using rt::Vector2;
using rt::Vector3;
using rt::Vector4;

class EffectsTest : public test::UiTestWorld {
protected:
    // A 1080 x 2400 screen and a panel placed in a 1200-unit-high form, the adapter added last.
    rt::RectTransform* AdaptedPanel(const Vector2& size) {
        // 1080 x 2400 pixels over a form of 540 x 1200 units makes two pixels to a unit, the ratio
        // behind the expected insets.
        rt::Screen::SetSize(1080, 2400);
        if (safeArea) rt::Screen::SetSafeArea(*safeArea);
        rt::GameObject* root = Spawn("Form");
        root->AddComponent<rt::RectTransform>()->SetSizeDelta({540, 1200});
        rt::RectTransform* panel = MakeRect(root->GetComponent<rt::RectTransform>(), "Safe", {30, 30}, size);
        panel->gameObject()->AddComponent<Game::RectTransformNotchAdapter>();
        return panel;
    }
    // Left empty, no safe area is set and the screen counts as having no notch. A test that wants
    // one fills this before calling AdaptedPanel.
    std::optional<rt::Rect> safeArea;
};

TEST_F(EffectsTest, TransformRotateTurnsHalfATurnPerSecondAboutItsLocalZ) {
    // Under a tilted parent, so a world-space turn would show.
    rt::GameObject* parent = Spawn("Tilted");
    parent->transform()->SetRotation(rt::Euler(90, 0, 0));
    rt::GameObject* spinner = rt::GameObject::Create("Spinner", parent->transform());
    spinner->AddComponent<Game::TransformRotate>();
    StepSeconds(0.5);
    // After 0.5 s the turn is 90 degrees, so local x points along y; after another 0.5 s it is 180
    // degrees and x is reversed. The z component stays 0 because the axis is the spinner's own.
    const Vector3 quarter = spinner->transform()->localRotation() * Vector3{1, 0, 0};
    EXPECT_NEAR(quarter.x, 0, 1e-3f);
    EXPECT_NEAR(quarter.y, 1, 1e-3f);
    StepSeconds(0.5);
    const Vector3 half = spinner->transform()->localRotation() * Vector3{1, 0, 0};
    EXPECT_NEAR(half.x, -1, 1e-3f);
    EXPECT_NEAR(half.z, 0, 1e-3f);
}

TEST_F(EffectsTest, RandomInitialRotationIsAWorldTurnAboutZ) {
    rt::GameObject* parent = Spawn("Tilted");
    parent->transform()->SetRotation(rt::Euler(90, 0, 0));
    rt::GameObject* spinner = rt::GameObject::Create("Spinner", parent->transform());
    // Held inactive so that both fields are set before the component awakes and picks its angle.
    // The zero speed keeps any later turning out of the result.
    spinner->SetActive(false);
    auto* rotate = spinner->AddComponent<Game::TransformRotate>();
    rotate->randomInitialRotation = true;
    rotate->rotateSpeed = 0;
    spinner->SetActive(true);
    // Whatever the angle, a turn about world z leaves the world z axis where it was.
    const Vector3 z = spinner->transform()->rotation() * Vector3{0, 0, 1};
    // The parent's 90 degree tilt alone would give 0 here. A value of 1 means the widget sets its
    // world rotation to a pure z turn, replacing the inherited tilt and not adding to it.
    EXPECT_NEAR(z.z, 1, 1e-4f);
}

TEST_F(EffectsTest, ImageWithUv2SpansTheUnitSquareOnItsFirstQuadOnly) {
    rt::Canvas* canvas = MakeCanvas("Canvas");
    MakeImage(canvas, "Plain", {0, 0}, {100, 100});
    rt::RectTransform* rect = MakeRect(canvas, "Special", {0, 0}, {200, 200});
    auto* special = rect->gameObject()->AddComponent<Game::ImageWithUV2>();
    auto sprite = std::make_shared<rt::Sprite>();
    sprite->texture = std::make_shared<rt::Texture2D>(64, 64, "frame");
    sprite->rect = {0, 0, 64, 64};
    sprite->border = {16, 16, 16, 16};
    special->SetSprite(sprite);
    special->SetType(rt::Image::Type::Sliced);  // nine quads: the later ones keep zeros
    canvas->PrepareDraw();
    const std::vector<Vector4>& uv2 = canvas->uv2();
    ASSERT_EQ(uv2.size(), canvas->vertices().size());
    // Four vertices for the plain image and nine quads of four for the sliced one, 40 in all. The
    // special image therefore starts at index 4, and its first quad ends at index 7.
    ASSERT_EQ(uv2.size(), 4u + 9u * 4u);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(uv2[i], (Vector4{0, 0, 0, 0})) << "plain image vertex " << i;
    EXPECT_EQ(uv2[4], (Vector4{0, 1, 0, 0}));
    EXPECT_EQ(uv2[5], (Vector4{0, 0, 0, 0}));
    EXPECT_EQ(uv2[6], (Vector4{1, 0, 0, 0}));
    EXPECT_EQ(uv2[7], (Vector4{1, 1, 0, 0}));
    for (size_t i = 8; i < uv2.size(); ++i) EXPECT_EQ(uv2[i], (Vector4{0, 0, 0, 0})) << "vertex " << i;
}

// The safe area is in screen pixels, the expected offsets in form units, which are half as many.
struct NotchCase {
    const char* name;
    rt::Rect safeArea;  // pixels of a 1080 x 2400 screen
    Vector2 offsetMin;
    Vector2 offsetMax;
};

TEST_F(EffectsTest, NotchAdapterInsetsAFullScreenPanelByTheSafeArea) {
    // In the first case the area spans y from 80 to 80 + 2220 = 2300. That leaves 80 pixels below
    // and 100 above, hence insets of 40 and 50 units. The top offset is negative because it points
    // inward from the upper anchor.
    const NotchCase cases[] = {
        {"notch and home bar", {0, 80, 1080, 2220}, {0, 40}, {0, -50}},
        {"notch only", {0, 0, 1080, 2300}, {0, 0}, {0, -50}},
    };
    for (const NotchCase& c : cases) {
        SCOPED_TRACE(c.name);
        safeArea = c.safeArea;
        // The panel starts 30 units off centre, so horizontal offsets of 0 also show that its old
        // position is discarded when it is stretched.
        rt::RectTransform* panel = AdaptedPanel({0, 0});
        ASSERT_TRUE(Game::CommonUtility::ScreenHaveNotch());
        EXPECT_EQ(panel->anchorMin(), (Vector2{0, 0}));
        EXPECT_EQ(panel->anchorMax(), (Vector2{1, 1}));
        EXPECT_NEAR(panel->offsetMin().x, c.offsetMin.x, 1e-3f);
        EXPECT_NEAR(panel->offsetMin().y, c.offsetMin.y, 1e-3f);
        EXPECT_NEAR(panel->offsetMax().x, c.offsetMax.x, 1e-3f);
        EXPECT_NEAR(panel->offsetMax().y, c.offsetMax.y, 1e-3f);
    }
}

TEST_F(EffectsTest, WithoutANotchTheAdapterLeavesThePanelAlone) {
    rt::RectTransform* panel = AdaptedPanel({200, 100});
    ASSERT_FALSE(Game::CommonUtility::ScreenHaveNotch());
    EXPECT_EQ(panel->anchorMin(), (Vector2{0.5f, 0.5f}));
    EXPECT_EQ(panel->anchoredPosition(), (Vector2{30, 30}));
    EXPECT_EQ(panel->sizeDelta(), (Vector2{200, 100}));
}

TEST_F(EffectsTest, EmptyButtonDrawsNothingButIsHit) {
    rt::Canvas* canvas = MakeCanvas("Canvas");
    rt::RectTransform* rect = MakeRect(canvas, "HitArea", {0, 0}, {400, 400});
    auto* hitArea = rect->gameObject()->AddComponent<Game::EmptyButton>();
    canvas->PrepareDraw();
    EXPECT_TRUE(canvas->vertices().empty());
    // The point lies inside the 400 x 400 rectangle around the centre, which reaches 200 units
    // each way. The hit test thus works from the rectangle and needs no drawn vertices.
    EXPECT_EQ(rt::EventSystem::RaycastTop(ScreenOf({50, -50})), hitArea);
}

TEST_F(EffectsTest, ToggleButtonShowsTheSpriteOfTheStateItIsTold) {
    rt::Canvas* canvas = MakeCanvas("Canvas");
    rt::Image* background = MakeImage(canvas, "Sound", {0, 0}, {100, 100});
    auto* button = background->gameObject()->AddComponent<rt::Button>();
    rt::Image* icon = MakeImage(background, "Icon", {0, 0}, {60, 60});
    auto on = std::make_shared<rt::Sprite>();
    auto off = std::make_shared<rt::Sprite>();
    auto* toggle = background->gameObject()->AddComponent<Game::ToggleButton>();
    toggle->SetButton(button);
    toggle->SetToggleIconImage(icon);
    toggle->SetSprites(on, off);
    EXPECT_EQ(toggle->ButtonImage(), background);
    // Compares addresses: the toggle exposes the button's own click event, so a listener added
    // through either one is the same listener.
    EXPECT_EQ(&toggle->OnClick(), &button->onClick());
    toggle->Off();
    EXPECT_EQ(icon->sprite(), off);
    toggle->On();
    EXPECT_EQ(icon->sprite(), on);
    // Switching changes the icon alone; the background, though it is the button's image, keeps its
    // empty sprite.
    EXPECT_EQ(background->sprite(), nullptr);
}

}  // namespace
