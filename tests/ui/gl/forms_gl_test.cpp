#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/rendering.h"
#include "platform/rendering/gl/gl_render_backend.h"
#include "platform/rendering/gl/offscreen_gl_context.h"
#include "platform/rendering/gl/png_writer.h"
#include "platform/ui_toolkit.h"
#include "ui/forms/black_form.h"
#include "ui/ui_utility.h"
#include "ui/ui_world.h"

namespace {

constexpr int kWidth = 135;
constexpr int kHeight = 240;

struct Rgb {
    int r, g, b;
};

// Forms drawn off screen through the pipeline and the GL backend: a main camera over a blue clear
// colour with a green box filling the middle, the UI camera stacked on it. Set BUSGAME_GL_TEST_DUMP to
// a folder to keep each checked image.
class FormsGlTest : public test::UiWorld {
protected:
    void SetUp() override {
        UiWorld::SetUp();
        std::string whyNot;
        context = rt::OffscreenGlContext::TryCreate(kWidth, kHeight, &whyNot);
        if (context == nullptr) GTEST_SKIP() << "no off-screen GL context: " << whyNot;
        rt::Screen::SetSize(kWidth, kHeight);
        auto backend = std::make_unique<rt::GlRenderBackend>();
        backend->SetScreenFramebuffer(context->framebuffer(), kWidth, kHeight);
        pipeline = &rt::RenderPipeline::Install(*engine, std::move(backend));
        pipeline->SetScreenSize(kWidth, kHeight);

        rt::GameObject* main = Spawn("MainCamera");
        main->transform()->SetPosition({0, 0, -10});
        auto* mainCamera = main->AddComponent<rt::Camera>();
        mainCamera->SetClearFlags(rt::CameraClearFlags::SolidColor);
        mainCamera->SetBackgroundColor({0, 0, 1, 1});
        auto* box = Spawn("Box")->AddComponent<rt::MeshRenderer>();
        box->SetMesh(rt::MeshPrimitives::Box({4, 4, 1}));
        auto paint = std::make_shared<rt::Material>("Green", rt::ShadingModel::Unlit);
        paint->SetColor("_BaseColor", {0, 1, 0, 1});
        box->SetSharedMaterial(paint);
        rt::Camera* uiCamera = Game::UICamera::Current()->Camera();
        uiCamera->data().renderType = rt::CameraRenderType::Overlay;
        uiCamera->SetCullingMask(0);
        uiCamera->transform()->SetPosition({0, 1000, 0});
        mainCamera->data().cameraStack.push_back(uiCamera);
        Game::SystemBase::Create<Game::UISystem>();
    }
    void TearDown() override {
        if (context != nullptr) rt::RenderPipeline::Uninstall();
        UiWorld::TearDown();
        context.reset();
    }

    void RenderAndRead(const std::string& name) {
        Step();
        int width = 0, height = 0;
        ASSERT_TRUE(pipeline->backend().ReadScreenPixels(pixels, width, height));
        if (const char* folder = std::getenv("BUSGAME_GL_TEST_DUMP"))
            rt::WritePng(std::string(folder) + "/forms_" + name + ".png", pixels, width, height);
    }
    Rgb At(int x, int y) const {
        std::size_t i = (static_cast<std::size_t>(y) * kWidth + static_cast<std::size_t>(x)) * 4;
        return {pixels[i], pixels[i + 1], pixels[i + 2]};
    }

    std::unique_ptr<rt::OffscreenGlContext> context;
    rt::RenderPipeline* pipeline = nullptr;
    std::vector<std::uint8_t> pixels;
};

TEST_F(FormsGlTest, TheBlackMaskCoversTheWholeScreen) {
    CopyGameAsset("Assets/Game/UI/Form/BlackForm.prefab");
    rt::Task<Game::BlackForm*> opening = Game::UIUtility::OpenFormAsync<Game::BlackForm>(Game::BlackForm::UniqueId());
    ASSERT_TRUE(StepUntil([&] { return opening.IsCompleted(); }));
    const int points[][2] = {{0, 0}, {kWidth - 1, 0}, {0, kHeight - 1}, {kWidth - 1, kHeight - 1}, {kWidth / 2, kHeight / 2}};

    RenderAndRead("mask_hidden");  // opened clear: the scene shows
    EXPECT_GT(At(kWidth / 2, kHeight / 2).g, 200);
    EXPECT_GT(At(0, 0).b, 200);

    Game::UIUtility::ShowBlackMask(0);
    RenderAndRead("mask_shown");
    for (const auto& p : points) {
        Rgb c = At(p[0], p[1]);
        EXPECT_LT(c.r + c.g + c.b, 6) << p[0] << "," << p[1];
    }
}

TEST_F(FormsGlTest, GrayMaterialDrawsTheTexelsLuma) {
    CopyGameAsset("Assets/Game/Shader/UIGray.mat");
    rt::Task<void> loading = Game::UIUtility::LoadGrayMaterialAsync();
    ASSERT_TRUE(StepUntil([&] { return loading.IsCompleted(); }));
    rt::GameObject* object = Spawn("Canvas");
    object->AddComponent<rt::RectTransform>();
    object->AddComponent<rt::CanvasScaler>();
    auto* canvas = object->AddComponent<rt::Canvas>();
    canvas->SetWorldCamera(Game::UICamera::Current()->Camera());
    rt::GameObject* iconObject = rt::GameObject::Create("Icon", object->transform());
    auto* rect = iconObject->AddComponent<rt::RectTransform>();
    rect->SetSizeDelta({1080, 1920});
    auto* icon = iconObject->AddComponent<rt::Image>();
    auto sprite = std::make_shared<rt::Sprite>();
    sprite->texture = std::make_shared<rt::Texture2D>(2, 2, "red");
    for (std::size_t i = 0; i < 4; ++i) {
        auto& px = sprite->texture->mutablePixels();
        px[i * 4] = 255, px[i * 4 + 1] = 0, px[i * 4 + 2] = 0, px[i * 4 + 3] = 255;
    }
    sprite->texture->MarkChanged();
    sprite->rect = {0, 0, 2, 2};
    icon->SetSprite(sprite);

    RenderAndRead("red");
    EXPECT_GT(At(kWidth / 2, kHeight / 2).r, 230);
    EXPECT_LT(At(kWidth / 2, kHeight / 2).g, 25);
    Game::UIUtility::SetGray(icon, true);
    RenderAndRead("gray");
    const Rgb gray = At(kWidth / 2, kHeight / 2);
    EXPECT_NEAR(gray.r, 76, 12);  // 0.299 of full red
    EXPECT_EQ(gray.r, gray.g);
    EXPECT_EQ(gray.g, gray.b);
    Game::UIUtility::SetGray(icon, false);
    RenderAndRead("red_again");
    EXPECT_GT(At(kWidth / 2, kHeight / 2).r, 230);
}

}  // namespace
