/*
 * Checks canvases from layout to drawing: scaling to the screen, placement before a camera, the
 * root canvas lookup, draw order, and the vertices and batches made from images. Canvas units
 * relate to a width of 1080, so a screen 540 pixels wide shows one unit as half a pixel. Layout
 * tests read transforms, while drawing tests call PrepareDraw directly or step a frame and read
 * what the pipeline recorded. Both kinds depend on cached results being refreshed after a change
 * and left alone otherwise.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/rendering.h"
#include "ui_test_world.h"

namespace {

using rt::Vector2;
using rt::Vector3;

class CanvasTest : public test::UiTestWorld {};

TEST_F(CanvasTest, ScalerMatchesTheWidthOfPortraitScreens) {
    // The scale is width / 1080, and the height follows from it: 1170 / 0.5 = 2340 units, so a
    // taller screen gains canvas height rather than larger content.
    struct Case {
        int width, height;
        float scale;
        Vector2 canvasSize;
    } cases[] = {{540, 960, 0.5f, {1080, 1920}}, {1080, 1920, 1.0f, {1080, 1920}}, {540, 1170, 0.5f, {1080, 2340}}};
    rt::Canvas* canvas = MakeCanvas("Home");
    auto* rect = canvas->gameObject()->GetComponent<rt::RectTransform>();
    rt::RectTransform* coin = MakeRect(canvas, "Coin", {0, 0}, {200, 100});
    coin->SetAnchorMin({1, 1});
    coin->SetAnchorMax({1, 1});
    // With the pivot in its top-right corner, the transform's position is that corner, which the
    // loop compares in pixels: 540 - 20 * 0.5 = 530.
    coin->SetPivot({1, 1});
    coin->SetAnchoredPosition({-20, -20});
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        rt::Screen::SetSize(c.width, c.height);
        // No frame is stepped in the loop, so the layout is brought up to date by hand after each
        // change of screen size.
        canvas->UpdateLayout();
        EXPECT_FLOAT_EQ(canvas->scaleFactor(), c.scale);
        EXPECT_EQ(rect->size(), c.canvasSize);
        // The top-right badge stays 20 units (10 or 20 pixels) inside the screen's top-right corner.
        Vector3 corner = coin->transform()->position();
        EXPECT_NEAR(corner.x, static_cast<float>(c.width) - 20 * c.scale, 1e-3f);
        EXPECT_NEAR(corner.y, static_cast<float>(c.height) - 20 * c.scale, 1e-3f);
    }
}

// The root canvas is remembered between questions; re-parenting, a canvas added above and one
// destroyed must each be seen at once.
TEST_F(CanvasTest, TheRootCanvasFollowsTheHierarchyAsItChanges) {
    rt::Canvas* inner = MakeCanvas("Panel");
    rt::Canvas* outer = MakeCanvas("Home");
    // Asking here matters: it lets the canvas remember an answer, which the re-parenting below
    // must then make it drop.
    EXPECT_EQ(inner->rootCanvas(), inner);
    EXPECT_TRUE(inner->isRootCanvas());

    inner->transform()->SetParent(outer->transform(), false);
    EXPECT_EQ(inner->rootCanvas(), outer);
    EXPECT_FALSE(inner->isRootCanvas());

    rt::GameObject* top = Spawn("Top");
    outer->transform()->SetParent(top->transform(), false);
    EXPECT_EQ(inner->rootCanvas(), outer);  // a plain object above changes nothing
    // Added two levels above `inner`, so the change has to reach every canvas below and not just
    // direct children.
    auto* topCanvas = top->AddComponent<rt::Canvas>();
    EXPECT_EQ(inner->rootCanvas(), topCanvas);
    EXPECT_EQ(outer->rootCanvas(), topCanvas);

    rt::Object::Destroy(topCanvas);
    // Destroy takes effect at the end of a frame, so the canvas is gone only after this step.
    Step(1);
    EXPECT_EQ(inner->rootCanvas(), outer);
    inner->transform()->SetParent(nullptr, false);
    EXPECT_EQ(inner->rootCanvas(), inner);
}

TEST_F(CanvasTest, CameraCanvasStandsAtPlaneDistanceAndCoversTheViewport) {
    rt::GameObject* eye = Spawn("UICamera");
    // Moved and turned so that a canvas placed along the world's z axis, or around the origin,
    // would fail.
    eye->transform()->SetPosition({3, 4, -10});
    eye->transform()->SetEulerAngles({0, 30, 0});
    auto* camera = eye->AddComponent<rt::Camera>();
    camera->SetFieldOfView(50);
    rt::Canvas* canvas = MakeCanvas("Home", 0, camera);
    canvas->SetPlaneDistance(20);
    rt::RectTransform* button = MakeRect(canvas, "Button", {-300, 500}, {100, 100});

    Vector3 centre = canvas->transform()->position();
    EXPECT_NEAR(glm::length(centre - eye->transform()->position()), 20.0f, 1e-3f);
    // A point 300 units left and 500 up of the centre shows 150 and 250 pixels from the screen's middle.
    Vector3 onScreen = camera->WorldToScreenPoint(button->transform()->position());
    // The middle of the 540 x 960 screen is (270, 480) and a unit is half a pixel, which puts the
    // button at (120, 730). Its depth equals the plane distance because the canvas lies parallel
    // to the camera's image plane.
    EXPECT_NEAR(onScreen.x, 270 - 150, 0.05f);
    EXPECT_NEAR(onScreen.y, 480 + 250, 0.05f);
    EXPECT_NEAR(onScreen.z, 20.0f, 1e-3f);
}

TEST_F(CanvasTest, DrawOrderFollowsSortingOrderThenPlaneDistance) {
    rt::GameObject* eye = Spawn("UICamera");
    auto* camera = eye->AddComponent<rt::Camera>();
    rt::RenderPipeline& pipeline = rt::RenderPipeline::Install(*engine);
    // Made first but expected last among the camera canvases, so creation order cannot pass for
    // sorting order.
    rt::Canvas* top = MakeCanvas("Top", 3000, camera);
    rt::Canvas* farther = MakeCanvas("Farther", 1000, camera);
    farther->SetPlaneDistance(200);
    rt::Canvas* nearer = MakeCanvas("Nearer", 1000, camera);
    nearer->SetPlaneDistance(50);
    rt::Canvas* overlay = MakeCanvas("Overlay", 0);
    for (rt::Canvas* canvas : {top, farther, nearer, overlay}) MakeImage(canvas, "Fill", {0, 0}, {10, 10});
    Step();
    const rt::FrameDescription& frame = pipeline.lastFrame();
    ASSERT_EQ(frame.stacks.size(), 1u);
    const auto& ui = frame.stacks[0].base.ui;
    ASSERT_EQ(ui.size(), 3u);
    EXPECT_EQ(ui[0], farther);
    // Both have order 1000, so distance decides: 200 is drawn before 50, and the nearer canvas
    // ends up on top.
    EXPECT_EQ(ui[1], nearer);
    EXPECT_EQ(ui[2], top);
    // The overlay has no camera, so it is listed apart from the camera's stack and its order of 0
    // is not compared with the others.
    ASSERT_EQ(frame.screenUi.size(), 1u);
    EXPECT_EQ(frame.screenUi[0], overlay);
    rt::RenderPipeline::Uninstall();
}

TEST_F(CanvasTest, BatchesAreRebuiltOnlyWhenSomethingUnderTheCanvasChanged) {
    rt::Canvas* canvas = MakeCanvas("Home");
    rt::Image* back = MakeImage(canvas, "Back", {0, 0}, {400, 400});
    rt::Image* front = MakeImage(back, "Front", {0, 0}, {100, 100}, {1, 0, 0, 1});
    canvas->PrepareDraw();
    ASSERT_EQ(canvas->rebuildCount(), 1);
    // Four vertices for each of the two quads.
    ASSERT_EQ(canvas->vertices().size(), 8u);
    EXPECT_EQ(canvas->batches().size(), 1u) << "two untextured quads share one batch";
    unsigned version = canvas->version();

    canvas->PrepareDraw();
    EXPECT_EQ(canvas->rebuildCount(), 1);
    EXPECT_EQ(canvas->version(), version);

    // Each entry alters one thing that affects the drawn result, on the image itself, on its
    // parent or on the screen. They run in order on the same objects, so "shown" relies on
    // "hidden" before it.
    struct Change {
        const char* name;
        std::function<void()> apply;
    } changes[] = {
        {"colour", [&] { front->SetColor({0, 1, 0, 1}); }},
        {"parent moved", [&] { back->transform()->SetLocalPosition({5, 0, 0}); }},
        {"parent resized", [&] { back->rectTransform()->SetSizeDelta({300, 300}); }},
        {"scale pop", [&] { front->transform()->SetLocalScale({1.3f, 1.3f, 1}); }},
        {"hidden", [&] { front->gameObject()->SetActive(false); }},
        {"shown", [&] { front->gameObject()->SetActive(true); }},
        {"screen resized", [&] { rt::Screen::SetSize(1080, 1920); }},
    };
    int rebuilds = canvas->rebuildCount();
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        change.apply();
        canvas->PrepareDraw();
        // The first call after a change must rebuild once, and the second, with nothing new, not
        // at all. Raising the expected count here carries it over to the next entry.
        EXPECT_EQ(canvas->rebuildCount(), ++rebuilds);
        canvas->PrepareDraw();
        EXPECT_EQ(canvas->rebuildCount(), rebuilds);
    }
    // Hierarchy order: the child draws after (over) its parent.
    ASSERT_EQ(canvas->graphics().size(), 2u);
    EXPECT_EQ(canvas->graphics()[0], back);
    // The last vertex belongs to the child, which still has the green set by the first change.
    EXPECT_EQ(canvas->vertices().back().color, (rt::Color{0, 1, 0, 1}));
}

TEST_F(CanvasTest, ImagesFillSliceAndTint) {
    rt::Canvas* canvas = MakeCanvas("Home");
    auto texture = std::make_shared<rt::Texture2D>(64, 32, "bar");
    auto sprite = std::make_shared<rt::Sprite>();
    sprite->texture = texture;
    sprite->rect = {0, 0, 64, 32};
    sprite->border = {8, 8, 8, 8};
    rt::Image* bar = MakeImage(canvas, "Bar", {0, 0}, {200, 40}, {1, 1, 1, 0.5f});
    bar->SetSprite(sprite);
    bar->SetType(rt::Image::Type::Filled);
    // The bar spans -100 to 100, so a quarter of its 200 units ends at -50. The texture is cut to
    // 16 of its 64 pixels, u = 0.25, instead of being squeezed into the shorter quad.
    bar->SetFillAmount(0.25f);
    canvas->PrepareDraw();
    ASSERT_EQ(canvas->vertices().size(), 4u);
    // Lower-left and upper-right corners: a quarter of the width from the left, the texture cut alike.
    const rt::UiVertex& lowerLeft = canvas->vertices()[0];
    // A quad's corners go round from the lower left, so index 2 is the opposite corner.
    const rt::UiVertex& upperRight = canvas->vertices()[2];
    EXPECT_EQ(lowerLeft.position, Vector2(-100, -20));
    EXPECT_EQ(upperRight.position, Vector2(-50, 20));
    EXPECT_FLOAT_EQ(upperRight.uv.x, 0.25f);
    EXPECT_EQ(lowerLeft.color.a, 0.5f);
    EXPECT_EQ(canvas->batches().at(0).texture, texture);

    bar->SetType(rt::Image::Type::Sliced);
    canvas->PrepareDraw();
    // Three columns by three rows of 4 vertices each. The first quad is the lower-left corner
    // piece and ends at (-100 + 8, -20 + 8).
    ASSERT_EQ(canvas->vertices().size(), 36u) << "nine quads";
    // The left column keeps the 8-pixel border at 8 units; the middle stretches.
    EXPECT_EQ(canvas->vertices()[0].position, Vector2(-100, -20));
    EXPECT_EQ(canvas->vertices()[2].position, Vector2(-92, -12));
    EXPECT_FLOAT_EQ(canvas->vertices()[2].uv.x, 8.0f / 64.0f);
}

}  // namespace
