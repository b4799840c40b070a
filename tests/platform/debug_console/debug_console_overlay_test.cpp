// The debug console's overlay in a real SDL window (under Xvfb or a desktop); skipped without one.

#include "platform/debug_console/debug_console_overlay.h"

#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/input/pointer_input.h"
#include "platform/window/game_window.h"
#include "support/test_world.h"

namespace {

constexpr int kWidth = 540;
constexpr int kHeight = 960;

class DebugConsoleOverlayTest : public test::TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        std::string whyNot;
        rt::WindowSettings settings;
        settings.width = kWidth;
        settings.height = kHeight;
        settings.vsync = false;
        window = rt::GameWindow::TryOpen(settings, &whyNot);
        if (window == nullptr) GTEST_SKIP() << "no window with an OpenGL context: " << whyNot;
        window->Attach(*engine);
        overlay = std::make_unique<rt::DebugConsoleOverlay>(*engine);
        // The real pointer away from the panel, so only the events below say where the mouse is.
        SDL_WarpMouseInWindow(SDL_GL_GetCurrentWindow(), kWidth - 4, kHeight - 4);
    }
    void TearDown() override {
        overlay.reset();
        if (window != nullptr) window->Detach();
        window.reset();
        TestWorld::TearDown();
    }

    // Through SDL's queue, so the overlay's event filter sees it (0: it took the event).
    static void Push(SDL_Event event) { ASSERT_GE(SDL_PushEvent(&event), 0) << SDL_GetError(); }
    static void PushBackquote() {
        for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
            SDL_Event event{};
            event.type = type;
            event.key.keysym.scancode = SDL_SCANCODE_GRAVE;
            event.key.keysym.sym = SDLK_BACKQUOTE;
            Push(event);
        }
    }
    static void PushLeftButton(Uint32 type, int x, int y) {
        SDL_Event event{};
        event.type = type;
        event.button.button = SDL_BUTTON_LEFT;
        event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.button.clicks = 1;
        event.button.x = x;
        event.button.y = y;
        Push(event);
    }

    // One frame over a black image; returns the brightest channel of each window row band
    // [top, bottom) as drawn.
    void FrameOverBlack() {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, window->drawableWidth(), window->drawableHeight());
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        Step();
    }
    // Brightest channel over the rows from `top` to `bottom` (window pixels from the top).
    int Brightest(int top, int bottom) const {
        const int width = window->drawableWidth();
        const int height = window->drawableHeight();
        std::vector<unsigned char> pixels(static_cast<std::size_t>(width) * height * 4);
        glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        int brightest = 0;
        for (int row = top; row < bottom; ++row) {
            const int glRow = height - 1 - row;
            for (int x = 0; x < width; ++x) {
                const unsigned char* p = &pixels[(static_cast<std::size_t>(glRow) * width + x) * 4];
                brightest = std::max({brightest, +p[0], +p[1], +p[2]});
            }
        }
        return brightest;
    }

    std::unique_ptr<rt::GameWindow> window;
    std::unique_ptr<rt::DebugConsoleOverlay> overlay;
};

TEST_F(DebugConsoleOverlayTest, TheBackquoteShowsThePanelOverTheTopHalfAndHidesIt) {
    FrameOverBlack();
    EXPECT_EQ(Brightest(0, kHeight), 0) << "hidden, the overlay draws nothing";

    PushBackquote();
    FrameOverBlack();  // the input phase pumps the key, the render phase draws
    FrameOverBlack();
    EXPECT_TRUE(overlay->shown());
    EXPECT_GT(Brightest(0, kHeight / 2), 40) << "the panel's title bar and buttons show";
    EXPECT_EQ(Brightest(kHeight * 3 / 4, kHeight), 0) << "the lower part of the game stays uncovered";

    PushBackquote();
    FrameOverBlack();
    EXPECT_FALSE(overlay->shown());
    EXPECT_EQ(Brightest(0, kHeight), 0);
}

TEST_F(DebugConsoleOverlayTest, WhileShownItTakesThePressesOverThePanelAndTheGameGetsTheRest) {
    const struct {
        bool shown;
        int y;  // window pixels from the top; the panel covers the top half
        bool gameSeesIt;
    } cases[] = {
        {true, 100, false},
        {true, kHeight - 60, true},
        {false, 100, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "shown " << c.shown << ", y " << c.y);
        overlay->SetShown(c.shown);
        FrameOverBlack();
        FrameOverBlack();
        PushLeftButton(SDL_MOUSEBUTTONDOWN, 100, c.y);
        window->PumpEvents(*engine);
        EXPECT_EQ(rt::PointerInput::Get().IsDown(0), c.gameSeesIt);
        // The release goes where the press went, even once the panel has been hidden.
        overlay->SetShown(false);
        PushLeftButton(SDL_MOUSEBUTTONUP, 100, c.y);
        window->PumpEvents(*engine);
        EXPECT_FALSE(rt::PointerInput::Get().IsDown(0));
    }
}

}  // namespace
