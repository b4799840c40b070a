#include <gtest/gtest.h>

#include <algorithm>

#include <cstdlib>
#include <glm/gtc/matrix_transform.hpp>
#include <memory>
#include <string>
#include <vector>

#include "platform/rendering/frame_description.h"
#include "platform/rendering/gl/gl_render_backend.h"
#include "platform/rendering/gl/offscreen_gl_context.h"
#include "platform/rendering/gl/png_writer.h"
#include "platform/rendering/material.h"
#include "platform/rendering/mesh_primitives.h"
#include "platform/rendering/render_texture.h"
#include "platform/rendering/view_culling.h"

namespace {

using rt::Color;
using rt::Vector3;

constexpr int kWidth = 180;
constexpr int kHeight = 320;

struct Rgb {
    int r, g, b;
    int Brightness() const { return r + g + b; }
};

// Renders hand-built frames with the GL backend into an off-screen screen, and reads pixels back.
// Set BUSGAME_GL_TEST_DUMP to a folder to get each checked image as a PNG there.
class GlBackendTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string whyNot;
        context = rt::OffscreenGlContext::TryCreate(kWidth, kHeight, &whyNot);
        if (context == nullptr) GTEST_SKIP() << "no off-screen GL context: " << whyNot;
        backend = std::make_unique<rt::GlRenderBackend>();
        backend->SetScreenFramebuffer(context->framebuffer(), kWidth, kHeight);
        ground = rt::MeshPrimitives::Plane({40, 40});
        box = rt::MeshPrimitives::Box({1, 2, 1});
        frame.screenWidth = kWidth;
        frame.screenHeight = kHeight;
        frame.environment.fog = false;
        frame.mainLight.present = true;
        frame.mainLight.direction = glm::normalize(Vector3(1, -1, 0));
        frame.mainLight.shadows = rt::LightShadows::Soft;
    }
    void TearDown() override {
        backend.reset();
        context.reset();
    }

    static std::shared_ptr<rt::Material> MakeMaterial(Color base, Color emission = {0, 0, 0, 1}) {
        auto material = std::make_shared<rt::Material>("test");
        material->SetColor("_BaseColor", base);
        material->SetColor("_EmissionColor", emission);
        return material;
    }
    void AddDraw(const std::shared_ptr<rt::Mesh>& mesh, const std::shared_ptr<rt::Material>& material,
                 const Vector3& position) {
        materials.push_back(material);
        rt::DrawItem item;
        item.mesh = mesh.get();
        item.material = material.get();
        item.model = glm::translate(rt::Matrix4(1.0f), position);
        frame.draws.push_back(item);
    }
    // A camera at `eye` looking at `target`, in the game's left-handed frame, for the given aspect.
    static rt::CameraView LookAt(const Vector3& eye, const Vector3& target, float aspect) {
        rt::CameraView view;
        view.view = glm::lookAtLH(eye, target, Vector3(0, 1, 0));
        view.projection = glm::perspectiveLH_NO(glm::radians(50.0f), aspect, 0.3f, 300.0f);
        view.position = eye;
        view.viewport = {0, 0, 1, 1};
        return view;
    }
    void AddScreenStack(const rt::CameraView& view) {
        rt::CameraStackDescription stack;
        stack.base = view;
        frame.stacks.push_back(stack);
    }
    // Where a world point lands on the screen, in pixels from the top left.
    static void Project(const rt::CameraView& view, const Vector3& world, int& x, int& y) {
        rt::Vector4 clip = view.projection * view.view * rt::Vector4(world, 1.0f);
        x = static_cast<int>((clip.x / clip.w * 0.5f + 0.5f) * kWidth);
        y = static_cast<int>((0.5f - clip.y / clip.w * 0.5f) * kHeight);
    }

    // As the pipeline hands a frame over: each draw with its world bounds, each view culled.
    void Render() {
        for (rt::DrawItem& item : frame.draws) {
            const rt::Bounds& local = item.mesh->bounds();
            item.bounds = rt::TransformBounds(item.model, local.center, local.extents);
        }
        rt::CullViews(frame);
        backend->Render(frame);
    }
    void RenderAndRead(const std::string& name) {
        Render();
        int width = 0, height = 0;
        ASSERT_TRUE(backend->ReadScreenPixels(pixels, width, height));
        ASSERT_EQ(width, kWidth);
        ASSERT_EQ(height, kHeight);
        Dump(name, pixels, width, height);
    }
    static void Dump(const std::string& name, const std::vector<std::uint8_t>& rgba, int width, int height) {
        if (const char* folder = std::getenv("BUSGAME_GL_TEST_DUMP")) {
            rt::WritePng(std::string(folder) + "/" + name + ".png", rgba, width, height);
        }
    }
    static Rgb At(const std::vector<std::uint8_t>& rgba, int width, int x, int y) {
        std::size_t i =
            (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
        return {rgba[i], rgba[i + 1], rgba[i + 2]};
    }
    Rgb Screen(int x, int y) const { return At(pixels, kWidth, x, y); }

    std::unique_ptr<rt::OffscreenGlContext> context;
    std::unique_ptr<rt::GlRenderBackend> backend;
    std::shared_ptr<rt::Mesh> ground;
    std::shared_ptr<rt::Mesh> box;
    std::vector<std::shared_ptr<rt::Material>> materials;
    rt::FrameDescription frame;
    std::vector<std::uint8_t> pixels;
};

// A red glowing box over a lit grey ground under a blue sky, through each colour path: the colours
// come out as authored (red stays red, the sky stays blue, the lit ground is neither black nor blown
// out), whether or not the frame goes through a float target and tone mapping or a scaled one.
TEST_F(GlBackendTest, EmissiveBoxGroundAndSkyKeepTheirColoursOnEveryColourPath) {
    struct Case {
        const char* name;
        bool hdr;
        float renderScale;
    } cases[] = {{"ldr", false, 1.0f},
                 {"hdr", true, 1.0f},
                 {"hdr_half_scale", true, 0.5f},
                 {"ldr_scaled", false, 0.7f}};
    AddDraw(ground, MakeMaterial({0.7f, 0.7f, 0.7f, 1}), {0, 0, 0});
    AddDraw(box, MakeMaterial({0, 0, 0, 1}, {1, 0, 0, 1}), {0, 1, 0});
    rt::CameraView view = LookAt({0, 3, -8}, {0, 1, 0}, float(kWidth) / kHeight);
    AddScreenStack(view);
    int boxX, boxY, groundX, groundY;
    Project(view, {0, 1, -0.5f}, boxX, boxY);
    Project(view, {-1.5f, 0, -3}, groundX, groundY);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        frame.settings.supportsHDR = c.hdr;
        frame.settings.renderScale = c.renderScale;
        RenderAndRead(std::string("colours_") + c.name);
        Rgb red = Screen(boxX, boxY);
        EXPECT_GT(red.r, 200);
        EXPECT_LT(red.g, 40);
        EXPECT_LT(red.b, 40);
        Rgb sky = Screen(kWidth / 2, 4);
        EXPECT_GT(sky.b, sky.r + 25);
        EXPECT_GT(sky.b, sky.g);
        EXPECT_GT(sky.b, 150);
        Rgb lit = Screen(groundX, groundY);
        EXPECT_GT(lit.Brightness(), 3 * 110);
        EXPECT_LT(lit.Brightness(), 3 * 250);
        EXPECT_LT(std::abs(lit.r - lit.b), 60) << "a grey ground stays roughly grey";
    }
}

// The ground lies in coats a centimetre apart (grass, road, a marking on the road), drawn in that
// order after the solids: the top coat shows, near and far along the road, and a box standing on the
// road still hides it.
TEST_F(GlBackendTest, TheTopCoatOfTheLayeredGroundShowsAndSolidsStillHideIt) {
    const std::shared_ptr<rt::Mesh> road = rt::MeshPrimitives::Plane({4, 200});
    const std::shared_ptr<rt::Mesh> marking = rt::MeshPrimitives::Plane({0.5f, 200});
    AddDraw(ground, MakeMaterial({0.2f, 0.8f, 0.2f, 1}), {0, 0, 0});
    AddDraw(road, MakeMaterial({0.8f, 0.2f, 0.2f, 1}), {0, 0.01f, 90});
    AddDraw(marking, MakeMaterial({0.2f, 0.2f, 0.9f, 1}), {0, 0.02f, 90});
    AddDraw(box, MakeMaterial({0.9f, 0.9f, 0.1f, 1}), {0.6f, 1, 6});
    frame.mainLight.shadows = rt::LightShadows::None;
    rt::CameraView view = LookAt({0, 2, -3}, {0, 0, 12}, float(kWidth) / kHeight);
    AddScreenStack(view);
    RenderAndRead("layered_ground");
    const struct {
        Vector3 at;
        const char* what;
        int Rgb::*channel;  // the strongest one there
    } samples[] = {
        {{1.0f, 0, 1}, "road near", &Rgb::r},   {{-1.2f, 0, 60}, "road far", &Rgb::r},
        {{0, 0, 1}, "marking near", &Rgb::b},   {{-0.1f, 0, 80}, "marking far", &Rgb::b},
        {{-4, 0, 12}, "grass", &Rgb::g},         {{0.6f, 1, 5.5f}, "box on the marking", &Rgb::g},
    };
    for (const auto& sample : samples) {
        int x = 0, y = 0;
        Project(view, sample.at, x, y);
        ASSERT_TRUE(x >= 0 && x < kWidth && y >= 0 && y < kHeight) << sample.what << " off the screen";
        const Rgb pixel = Screen(x, y);
        EXPECT_GT(pixel.*sample.channel * 3, pixel.Brightness() + 40)
            << sample.what << " at " << x << "," << y << ": " << pixel.r << " " << pixel.g << " " << pixel.b;
    }
}

// With HDR on, a frame drawn straight into an 8-bit target tone maps each fragment as it is shaded; a
// float target holds the same frame untoned until it is read. Both must show the same picture: lit
// and shadowed ground, a glowing box, the sky or a solid background.
TEST_F(GlBackendTest, AnHdrFrameLooksTheSameToneMappedAsItShadesOrAfterwards) {
    AddDraw(ground, MakeMaterial({0.7f, 0.7f, 0.7f, 1}), {0, 0, 0});
    AddDraw(box, MakeMaterial({0.3f, 0.5f, 0.9f, 1}), {-1.5f, 1, 0});
    AddDraw(box, MakeMaterial({0, 0, 0, 1}, {1, 0.4f, 0, 1}), {1.5f, 1, 0});
    frame.settings.supportsHDR = true;
    rt::RenderTexture linear(kWidth, kHeight, 24, rt::RenderTextureFormat::DefaultHDR);
    ASSERT_TRUE(backend->CreateRenderTexture(linear));
    for (rt::CameraClearFlags clear : {rt::CameraClearFlags::Skybox, rt::CameraClearFlags::SolidColor}) {
        SCOPED_TRACE(clear == rt::CameraClearFlags::Skybox ? "sky" : "solid colour");
        rt::CameraView view = LookAt({0, 3, -8}, {0, 1, 0}, float(kWidth) / kHeight);
        view.clearFlags = clear;
        view.backgroundColor = {0.25f, 0.5f, 0.75f, 1};
        frame.stacks.clear();
        AddScreenStack(view);
        frame.stacks.back().target = &linear;
        AddScreenStack(view);
        RenderAndRead(clear == rt::CameraClearFlags::Skybox ? "hdr_direct_sky" : "hdr_direct_solid");
        std::vector<std::uint8_t> afterwards;
        ASSERT_TRUE(backend->ReadTexturePixels(linear, afterwards));
        ASSERT_EQ(afterwards.size(), pixels.size());
        int worst = 0;
        for (std::size_t i = 0; i < pixels.size(); ++i) {
            if (i % 4 != 3) worst = std::max(worst, std::abs(int(pixels[i]) - int(afterwards[i])));
        }
        // Half floats and 8 bits round differently.
        EXPECT_LE(worst, 3);
        Rgb shadowed = Screen(kWidth / 2 + 40, kHeight * 3 / 4);
        EXPECT_GT(shadowed.Brightness(), 0) << "not a blank frame";
    }
}

// Light falls toward +x at 45 degrees, so a 2 m box throws its shadow over the ground on its +x
// side; the ground on its -x side stays lit. The shadow needs the pipeline's switch, the light's
// mode and the receiver's flag all on.
TEST_F(GlBackendTest, BoxShadowsTheGroundOnlyWhenShadowsAreOn) {
    struct Case {
        const char* name;
        bool pipelineShadows;
        rt::LightShadows lightShadows;
        bool groundReceives;
        bool expectShadow;
    } cases[] = {
        {"soft", true, rt::LightShadows::Soft, true, true},
        {"hard", true, rt::LightShadows::Hard, true, true},
        {"pipeline_off", false, rt::LightShadows::Soft, true, false},
        {"light_off", true, rt::LightShadows::None, true, false},
        {"ground_does_not_receive", true, rt::LightShadows::Soft, false, false},
    };
    AddDraw(ground, MakeMaterial({0.5f, 0.5f, 0.5f, 1}), {0, 0, 0});  // lit, it stays below white
    AddDraw(box, MakeMaterial({0.9f, 0.6f, 0.2f, 1}), {0, 1, 0});
    rt::CameraView view = LookAt({0, 7, -7}, {0, 0, 0}, float(kWidth) / kHeight);
    AddScreenStack(view);
    int shadowX, shadowY, litX, litY;
    Project(view, {1.4f, 0, 0}, shadowX, shadowY);
    Project(view, {-1.4f, 0, 0}, litX, litY);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        frame.settings.mainLightShadows = c.pipelineShadows;
        frame.mainLight.shadows = c.lightShadows;
        frame.draws[0].receiveShadows = c.groundReceives;
        RenderAndRead(std::string("shadow_") + c.name);
        int shaded = Screen(shadowX, shadowY).Brightness();
        int lit = Screen(litX, litY).Brightness();
        if (c.expectShadow) {
            EXPECT_LT(shaded, lit * 8 / 10) << "shaded " << shaded << " lit " << lit;
        } else {
            EXPECT_NEAR(shaded, lit, 12);
        }
    }
}

// A tower beside the view, wholly out of sight, still throws its shadow across the ground in view
// (the light falls toward +x); the ground beside the shadow stays lit.
TEST_F(GlBackendTest, CasterOutsideTheViewStillShadowsTheGroundInIt) {
    auto tower = rt::MeshPrimitives::Box({1, 8, 1});
    AddDraw(ground, MakeMaterial({0.5f, 0.5f, 0.5f, 1}), {0, 0, 0});
    AddDraw(tower, MakeMaterial({0.9f, 0.6f, 0.2f, 1}), {-7, 4, 0});
    rt::CameraView view = LookAt({0, 10, -6}, {0, 0, 0}, float(kWidth) / kHeight);
    AddScreenStack(view);
    int shadowX, shadowY, litX, litY;
    Project(view, {-1.0f, 0, 0}, shadowX, shadowY);
    Project(view, {-1.0f, 0, 2.5f}, litX, litY);
    RenderAndRead("shadow_from_outside");
    const rt::CameraView& culled = frame.stacks[0].base;
    ASSERT_EQ(culled.visibleDraws, (std::vector<std::uint32_t>{0})) << "the tower is out of sight";
    EXPECT_EQ(culled.shadow.casters, (std::vector<std::uint32_t>{1}));
    int shaded = Screen(shadowX, shadowY).Brightness();
    int lit = Screen(litX, litY).Brightness();
    EXPECT_LT(shaded, lit * 8 / 10) << "shaded " << shaded << " lit " << lit;
}

// The device copy of a mesh follows its edits: moving the vertices (a new version) shows up in the
// next frame, however many frames drew the old shape.
TEST_F(GlBackendTest, EditedMeshIsUploadedAgain) {
    auto mesh = rt::MeshPrimitives::Box({1, 1, 1});
    AddDraw(mesh, MakeMaterial({0, 0, 0, 1}, {1, 0, 0, 1}), {0, 0.5f, 0});
    rt::CameraView view = LookAt({0, 2, -6}, {0, 0.5f, 0}, float(kWidth) / kHeight);
    view.clearFlags = rt::CameraClearFlags::SolidColor;
    AddScreenStack(view);
    int oldX, oldY, newX, newY;
    Project(view, {0, 0.5f, -0.5f}, oldX, oldY);
    Project(view, {1.1f, 0.5f, -0.5f}, newX, newY);
    for (int i = 0; i < 3; ++i) Render();
    rt::MeshData moved = mesh->data();
    for (Vector3& p : moved.positions) p.x += 1.0f;
    mesh->SetData(std::move(moved));
    RenderAndRead("edited_mesh");
    EXPECT_LT(Screen(oldX, oldY).r, 60);
    EXPECT_GT(Screen(newX, newY).r, 200);
}

// A camera aimed at a 270 x 480 render texture draws into it at that size (not the screen's), with
// its own clear colour (which HDR's tone mapping brightens a little, as it does every mid tone).
TEST_F(GlBackendTest, RenderTextureTargetIsDrawnAndReadBackAtItsSize) {
    rt::RenderTexture texture(270, 480, 32);
    ASSERT_TRUE(backend->CreateRenderTexture(texture));
    ASSERT_NE(texture.backendHandle, 0u);
    AddDraw(box, MakeMaterial({0, 0, 0, 1}, {1, 0, 0, 1}), {0, 1, 0});
    rt::CameraView view = LookAt({0, 1, -6}, {0, 1, 0}, 270.0f / 480.0f);
    view.clearFlags = rt::CameraClearFlags::SolidColor;
    view.backgroundColor = {0, 0.5f, 0, 1};
    rt::CameraStackDescription stack;
    stack.target = &texture;
    stack.base = view;
    frame.stacks.push_back(stack);
    for (bool hdr : {false, true}) {
        SCOPED_TRACE(hdr ? "hdr" : "ldr");
        frame.settings.supportsHDR = hdr;
        Render();
        std::vector<std::uint8_t> rgba;
        ASSERT_TRUE(backend->ReadTexturePixels(texture, rgba));
        ASSERT_EQ(rgba.size(), 270u * 480u * 4u);
        Dump(hdr ? "texture_hdr" : "texture_ldr", rgba, 270, 480);
        Rgb centre = At(rgba, 270, 135, 240);
        EXPECT_GT(centre.r, 200);
        EXPECT_LT(centre.g, 40);
        Rgb corner = At(rgba, 270, 2, 2);
        EXPECT_LT(corner.r, 10);
        EXPECT_LT(corner.b, 10);
        if (hdr) {
            EXPECT_GT(corner.g, 128);
            EXPECT_LT(corner.g, 170);
        } else {
            EXPECT_NEAR(corner.g, 128, 2);
        }
    }
}

// One command buffer clearing `texture` to `color`, run on the backend now.
void ExecuteClear(rt::GlRenderBackend& backend, rt::RenderTexture& texture, const Color& color) {
    rt::CommandBuffer* buffer = rt::CommandBufferPool::Get("TestClear");
    rt::RenderTargetIdentifier target;
    target.texture = &texture;
    buffer->ClearRenderTarget(target, color);
    backend.Execute(*buffer);
    rt::CommandBufferPool::Release(buffer);
}

// A clear fills the whole texture, even with a scissor box left enabled, and leaves the screen
// bound with its scissor as it was. An 8-bit texture holds the colour as given; an HDR one holds what
// a camera clearing to that colour leaves in it.
TEST_F(GlBackendTest, ClearCommandFillsATextureAndKeepsTheScreenBound) {
    const Color color{0.2f, 0.6f, 0.9f, 1};
    for (rt::RenderTextureFormat format :
         {rt::RenderTextureFormat::Default, rt::RenderTextureFormat::DefaultHDR}) {
        const bool hdr = format == rt::RenderTextureFormat::DefaultHDR;
        SCOPED_TRACE(hdr ? "hdr" : "ldr");
        rt::RenderTexture texture(64, 64, 24, format);
        ASSERT_TRUE(backend->CreateRenderTexture(texture));

        glBindFramebuffer(GL_FRAMEBUFFER, context->framebuffer());
        glEnable(GL_SCISSOR_TEST);
        glScissor(0, 0, 4, 4);
        ExecuteClear(*backend, texture, color);
        GLint draw = -1, read = -1;
        glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &draw);
        glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &read);
        EXPECT_EQ(draw, static_cast<GLint>(context->framebuffer()));
        EXPECT_EQ(read, static_cast<GLint>(context->framebuffer()));
        EXPECT_TRUE(glIsEnabled(GL_SCISSOR_TEST));
        glDisable(GL_SCISSOR_TEST);

        std::vector<std::uint8_t> cleared;
        ASSERT_TRUE(backend->ReadTexturePixels(texture, cleared));
        ASSERT_EQ(cleared.size(), 64u * 64u * 4u);
        Dump(hdr ? "clear_hdr" : "clear_ldr", cleared, 64, 64);
        Rgb expected{51, 153, 230};
        if (hdr) {
            rt::RenderTexture reference(64, 64, 24, format);
            ASSERT_TRUE(backend->CreateRenderTexture(reference));
            rt::CameraStackDescription stack;
            stack.target = &reference;
            stack.base.clearFlags = rt::CameraClearFlags::SolidColor;
            stack.base.backgroundColor = color;
            stack.base.viewport = {0, 0, 1, 1};
            frame.stacks.push_back(stack);
            Render();
            frame.stacks.clear();
            std::vector<std::uint8_t> camera;
            ASSERT_TRUE(backend->ReadTexturePixels(reference, camera));
            expected = At(camera, 64, 32, 32);
            EXPECT_GT(expected.b, expected.r + 100) << "the camera's clear shows the colour";
        }
        for (auto [x, y] : {std::pair{1, 1}, std::pair{32, 32}, std::pair{62, 2}, std::pair{60, 60}}) {
            Rgb p = At(cleared, 64, x, y);
            EXPECT_NEAR(p.r, expected.r, 2) << x << "," << y;
            EXPECT_NEAR(p.g, expected.g, 2) << x << "," << y;
            EXPECT_NEAR(p.b, expected.b, 2) << x << "," << y;
        }
    }
}

// The clear resets depth too: a box drawn before it does not hide a farther one drawn after it by a
// camera that clears nothing, while the cleared colour shows around the farther box.
TEST_F(GlBackendTest, ClearCommandResetsDepth) {
    frame.settings.supportsHDR = false;  // the camera draws straight into the texture and its depth
    rt::RenderTexture texture(64, 64, 24);
    ASSERT_TRUE(backend->CreateRenderTexture(texture));
    AddDraw(box, MakeMaterial({0, 0, 0, 1}, {1, 0, 0, 1}), {0, 1, 0});
    rt::CameraStackDescription stack;
    stack.target = &texture;
    stack.base = LookAt({0, 1, -6}, {0, 1, 0}, 1.0f);
    stack.base.clearFlags = rt::CameraClearFlags::SolidColor;
    frame.stacks.push_back(stack);
    Render();

    ExecuteClear(*backend, texture, {0, 0, 1, 1});
    frame.draws.clear();
    AddDraw(box, MakeMaterial({0, 0, 0, 1}, {0, 1, 0, 1}), {0, 1, 3});
    frame.stacks[0].base.clearFlags = rt::CameraClearFlags::Nothing;
    Render();

    std::vector<std::uint8_t> rgba;
    ASSERT_TRUE(backend->ReadTexturePixels(texture, rgba));
    Dump("clear_depth", rgba, 64, 64);
    Rgb centre = At(rgba, 64, 32, 32);
    EXPECT_GT(centre.g, 200);
    EXPECT_LT(centre.r, 40);
    EXPECT_LT(centre.b, 40);
    Rgb corner = At(rgba, 64, 2, 2);
    EXPECT_GT(corner.b, 240);
    EXPECT_LT(corner.r + corner.g, 20);
}

// Copies a render texture over the camera's whole colour target before opaques.
class BlitPass : public rt::ScriptableRenderPass {
public:
    explicit BlitPass(rt::RenderTexture* source) : source_(source) {}
    void Execute(rt::RenderContext& context, const rt::RenderingData& data) override {
        rt::CommandBuffer* buffer = rt::CommandBufferPool::Get("TestBlit");
        buffer->Blit(source_, data.cameraColorTarget);
        context.ExecuteCommandBuffer(*buffer);
        rt::CommandBufferPool::Release(buffer);
    }

private:
    rt::RenderTexture* source_;
};

// A texture made by two cameras (top half one colour, bottom half another, through viewport rects)
// is blitted by a pass into the screen camera's target: it covers the whole screen the right way up
// and looks as the texture reads back, through every kind of camera target (direct, scaled, HDR).
// Without HDR the texture holds the authored colours; with it they went through tone mapping once.
TEST_F(GlBackendTest, BlitPassCopiesATextureOverTheScreen) {
    const Color top{0.9f, 0.3f, 0.1f, 1};
    const Color bottom{0.2f, 0.5f, 0.8f, 1};
    rt::RenderTexture texture(90, 160, 0);
    ASSERT_TRUE(backend->CreateRenderTexture(texture));
    for (const auto& [color, rect] :
         {std::pair{top, rt::Rect{0, 0.5f, 1, 0.5f}}, std::pair{bottom, rt::Rect{0, 0, 1, 0.5f}}}) {
        rt::CameraStackDescription stack;
        stack.target = &texture;
        stack.base.clearFlags = rt::CameraClearFlags::SolidColor;
        stack.base.backgroundColor = color;
        stack.base.viewport = rect;
        frame.stacks.push_back(stack);
    }
    BlitPass pass(&texture);
    rt::CameraView screenView = LookAt({0, 1, -6}, {0, 1, 0}, float(kWidth) / kHeight);
    screenView.clearFlags = rt::CameraClearFlags::SolidColor;
    screenView.backgroundColor = {0, 0, 0, 1};
    screenView.passes.push_back(&pass);
    screenView.renderingData.cameraColorTarget.cameraTarget =
        static_cast<int>(frame.stacks.size());  // this stack's index
    AddScreenStack(screenView);

    struct Case {
        const char* name;
        bool hdr;
        float renderScale;
    } cases[] = {{"direct", false, 1.0f}, {"scaled", false, 0.5f}, {"hdr", true, 1.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        frame.settings.supportsHDR = c.hdr;
        frame.settings.renderScale = c.renderScale;
        RenderAndRead(std::string("blit_") + c.name);
        std::vector<std::uint8_t> source;
        ASSERT_TRUE(backend->ReadTexturePixels(texture, source));
        Rgb sourceTop = At(source, 90, 45, 40);
        Rgb sourceBottom = At(source, 90, 45, 120);
        if (!c.hdr) {
            EXPECT_NEAR(sourceTop.r, 230, 2);
            EXPECT_NEAR(sourceTop.b, 26, 2);
            EXPECT_NEAR(sourceBottom.r, 51, 2);
            EXPECT_NEAR(sourceBottom.b, 204, 2);
        }
        EXPECT_GT(sourceTop.r, sourceTop.b + 100);
        EXPECT_GT(sourceBottom.b, sourceBottom.r + 100);
        struct Sample {
            int x, y;
            Rgb expected;
        } samples[] = {{2, 2, sourceTop},
                       {kWidth - 3, kHeight / 4, sourceTop},
                       {2, kHeight - 3, sourceBottom},
                       {kWidth / 2, kHeight * 3 / 4, sourceBottom}};
        for (const Sample& s : samples) {
            Rgb p = Screen(s.x, s.y);
            EXPECT_NEAR(p.r, s.expected.r, 4) << s.x << "," << s.y;
            EXPECT_NEAR(p.g, s.expected.g, 4) << s.x << "," << s.y;
            EXPECT_NEAR(p.b, s.expected.b, 4) << s.x << "," << s.y;
        }
    }
}

}  // namespace
