#include "platform/rendering/view_culling.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/rendering.h"
#include "platform/rendering/frustum.h"
#include "support/test_world.h"

namespace {

using rt::Vector3;

// A 540 x 960 camera at the origin looking down +z (60 degree vertical view, 0.3 .. 100 m) over a
// scene of named boxes, gathered through the pipeline as a drawing backend gets it.
class ViewCullingTest : public test::TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        pipeline = &rt::RenderPipeline::Install(*engine);
        pipeline->SetGatherDraws(true);
        pipeline->SetScreenSize(540, 960);
        camera = Spawn("Camera")->AddComponent<rt::Camera>();
        camera->SetFarClipPlane(100.0f);
    }

    // A box of `size` at `position`, told apart in the frame by its own material's name.
    rt::MeshRenderer* AddBox(const std::string& name, const Vector3& position, const Vector3& size = {1, 1, 1}) {
        auto* renderer = Spawn(name)->AddComponent<rt::MeshRenderer>();
        renderer->SetMesh(rt::MeshPrimitives::Box(size));
        renderer->SetSharedMaterial(std::make_shared<rt::Material>(name));
        renderer->transform()->SetPosition(position);
        return renderer;
    }
    void AddSun(const Vector3& euler) {
        rt::GameObject* sun = Spawn("Sun");
        sun->transform()->SetRotation(rt::Euler(euler.x, euler.y, euler.z));
        sun->AddComponent<rt::Light>()->SetShadows(rt::LightShadows::Soft);
    }

    const rt::CameraView& View() const { return pipeline->lastFrame().stacks.at(0).base; }
    std::vector<std::string> NamesOf(const std::vector<std::uint32_t>& indexes) const {
        std::vector<std::string> names;
        for (std::uint32_t i : indexes) names.push_back(pipeline->lastFrame().draws.at(i).material->name());
        std::sort(names.begin(), names.end());
        return names;
    }

    rt::RenderPipeline* pipeline = nullptr;
    rt::Camera* camera = nullptr;
};

using Names = std::vector<std::string>;

// At 20 m the view is about 11.5 m high and 6.5 m wide each side of the axis.
TEST_F(ViewCullingTest, ViewsDrawWhatTouchesTheirFrustumInTheirMask) {
    AddBox("inside", {0, 0, 20});
    AddBox("partlyLeft", {-7.0f, 0, 20}, {2, 1, 1});  // spans -8 .. -6 m, the edge at -6.5 m
    AddBox("partlyNear", {0, 0, 0}, {1, 1, 1});       // around the camera, through the near plane
    AddBox("besideLeft", {-9.0f, 0, 20});
    AddBox("behind", {0, 0, -5});
    AddBox("pastFar", {0, 0, 101});
    AddBox("otherLayer", {1, 0, 20})->gameObject()->SetLayer(5);
    camera->SetCullingMask(~(1u << 5));
    Step();
    EXPECT_EQ(NamesOf(View().visibleDraws), (Names{"inside", "partlyLeft", "partlyNear"}));
    EXPECT_EQ(pipeline->lastFrame().draws.size(), 7u) << "culling leaves the gathered draws whole";
}

// The bounds a renderer is culled with follow its transform (its own and its parent's) and its mesh.
TEST_F(ViewCullingTest, CulledBoundsFollowTransformsAndMeshes) {
    rt::MeshRenderer* moving = AddBox("moving", {0, 0, 20});
    rt::MeshRenderer* child = AddBox("child", {0, 0, 20});
    rt::GameObject* parent = Spawn("Parent");
    child->transform()->SetParent(parent->transform(), true);
    rt::MeshRenderer* growing = AddBox("growing", {-12, 0, 20});
    Step();
    ASSERT_EQ(NamesOf(View().visibleDraws), (Names{"child", "moving"}));

    moving->transform()->SetPosition({0, 0, -20});
    parent->transform()->SetPosition({30, 0, 0});
    growing->SetMesh(rt::MeshPrimitives::Box({12, 1, 1}));  // now reaches -6 m, inside
    Step();
    EXPECT_EQ(NamesOf(View().visibleDraws), (Names{"growing"}));
    EXPECT_NEAR(moving->worldBounds().center.z, -20.0f, 1e-4f);
    EXPECT_NEAR(child->worldBounds().center.x, 30.0f, 1e-4f);
}

// The sun shines down toward +x at 45 degrees over a ground the camera looks at from above. A tower
// left of the view throws its shadow into it and so casts; one right of it (its shadow falls away)
// and one far off up the screen do not. A tower far up toward the light
// still fits in the map's depth range. Flat ground casts nothing under a light from above.
TEST_F(ViewCullingTest, ShadowCastersAreThoseWhoseShadowsCanFallIntoTheView) {
    camera->transform()->SetPosition({0, 20, 0});
    camera->transform()->SetRotation(rt::Euler(90, 0, 0));  // looking straight down, +z up the screen
    pipeline->settings().shadowDistance = 30.0f;
    AddSun({45, 90, 0});
    AddBox("ground", {0, 0, 0}, {200, 0.002f, 200});
    AddBox("towerLeft", {-12, 8, 0}, {2, 16, 2});
    AddBox("towerRight", {12, 8, 0}, {2, 16, 2});
    AddBox("towerAside", {0, 8, 60}, {2, 16, 2});
    AddBox("towerUpLight", {-150, 150, 0}, {4, 300, 4});
    AddBox("inView", {0, 0.5f, 0});
    Step();
    const rt::CameraView& view = View();
    ASSERT_EQ(NamesOf(view.visibleDraws), (Names{"ground", "inView"})) << "the towers are out of sight";
    ASSERT_TRUE(view.shadow.enabled);
    EXPECT_EQ(NamesOf(view.shadow.casters), (Names{"inView", "towerLeft", "towerUpLight"}));
    // The top of the far tower lands inside the map's depth range, not clipped away.
    rt::Vector4 top = view.shadow.lightViewProjection * rt::Vector4(-150, 300, 0, 1);
    EXPECT_GT(top.z / top.w, -1.0f);
    EXPECT_LT(top.z / top.w, 1.0f);
    EXPECT_EQ(view.shadow.resolution, 1024) << "540 x 960 pixels: the power of two nearest 960";
}

// Shadows need the light's mode, the pipeline's switch and a lit receiver in view.
TEST_F(ViewCullingTest, ViewsWithoutLitReceiversOrShadowSwitchesFitNoShadowMap) {
    AddSun({45, 90, 0});
    rt::MeshRenderer* box = AddBox("box", {0, 0, 20});
    Step();
    EXPECT_TRUE(View().shadow.enabled);
    pipeline->settings().mainLightShadows = false;
    Step();
    EXPECT_FALSE(View().shadow.enabled);
    pipeline->settings().mainLightShadows = true;
    box->SetSharedMaterial(std::make_shared<rt::Material>("unlit", rt::ShadingModel::Unlit));
    Step();
    EXPECT_FALSE(View().shadow.enabled) << "nothing in view takes light";
}

TEST(ShadowResolutionTest, NearestPowerOfTwoToTheLongerSideWithinLimits) {
    struct Case {
        rt::Vector2 pixels;
        int maxResolution;
        int expected;
    } cases[] = {
        {{540, 960}, 2048, 1024}, {{1080, 1920}, 2048, 2048}, {{720, 1280}, 2048, 1024},
        {{1920, 1080}, 4096, 2048}, {{1080, 1920}, 1024, 1024}, {{100, 80}, 2048, 256},
        {{0, 0}, 2048, 2048},       {{4000, 8000}, 9000, 4096}, {{540, 960}, 100, 256},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(rt::ShadowResolutionFor(c.pixels, c.maxResolution), c.expected)
            << c.pixels.x << " x " << c.pixels.y << " capped at " << c.maxResolution;
    }
}

// Boxes against an orthographic volume (x, y in -1 .. 1, z from 0 to 10 m in front): touching any
// part is inside; wholly past one face is outside.
TEST(FrustumTest, BoxesOutsideOneFaceAreOutsideAllOthersInside) {
    const rt::Frustum box(glm::orthoLH_NO(-1.0f, 1.0f, -1.0f, 1.0f, 0.0f, 10.0f));
    struct Case {
        Vector3 center, extents;
        bool inside;
    } cases[] = {
        {{0, 0, 5}, {0.1f, 0.1f, 0.1f}, true},  {{1.4f, 0, 5}, {0.5f, 0.5f, 0.5f}, true},
        {{1.6f, 0, 5}, {0.5f, 0.5f, 0.5f}, false}, {{0, -3, 5}, {1, 1, 1}, false},
        {{0, 0, -0.5f}, {1, 1, 1}, true},       {{0, 0, -2}, {1, 1, 1}, false},
        {{0, 0, 11.5f}, {1, 1, 1}, false},      {{0, 0, 5}, {50, 50, 50}, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(box.Intersects(rt::Bounds{c.center, c.extents}), c.inside)
            << c.center.x << ", " << c.center.y << ", " << c.center.z;
    }
}

}  // namespace
