// The in-level form drawn over the 3D image at the phone sizes: the level circles with their numbers
// at the top, the segments coloured where they are laid out, the coin counter's corner left free and
// the scene showing everywhere else.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <cstdlib>
#include <string>
#include <utility>

#include "platform/engine.h"
#include "platform/engine/screen.h"
#include "platform/engine/transform.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "support/offscreen_ui_stage.h"
#include "ui/forms/game_interface_form_world.h"

namespace {

struct ScreenSize {
    int width;
    int height;
};

class GameInterfaceFormGlTest : public test::GameInterfaceFormWorld, public testing::WithParamInterface<ScreenSize> {
protected:
    void SetUp() override {
        GameInterfaceFormWorld::SetUp();
        std::string whyNot;
        if (!stage.Open(*engine, GetParam().width, GetParam().height, whyNot))
            GTEST_SKIP() << "no off-screen GL context: " << whyNot;
        stage.Build([this](const std::string& name) { return Spawn(name); }, *uiCamera);
    }
    void TearDown() override {
        stage.Close();
        GameInterfaceFormWorld::TearDown();
    }

    // The screen pixel (column, row from the top) at the middle of `rect`.
    static void CentreOf(rt::RectTransform* rect, int& x, int& y) {
        const rt::Rect r = rect->rect();
        const rt::Vector3 world = rect->transform()->TransformPoint({r.x + r.width / 2, r.y + r.height / 2, 0});
        rt::Canvas* canvas = rect->gameObject()->GetComponentInParent<rt::Canvas>()->rootCanvas();
        const rt::Vector4 local = canvas->CanvasFromWorld() * rt::Vector4(world, 1);
        const rt::Rect pixels = canvas->pixelRect();
        const rt::Vector2 size = canvas->gameObject()->GetComponent<rt::RectTransform>()->size();
        x = static_cast<int>(pixels.x + (local.x + size.x / 2) * canvas->scaleFactor());
        y = rt::Screen::height() - 1 - static_cast<int>(pixels.y + (local.y + size.y / 2) * canvas->scaleFactor());
    }
    static rt::RectTransform* Rect(rt::Component* c) { return c->gameObject()->GetComponent<rt::RectTransform>(); }

    test::OffscreenUiStage stage;
};

bool IsBackground(const test::Rgb& c) { return c.r < 30 && c.g < 30 && c.b > 220; }

TEST_P(GameInterfaceFormGlTest, SegmentsAndNumbersShowWhereLaidOutOverTheScene) {
    const ScreenSize size = GetParam();
    OpenForm(3);
    form->UpdateUI(true);   // stop 1 boarded ...
    form->UpdateUI(false);  // ... and delivered
    route->TargetList().erase(route->TargetList().begin());
    form->UpdateUI(true);  // stop 2 boarded
    Step();
    stage.Read(fmt::format("game_interface_{0}x{1}", size.width, size.height));

    const auto& segments = form->LevelSliders().at(2)->Slider();
    int x = 0, y = 0;
    CentreOf(Rect(segments[0].Get()), x, y);
    const test::Rgb delivered = stage.At(x, y);
    EXPECT_TRUE(delivered.r > 200 && delivered.g > 150 && delivered.b < 110) << delivered.r << " " << delivered.g << " " << delivered.b;
    CentreOf(Rect(segments[1].Get()), x, y);
    const test::Rgb riding = stage.At(x, y);
    EXPECT_TRUE(riding.g > 150 && riding.r < 150 && riding.b < 120) << riding.r << " " << riding.g << " " << riding.b;
    CentreOf(Rect(segments[2].Get()), x, y);
    const test::Rgb pending = stage.At(x, y);
    EXPECT_TRUE(pending.r > 140 && std::abs(pending.r - pending.b) < 40 && std::abs(pending.g - pending.b) < 40)
        << pending.r << " " << pending.g << " " << pending.b;

    // Each circle holds its white outlined number: white and night pixels in its middle third.
    for (rt::Text* label : {form->NowLevelText(), form->NextLevelText()}) {
        SCOPED_TRACE(label->text());
        int cx = 0, cy = 0;
        CentreOf(Rect(label), cx, cy);
        const int half = static_cast<int>(Rect(label)->size().x * label->canvas()->scaleFactor() / 6);
        int white = 0, dark = 0;
        for (int py = cy - half; py <= cy + half; ++py) {
            for (int px = cx - half; px <= cx + half; ++px) {
                const test::Rgb c = stage.At(px, py);
                white += c.r > 230 && c.g > 230 && c.b > 230;
                dark += c.r < 60 && c.g < 70 && c.b < 90;
            }
        }
        const int area = (2 * half + 1) * (2 * half + 1);
        EXPECT_GT(white, area / 20);
        EXPECT_GT(dark, area / 50);
    }

    // The coin counter's corner (about 300 x 110 reference units inside the 40-unit margin) is free, the
    // scene shows under the bar and the box in the middle of the 3D image is not covered.
    const float scale = static_cast<float>(size.width) / 1080;
    for (const auto& [rx, ry] : {std::pair{760, 60}, std::pair{1000, 60}, std::pair{1000, 140}, std::pair{760, 140}}) {
        const test::Rgb c = stage.At(static_cast<int>(rx * scale), static_cast<int>(ry * scale));
        EXPECT_TRUE(IsBackground(c)) << rx << "," << ry;
    }
    CentreOf(Rect(segments[1].Get()), x, y);
    EXPECT_TRUE(IsBackground(stage.At(x, y + static_cast<int>(120 * scale))));
    const test::Rgb middle = stage.At(size.width * 3 / 10, size.height / 2);  // beside the route's path
    EXPECT_TRUE(middle.g > 200 && middle.r < 40 && middle.b < 40);
}

INSTANTIATE_TEST_SUITE_P(PhoneSizes, GameInterfaceFormGlTest,
                         testing::Values(ScreenSize{540, 960}, ScreenSize{1080, 1920}, ScreenSize{540, 1170}),
                         [](const testing::TestParamInfo<ScreenSize>& info) {
                             return fmt::format("{0}x{1}", info.param.width, info.param.height);
                         });

}  // namespace
