/*
 * Runs the UI camera's render feature by hand against a backend that records command buffers, so
 * the queued pass and its copy can be checked without drawing. A test sets the main camera's
 * render size, then RenderUICamera lets the feature queue its pass and executes whatever is
 * queued. The result turns on the main camera's target texture: with one, a single blit is
 * recorded; without one, nothing is.
 */
#include "quality/ui_camera_render_feature.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "camera/game_main_camera.h"
#include "camera/ui_camera.h"
#include "platform/rendering/render_backend.h"
#include "platform/rendering/render_pipeline.h"
#include "support/recording_render_backend.h"
#include "support/test_world.h"

namespace {

class UICameraRenderFeatureTest : public test::TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        auto recording = std::make_unique<test::RecordingRenderBackend>();
        // The unique_ptr is moved into the pipeline on the next line, so this raw pointer is how
        // the tests reach the recordings. It must not be used after Uninstall.
        backend = recording.get();
        rt::RenderPipeline::Install(*engine, std::move(recording));

        rt::GameObject* ui = Spawn("UICamera");
        uiLens = ui->AddComponent<rt::Camera>();
        ui->AddComponent<Game::UICamera>();
        rt::GameObject* mainObject = Spawn("MainCamera");
        mainObject->AddComponent<rt::Camera>();
        main = mainObject->AddComponent<Game::GameMainCamera>();

        // Create comes before any call to AddRenderPasses; the tests expect the pass to exist from
        // here on, and the same pass object to be queued.
        feature.Create();
    }
    void TearDown() override {
        rt::RenderPipeline::Uninstall();
        TestWorld::TearDown();
    }

    // What the pipeline does for one camera drawn with the feature's renderer, then the pass run.
    void RenderUICamera() {
        renderer.BeginCamera(uiTarget);
        rt::RenderingData data{uiLens, uiTarget};
        feature.AddRenderPasses(renderer, data);
        rt::RenderContext context(*backend);
        // The passes run in queue order straight from this loop, so renderPassEvent has no effect
        // on when they execute here; its value is checked separately.
        for (rt::ScriptableRenderPass* pass : renderer.queued()) pass->Execute(context, data);
    }

    test::RecordingRenderBackend* backend = nullptr;
    rt::Camera* uiLens = nullptr;
    Game::GameMainCamera* main = nullptr;
    Game::UICameraRenderFeature feature;
    rt::ScriptableRenderer renderer;
    // The tests compare the pass's source and the blit's destination with this exact identifier,
    // which shows that the target comes from the camera being drawn.
    const rt::RenderTargetIdentifier uiTarget{nullptr, 7};
};

TEST_F(UICameraRenderFeatureTest, ThePassIsQueuedBeforeOpaquesAimedAtTheCamerasTarget) {
    ASSERT_NE(feature.CustomPass(), nullptr);
    EXPECT_EQ(feature.CustomPass()->renderPassEvent, rt::RenderPassEvent::BeforeRenderingOpaques);
    RenderUICamera();
    ASSERT_EQ(renderer.queued().size(), 1u);
    EXPECT_EQ(renderer.queued()[0], feature.CustomPass());
    EXPECT_EQ(feature.CustomPass()->SourceRenderTargetIdentifier(), uiTarget);
}

TEST_F(UICameraRenderFeatureTest, DirectRenderingCopiesNothing) {
    main->ApplyRenderSize({1080, 1920});
    RenderUICamera();
    EXPECT_TRUE(backend->executed.empty());

    main->SetEnabled(false);  // no main camera at all
    // The recordings are not cleared between the two runs, so the last check covers both of them:
    // the pass submits not even an empty command buffer.
    RenderUICamera();
    EXPECT_TRUE(backend->executed.empty());
}

TEST_F(UICameraRenderFeatureTest, ReducedSizeBlitsTheMainCamerasTextureIntoTheTarget) {
    main->ApplyRenderSize({720, 1280});
    RenderUICamera();
    ASSERT_EQ(backend->executed.size(), 1u);
    EXPECT_EQ(backend->executed[0].name, "MainGameCameraBlit");
    ASSERT_EQ(backend->executed[0].commands.size(), 1u);
    const rt::CommandBuffer::Command& blit = backend->executed[0].commands[0];
    EXPECT_EQ(blit.kind, rt::CommandBuffer::Kind::Blit);
    // The source is compared with the camera's current texture object, so a copy from another
    // texture of the same size would fail.
    EXPECT_EQ(blit.source, main->TargetRenderTexture());
    EXPECT_EQ(blit.destination, uiTarget);
}

}  // namespace
