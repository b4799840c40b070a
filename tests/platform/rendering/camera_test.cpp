/*
 * Checks where a camera puts world points on the screen and how it casts rays back, along with its
 * projection, its pixel rectangle, the list of active cameras and the reading of its fields from
 * JSON. The fixture turns an entry of a shared pose table into a spawned camera. Each test then
 * compares the camera's answers with values worked out from the pose, the transform or the
 * target's size. The mapping tests go through the whole table, while the others pick a pose by its
 * index.
 */
#include "platform/rendering/camera.h"

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "platform/engine.h"
#include "platform/json/record_io.h"
#include "platform/rendering/light.h"
#include "platform/rendering/render_texture.h"
#include "support/test_world.h"

namespace {

using rt::Camera;
using rt::Rect;
using rt::Vector2;
using rt::Vector3;
using rt::Vector4;

struct Pose {
    const char* name;
    Vector3 position;
    Vector3 euler;  // degrees
    // Fractions of the target, not pixels: x, y, width, height.
    Rect viewport;
};

// Tests use entries 0 to 2 by index and rely on their values: the depth range test needs entry 0
// at the origin without rotation, and the pixel rectangle test needs the 0.2 and 0.6 of entry 2.
// Add new poses at the end.
constexpr Pose kPoses[] = {
    {"origin", {0, 0, 0}, {0, 0, 0}, {0, 0, 1, 1}},
    {"chase view looking down", {3, 6, -10}, {20, 15, 0}, {0, 0, 1, 1}},
    {"rolled, side column", {-4, 2, 7}, {-10, 200, 30}, {0.2f, 0, 0.6f, 1}},
    {"lower half", {0, 50, 0}, {90, 0, 0}, {0, 0, 1, 0.5f}},
};

class CameraTest : public test::TestWorld {
protected:
    Camera* MakeCamera(const Pose& pose) {
        Camera* camera = Spawn(pose.name)->AddComponent<Camera>();
        camera->transform()->SetPosition(pose.position);
        camera->transform()->SetRotation(rt::Euler(pose.euler));
        camera->SetRect(pose.viewport);
        return camera;
    }
};

TEST_F(CameraTest, PointsOnTheForwardAxisLandAtTheViewportCentre) {
    for (const Pose& pose : kPoses) {
        SCOPED_TRACE(pose.name);
        Camera* camera = MakeCamera(pose);
        Rect px = camera->PixelRect();
        for (float distance : {1.0f, 25.0f, 400.0f}) {
            Vector3 world = pose.position + camera->transform()->forward() * distance;
            Vector3 screen = camera->WorldToScreenPoint(world);
            // The centre is the viewport's, not the target's: for the lower half pose y comes to a
            // quarter of the target's height.
            EXPECT_NEAR(screen.x, px.x + px.width * 0.5f, 1e-2f);
            EXPECT_NEAR(screen.y, px.y + px.height * 0.5f, 1e-2f);
            // The z of a screen point is the distance along the forward axis in world units. Its
            // tolerance grows with it, from 0.001 at 1 to 0.4 at 400.
            EXPECT_NEAR(screen.z, distance, 1e-3f * distance);
        }
    }
}

TEST_F(CameraTest, ScreenRightAndUpAreTheCameraRightAndUp) {
    // This pose is pitched and yawed, so the camera's right and up differ from the world's axes.
    Camera* camera = MakeCamera(kPoses[1]);
    const rt::Transform* t = camera->transform();
    Vector3 ahead = t->position() + t->forward() * 10.0f;
    Vector3 centre = camera->WorldToScreenPoint(ahead);
    // A step along right or up is square to the forward axis, so the depth stays 10 and only one
    // screen coordinate may move.
    Vector3 right = camera->WorldToScreenPoint(ahead + t->right());
    Vector3 up = camera->WorldToScreenPoint(ahead + t->up());
    EXPECT_GT(right.x, centre.x + 1.0f);
    EXPECT_NEAR(right.y, centre.y, 1e-2f);
    EXPECT_GT(up.y, centre.y + 1.0f);
    EXPECT_NEAR(up.x, centre.x, 1e-2f);
}

TEST_F(CameraTest, ScreenPointToRayRoundTrips) {
    for (const Pose& pose : kPoses) {
        SCOPED_TRACE(pose.name);
        Camera* camera = MakeCamera(pose);
        Rect px = camera->PixelRect();
        // The off-centre samples have unequal x and y, so an axis swapped or flipped in only one
        // of the two directions shows up.
        for (Vector2 f : {Vector2{0.5f, 0.5f}, Vector2{0.1f, 0.9f}, Vector2{0.95f, 0.05f}}) {
            Vector2 screen{px.x + f.x * px.width, px.y + f.y * px.height};
            Vector3 origin, direction;
            camera->ScreenPointToRay(screen, origin, direction);
            EXPECT_NEAR(glm::length(direction), 1.0f, 1e-4f);
            // The ray starts on the near plane and heads away from the camera.
            EXPECT_NEAR(glm::dot(origin - pose.position, camera->transform()->forward()),
                        camera->nearClipPlane(), 1e-3f);
            EXPECT_GT(glm::dot(direction, camera->transform()->forward()), 0.0f);
            // At 0 the point is the ray's origin itself; the others show that the whole ray stays
            // on one pixel position.
            for (float along : {0.0f, 5.0f, 80.0f}) {
                Vector3 back = camera->WorldToScreenPoint(origin + direction * along);
                EXPECT_NEAR(back.x, screen.x, 0.05f);
                EXPECT_NEAR(back.y, screen.y, 0.05f);
            }
        }
    }
}

TEST_F(CameraTest, ProjectionMapsNearAndFarToGlDepthRange) {
    Camera* camera = MakeCamera(kPoses[0]);
    camera->SetNearClipPlane(0.5f);
    camera->SetFarClipPlane(300.0f);
    rt::Matrix4 clip = camera->ProjectionMatrix() * camera->ViewMatrix();
    // With the camera unrotated at the origin, world z is the depth, so these two points lie
    // exactly on the clip planes.
    Vector4 nearPoint = clip * Vector4(0, 0, 0.5f, 1);
    Vector4 farPoint = clip * Vector4(0, 0, 300.0f, 1);
    // Depth is compared after the divide by w, where GL's range runs from -1 to 1 and not from 0.
    EXPECT_NEAR(nearPoint.z / nearPoint.w, -1.0f, 1e-4f);
    EXPECT_NEAR(farPoint.z / farPoint.w, 1.0f, 1e-3f);
    // Behind the camera the clip w is negative, so the GPU clips it.
    EXPECT_LT((clip * Vector4(0, 0, -1, 1)).w, 0.0f);
}

TEST_F(CameraTest, PixelRectFollowsTheTarget) {
    Camera* camera = MakeCamera(kPoses[2]);
    Rect screenRect = camera->PixelRect();
    EXPECT_FLOAT_EQ(screenRect.x, 0.2f * static_cast<float>(rt::Screen::width()));
    EXPECT_FLOAT_EQ(screenRect.height, static_cast<float>(rt::Screen::height()));
    rt::RenderTexture texture(300, 200, 32);
    camera->SetTargetTexture(&texture);
    EXPECT_EQ(camera->TargetSize(), Vector2(300, 200));
    Rect textureRect = camera->PixelRect();
    // 0.2 and 0.6 of the texture's 300 pixels give 60 and 180. The aspect is that of this
    // rectangle, 180 / 200 = 0.9, and not the texture's 1.5.
    EXPECT_FLOAT_EQ(textureRect.x, 60.0f);
    EXPECT_FLOAT_EQ(textureRect.width, 180.0f);
    EXPECT_FLOAT_EQ(camera->aspect(), 180.0f / 200.0f);
    // The texture is a local of this test, so the camera lets go of it before it is destroyed.
    camera->SetTargetTexture(nullptr);
}

TEST_F(CameraTest, AllListsEnabledCamerasInActiveObjectsInCreationOrder) {
    Camera* a = MakeCamera(kPoses[0]);
    Camera* b = MakeCamera(kPoses[1]);
    Camera* c = MakeCamera(kPoses[2]);
    // Two different ways to drop out of the list: the component is disabled, or its object is
    // inactive.
    a->SetEnabled(false);
    b->gameObject()->SetActive(false);
    EXPECT_EQ(Camera::All(), (std::vector<Camera*>{c}));
    // b comes back before a, yet a is listed first: the order does not depend on when a camera was
    // switched on again.
    b->gameObject()->SetActive(true);
    a->SetEnabled(true);
    EXPECT_EQ(Camera::All(), (std::vector<Camera*>{a, b, c}));
}

TEST_F(CameraTest, FileFieldsNameTheRenderTypeClearFlagsAndShadows) {
    // Generic over the component, so the same helper reads the camera and, further down, the
    // light.
    auto read = [](auto& component, const char* text) {
        nlohmann::json fields = nlohmann::json::parse(text);
        rt::RecordReader reader(fields, "camera.scene");
        component.VisitFields(reader);
    };
    Camera* camera = MakeCamera(kPoses[0]);
    read(*camera,
         R"({"renderType": "overlay", "clearFlags": "depth", "rect": [0.1, 0, 0.8, 1], "farClipPlane": 90})");
    EXPECT_EQ(camera->data().renderType, rt::CameraRenderType::Overlay);
    EXPECT_EQ(camera->clearFlags(), rt::CameraClearFlags::DepthOnly);
    EXPECT_EQ(camera->rect(), (Rect{0.1f, 0, 0.8f, 1}));
    EXPECT_FLOAT_EQ(camera->farClipPlane(), 90.0f);
    // Fields left out keep what the camera had.
    read(*camera, R"({"depth": 2})");
    EXPECT_EQ(camera->data().renderType, rt::CameraRenderType::Overlay);
    EXPECT_EQ(camera->clearFlags(), rt::CameraClearFlags::DepthOnly);
    // An unknown name throws instead of falling back to a default or keeping the old value.
    EXPECT_THROW(read(*camera, R"({"renderType": "stacked"})"), std::invalid_argument);
    EXPECT_THROW(read(*camera, R"({"clearFlags": "sky"})"), std::invalid_argument);

    auto* light = Spawn("Sun")->AddComponent<rt::Light>();
    read(*light, R"({"shadows": "hard", "intensity": 0.7})");
    EXPECT_EQ(light->shadows(), rt::LightShadows::Hard);
    EXPECT_THROW(read(*light, R"({"shadows": "pcf"})"), std::invalid_argument);
}

}  // namespace
