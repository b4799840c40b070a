/*
 * Checks the shared helpers for screen shape, camera viewports, texture clears, notch detection,
 * time, randomness, hashing, place suffixes and shuffling. Most tests run a table of inputs
 * through one helper and compare the results. Several helpers read shared state, such as the
 * screen size, the installed pipeline, the fixed UTC start and the random seed, so a test sets
 * that state just before the call it checks.
 */
#include "core/common_utility.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdint>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include "core/core_world.h"
#include "core/extension_utility.h"
#include "platform/engine/screen.h"
#include "platform/rendering/camera.h"
#include "platform/rendering/render_backend.h"
#include "platform/rendering/render_pipeline.h"
#include "platform/rendering/render_texture.h"
#include "support/recording_render_backend.h"

namespace {

using Game::CommonUtility;

class CommonUtilityTest : public test::CoreWorld {};

// Here wide means wider than 9:16, and scale is the share of the screen width that a 9:16 column
// takes, or 1 when the screen is not wide.
struct ScreenCase {
    int width, height;
    bool wide;
    float scale;
};

TEST_F(CommonUtilityTest, WideScreensGetACentredPortraitColumn) {
    // Landscape works like the second row: 1080 * 0.5625 / 1920 = 607.5 / 1920 = 0.31640625.
    const ScreenCase cases[] = {
        {1080, 1920, false, 1.0f},        // exactly 9:16 is not wide
        {1080, 1800, true, 0.9375f},      // 1800 * 0.5625 / 1080
        {540, 960, false, 1.0f},          // the headless default
        {1080, 2400, false, 1.0f},        // taller than 9:16
        {1920, 1080, true, 0.31640625f},  // landscape
    };
    for (const ScreenCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        rt::Screen::SetSize(c.width, c.height);
        EXPECT_EQ(CommonUtility::IsWidthScreen(), c.wide);
        EXPECT_FLOAT_EQ(CommonUtility::WidthScreenWidthScale(), c.scale);
    }
}

// A camera set up for something else keeps its viewport on a screen that is not wide.
TEST_F(CommonUtilityTest, CameraViewportsAdaptToWideScreensAndRestoreToFull) {
    auto* camera = Spawn("Camera")->AddComponent<rt::Camera>();
    const rt::Rect custom{0.1f, 0.2f, 0.3f, 0.4f};
    const ScreenCase cases[] = {
        {1080, 1920, false, 1.0f},
        {1080, 1800, true, 0.9375f},
        {1920, 1080, true, 0.31640625f},
    };
    for (const ScreenCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        rt::Screen::SetSize(c.width, c.height);
        // Set again in each round, because the restore at the end of the previous one left the
        // viewport full.
        camera->SetRect(custom);
        CommonUtility::CameraRectAdapte(camera);
        // The space beside the column is split evenly: for 1920x1080, (1 - 0.31640625) * 0.5
        // leaves about 0.3418 on each side. On a screen that is not wide the expected rectangle is
        // the one set above.
        const rt::Rect expected = c.wide ? rt::Rect{(1 - c.scale) * 0.5f, 0, c.scale, 1} : custom;
        EXPECT_FLOAT_EQ(camera->rect().x, expected.x);
        EXPECT_FLOAT_EQ(camera->rect().y, expected.y);
        EXPECT_FLOAT_EQ(camera->rect().width, expected.width);
        EXPECT_FLOAT_EQ(camera->rect().height, expected.height);
        CommonUtility::RestoreCameraRect(camera);
        // Restoring always means the full viewport, not the one the camera had before adapting, so
        // the custom rectangle is gone even where adapting did nothing.
        EXPECT_EQ(camera->rect(), (rt::Rect{0, 0, 1, 1}));
    }
    rt::Screen::SetSize(1080, 1800);
    CommonUtility::CameraRectAdapte(camera);
    EXPECT_FLOAT_EQ(camera->rect().x, 0.03125f);
    EXPECT_FLOAT_EQ(camera->rect().width, 0.9375f);
    // Both helpers must accept a null camera.
    CommonUtility::CameraRectAdapte(nullptr);
    CommonUtility::RestoreCameraRect(nullptr);
}

// Each clear reaches the installed backend at once as one clear of that texture, creating a texture
// that was not created yet so the cleared content has somewhere to live.
TEST_F(CommonUtilityTest, RenderTextureClearsRunOnThePipelineBackendRightAway) {
    auto recording = std::make_unique<test::RecordingRenderBackend>();
    // Taken before the move below, since the unique_ptr is empty afterwards and the pipeline owns
    // the backend.
    test::RecordingRenderBackend* backend = recording.get();
    rt::RenderPipeline::Install(*engine, std::move(recording));
    struct Case {
        const char* name;
        // A plain function pointer is enough, because the lambdas in the table capture nothing.
        void (*clear)(rt::RenderTexture*);
        rt::Color expected;
    };
    const Case cases[] = {
        {"Clear", [](rt::RenderTexture* t) { CommonUtility::Clear(t); }, {0, 0, 0, 0}},
        {"SetColor",
         [](rt::RenderTexture* t) {
             Game::ExtensionUtility::SetColor(t, {0.25f, 0.5f, 0.75f, 0.5f});
         },
         {0.25f, 0.5f, 0.75f, 0.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Drops what the previous case recorded, so the count of one below belongs to this clear
        // alone.
        backend->executed.clear();
        rt::RenderTexture texture(64, 64, 24);
        c.clear(&texture);
        EXPECT_TRUE(texture.IsCreated());
        EXPECT_NE(texture.backendHandle, 0u);
        // Asserts, because front() on an empty list is undefined behaviour.
        ASSERT_EQ(backend->executed.size(), 1u);
        ASSERT_EQ(backend->executed.front().commands.size(), 1u);
        const rt::CommandBuffer::Command& command = backend->executed.front().commands.front();
        EXPECT_EQ(command.kind, rt::CommandBuffer::Kind::Clear);
        EXPECT_EQ(command.destination.texture, &texture);
        EXPECT_EQ(command.destination.cameraTarget, -1);
        EXPECT_EQ(command.color, c.expected);
    }
}

TEST_F(CommonUtilityTest, RenderTextureClearsWithoutATextureOrAPipelineDoNothing) {
    // No pipeline is installed until further down, so the first half runs without a backend.
    rt::RenderTexture texture(64, 64, 0);
    CommonUtility::Clear(&texture);
    Game::ExtensionUtility::SetColor(&texture, {1, 0, 0, 1});
    EXPECT_FALSE(texture.IsCreated()) << "no pipeline: the texture is not touched";

    auto recording = std::make_unique<test::RecordingRenderBackend>();
    test::RecordingRenderBackend* backend = recording.get();
    rt::RenderPipeline::Install(*engine, std::move(recording));
    CommonUtility::Clear(nullptr);
    Game::ExtensionUtility::SetColor(nullptr, {1, 0, 0, 1});
    EXPECT_TRUE(backend->executed.empty());
    // A null texture must not make the backend create anything either.
    EXPECT_EQ(backend->made, 0u);
}

TEST_F(CommonUtilityTest, NotchMeansASafeAreaShortOfTheScreenInEitherDirection) {
    struct Case {
        rt::Rect safeArea;
        bool notch;
    };
    // Near 1920 neighbouring floats are about 0.00012 apart, so 1920.0001f is the next float above
    // 1920 and must count as equal. In the fourth row the area still reaches the top edge (80 +
    // 1840 = 1920), so it is the height that reveals the notch, not the edge. In the last row 1080
    // - 992 leaves 88 pixels, 44 on each side.
    const Case cases[] = {
        {{0, 0, 1080, 1920}, false},        // the whole screen
        {{0, 0, 1080, 1920.0001f}, false},  // rounding, not a notch
        {{0, 0, 1080, 1840}, true},         // short at the top
        {{0, 80, 1080, 1840}, true},        // short at the bottom
        {{44, 0, 992, 1920}, true},         // short at the sides
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.safeArea.height);
        rt::Screen::SetSize(1080, 1920);
        rt::Screen::SetSafeArea(c.safeArea);
        EXPECT_EQ(CommonUtility::ScreenHaveNotch(), c.notch);
    }
}

TEST_F(CommonUtilityTest, FixedUtcStartAdvancesWithTheSimulatedClockInWholeSeconds) {
    CommonUtility::SetUtcStart(1'700'000'000.0);
    // A double holds whole seconds of this size exactly, so an exact comparison is fine.
    EXPECT_EQ(CommonUtility::UtcNow(), 1'700'000'000.0);
    StepSeconds(0.5);
    EXPECT_EQ(CommonUtility::UtcNow(), 1'700'000'000.0)
        << "half a second after a whole second is that second";
    // 0.5 + 0.75 = 1.25 seconds since the start, rounded down to 1. The fraction from the first
    // step is carried on, not lost.
    StepSeconds(0.75);
    EXPECT_EQ(CommonUtility::UtcNow(), 1'700'000'001.0);
}

TEST_F(CommonUtilityTest, UtcNowReadsTheSystemClockWithoutAFixedStart) {
    using namespace std::chrono;
    // The clock is read before and after the call, cut to whole seconds as UtcNow is, so the
    // result must lie between the two even if a second passes in the middle.
    const auto before = duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
    const double now = CommonUtility::UtcNow();
    const auto after = duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
    EXPECT_GE(now, static_cast<double>(before));
    EXPECT_LE(now, static_cast<double>(after));
    EXPECT_EQ(now, std::floor(now));

    // Passing nullopt must drop the fixed start. If the 5 stayed in force, the result would be
    // decades below the first reading.
    CommonUtility::SetUtcStart(5.0);
    CommonUtility::SetUtcStart(std::nullopt);
    EXPECT_GE(CommonUtility::UtcNow(), static_cast<double>(before));
}

TEST_F(CommonUtilityTest, RandomBooleanIsAFairCoinFromTheSeededGenerator) {
    rt::Random::InitState(7);
    std::vector<bool> first;
    for (int i = 0; i < 2000; ++i) first.push_back(CommonUtility::RandomBoolean());
    const auto heads = std::count(first.begin(), first.end(), true);
    // A fair coin gives 1000 heads in 2000 throws with a standard deviation of about 22, so the
    // limits lie more than four deviations away. The fixed seed makes the outcome the same on each
    // run.
    EXPECT_GT(heads, 900);
    EXPECT_LT(heads, 1100);

    // The same seed must give the same sequence, which shows that the coin draws from the seeded
    // generator and nothing else.
    rt::Random::InitState(7);
    std::vector<bool> again;
    for (int i = 0; i < 2000; ++i) again.push_back(CommonUtility::RandomBoolean());
    EXPECT_EQ(first, again);
}

TEST_F(CommonUtilityTest, CombineHashCodesMultipliesBy33ThenXorsIn32Bits) {
    struct Case {
        int h1, h2, expected;
    };
    // The result is (h1 * 33) ^ h2. For 1 and 1 that is 33 ^ 1 = 32. INT_MAX * 33 wraps modulo
    // 2^32 to 2^31 - 33 = 2147483615, and INT_MIN * 33 wraps back to INT_MIN, so that row shows
    // the XOR alone.
    const Case cases[] = {
        {0, 0, 0},
        {1, 0, 33},
        {1, 1, 32},
        {5, 7, 162},   // 165 ^ 7
        {-1, 0, -33},  // wraps like a 32-bit int
        {INT_MAX, 0, 2147483615},
        {INT_MIN, 5, INT_MIN ^ 5},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CommonUtility::CombineHashCodes(c.h1, c.h2), c.expected) << c.h1 << ", " << c.h2;
    }
}

TEST_F(CommonUtilityTest, PlaceSuffixes) {
    struct Case {
        int place;
        const char* suffix;
    };
    // The number itself decides, not its last digit: 1, 2 and 3 have suffixes of their own, while
    // 21 and 22 get "th" just like 0 and -1.
    const Case cases[] = {{1, "st"},  {2, "nd"},  {3, "rd"},  {4, "th"}, {0, "th"},
                          {11, "th"}, {21, "th"}, {22, "th"}, {-1, "th"}};
    for (const Case& c : cases) EXPECT_EQ(CommonUtility::GetPlaceSuffix(c.place), c.suffix) << c.place;
}

TEST_F(CommonUtilityTest, ShuffleArrayPermutesFromTheStartIndexOnAndMayLeaveElementsInPlace) {
    bool someStayed = false;
    std::vector<int> seenAtStart;
    // Many seeds, because one shuffle says little about where elements may land; being fixed, they
    // give the same result on each run.
    for (std::uint32_t seed = 1; seed <= 200; ++seed) {
        rt::Random::InitState(seed);
        std::vector<int> values{0, 1, 2, 3, 4, 5};
        CommonUtility::ShuffleArray(values, 2);
        EXPECT_EQ(values[0], 0);
        EXPECT_EQ(values[1], 1);
        // Sorting the tail shows that it is still a permutation, with no element lost, doubled or
        // swapped in from before the start index.
        std::vector<int> tail(values.begin() + 2, values.end());
        std::sort(tail.begin(), tail.end());
        EXPECT_EQ(tail, (std::vector<int>{2, 3, 4, 5}));
        if (values[2] == 2) someStayed = true;
        seenAtStart.push_back(values[2]);
    }
    EXPECT_TRUE(someStayed) << "j may equal i";
    // Each of the four movable values has to reach index 2 for some seed. At roughly one chance in
    // four, missing it 200 times in a row would point to a biased shuffle.
    for (int v : {2, 3, 4, 5}) EXPECT_NE(std::count(seenAtStart.begin(), seenAtStart.end(), v), 0) << v;
}

TEST_F(CommonUtilityTest, ShuffleArrayLeavesShortListsAndLateStartsAlone) {
    std::vector<int> one{9};
    CommonUtility::ShuffleArray(one, 0);
    EXPECT_EQ(one, (std::vector<int>{9}));

    std::vector<int> empty;
    CommonUtility::ShuffleArray(empty, 0);
    EXPECT_TRUE(empty.empty());

    // A start equal to the size leaves nothing to shuffle, and the start of 7 below lies well past
    // a two-element array. Neither may touch memory beyond the end.
    std::vector<int> values{1, 2, 3};
    CommonUtility::ShuffleArray(values, 3);
    EXPECT_EQ(values, (std::vector<int>{1, 2, 3}));
    int array[] = {4, 5};
    CommonUtility::ShuffleArray(array, 7);
    EXPECT_EQ(array[0], 4);
}

}  // namespace
