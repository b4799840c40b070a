/*
 * Checks how the draws visible to a view are split into solid, layered and transparent lists, and
 * how each list is sorted. The fixture builds a frame draw by draw, the order is built from the
 * frame and the view, and the resulting indexes are turned back into material names for
 * comparison.
 */
#include "platform/rendering/draw_order.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/rendering/frame_description.h"
#include "platform/rendering/material.h"

namespace {

using rt::Vector3;

// A hand-built frame seen from the origin: each draw is a box with its own named material.
class DrawOrderTest : public ::testing::Test {
protected:
    // Takes the full size, while the bounds hold half of it: the bus, 2.5 x 3 x 12, gets extents
    // 1.25, 1.5, 6. An alpha below 1 makes the draw a blended one.
    void Add(const std::string& name, const Vector3& center, const Vector3& size, float alpha = 1.0f) {
        auto material = std::make_unique<rt::Material>(name);
        material->SetColor("_BaseColor", rt::Color{1, 1, 1, alpha});
        rt::DrawItem item;
        item.material = material.get();
        item.bounds = rt::Bounds{center, size * 0.5f};
        // The draw keeps a bare pointer, so the material must live on here; moving the unique_ptr
        // does not move the material.
        materials.push_back(std::move(material));
        // Taken before the draw is appended, so the size is the index it will have.
        view.visibleDraws.push_back(static_cast<std::uint32_t>(frame.draws.size()));
        frame.draws.push_back(item);
    }
    std::vector<std::string> NamesOf(const std::vector<std::uint32_t>& indexes) const {
        std::vector<std::string> names;
        for (std::uint32_t i : indexes) names.push_back(frame.draws.at(i).material->name());
        return names;
    }

    rt::FrameDescription frame;
    rt::CameraView view;
    std::vector<std::unique_ptr<rt::Material>> materials;
    rt::ViewDrawOrder order;
};

using Names = std::vector<std::string>;

TEST_F(DrawOrderTest, SolidsGoNearestFirstThenTheLayeredGroundInItsOwnOrder) {
    const Vector3 box{1, 1, 1};
    Add("ground", {0, 0, 40}, {200, 0, 200});            // a plane: flat
    Add("far house", {0, 3, 60}, {8, 6, 8});
    Add("road", {0, 0.02f, 30}, {8, 0, 100});            // a ribbon a little above the ground
    Add("bus", {0, 1.5f, 8}, {2.5f, 3, 12});
    Add("marking", {0, 0.045f, 6}, {0.4f, 0.02f, 2.4f});  // a thin box over the road, nearer than all
    Add("tree", {3, 2, 20}, box);
    Add("twin tree", {-3, 2, 20}, box);                  // as far as the tree: keeps its place after it
    // Both trees have a squared distance of 9 + 4 + 400 = 413, a true tie.
    order.Build(frame, view);
    EXPECT_EQ(NamesOf(order.solid), (Names{"bus", "tree", "twin tree", "far house"}));
    EXPECT_EQ(NamesOf(order.layered), (Names{"ground", "road", "marking"}));
    EXPECT_TRUE(order.transparent.empty());

    // The order follows the camera.
    view.position = {0, 3, 70};
    // The house is now 10 away, the trees about 50 and the bus about 62.
    order.Build(frame, view);
    EXPECT_EQ(NamesOf(order.solid), (Names{"far house", "tree", "twin tree", "bus"}));
    EXPECT_EQ(NamesOf(order.layered), (Names{"ground", "road", "marking"}));
}

TEST_F(DrawOrderTest, BlendedDrawsGoFarthestFirstAfterTheOpaqueOnes) {
    const Vector3 box{1, 1, 1};
    Add("near glass", {0, 1, 5}, box, 0.5f);
    Add("wall", {0, 1, 10}, box);
    Add("far glass", {0, 1, 30}, box, 0.5f);
    Add("fading car", {0, 1, 15}, box, 0.2f);
    Add("fading twin", {0, 1, -15}, box, 0.2f);  // behind the camera, as far: after the car
    // Squared distances are 901 for the far glass, 226 for both fading draws and 26 for the near
    // glass.
    order.Build(frame, view);
    EXPECT_EQ(NamesOf(order.solid), (Names{"wall"}));
    EXPECT_TRUE(order.layered.empty());
    EXPECT_EQ(NamesOf(order.transparent), (Names{"far glass", "fading car", "fading twin", "near glass"}));
}

TEST_F(DrawOrderTest, OnlyTheViewsVisibleDrawsAreOrderedAndTheListsAreRebuiltEachTime) {
    const Vector3 box{1, 1, 1};
    Add("a", {0, 1, 5}, box);
    Add("b", {0, 1, 10}, box);
    Add("c", {0, 1, 15}, box, 0.5f);
    // Fills the solid and transparent lists first, so that leftovers would show after the second
    // build.
    order.Build(frame, view);
    // An index into the frame's draws, which still hold all three: 1 is "b".
    view.visibleDraws = {1};
    order.Build(frame, view);
    EXPECT_EQ(NamesOf(order.solid), (Names{"b"}));
    EXPECT_TRUE(order.transparent.empty());
}

}  // namespace
