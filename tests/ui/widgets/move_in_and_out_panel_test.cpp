/*
 * Drives a sliding panel through its moves and checks the local position, the moving flag and the
 * reports collected in one log. SetUp builds the panel and its two marks under one root and hands
 * them to the component. A test then starts a move, advances time with StepSeconds and reads the
 * panel where it stands.
 */
#include "ui/widgets/move_in_and_out_panel.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/test_world.h"

namespace {

using Game::MoveInAndOutPanel;
using rt::Vector3;

// Accepts a distance strictly under 0.001, since eased and converted float positions need not
// match exactly.
MATCHER_P(Near, expected, "") {
    return glm::length(arg - expected) < 1e-3f;
}

// A panel under a moved and scaled root (so world and local points differ), with its two marks.
class MoveInAndOutPanelTest : public test::TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        rt::GameObject* root = Spawn("Form");
        root->transform()->SetPosition({100, 50, 0});
        root->transform()->SetLocalScale({2, 2, 2});
        rt::GameObject* panelObject = rt::GameObject::Create("Panel", root->transform());
        panelRect = panelObject->AddComponent<rt::RectTransform>();
        inside = rt::GameObject::Create("Inside", root->transform())->transform();
        inside->SetLocalPosition({0, 0, 0});
        outside = rt::GameObject::Create("Outside", root->transform())->transform();
        // In world space this mark is at (100, -950, 0), as 50 + 2 * -500 = -950, so mixing the
        // two spaces misses the expected values.
        outside->SetLocalPosition({0, -500, 0});
        panel = root->AddComponent<MoveInAndOutPanel>();
        panel->SetRootTransform(panelRect);
        panel->SetPoints(inside, outside);
    }
    Vector3 PanelLocal() const { return panelRect->transform()->localPosition(); }
    MoveInAndOutPanel::Callback Log(const std::string& label) {
        return [this, label] { log.push_back(label); };
    }

    rt::RectTransform* panelRect = nullptr;
    rt::Transform* inside = nullptr;
    rt::Transform* outside = nullptr;
    MoveInAndOutPanel* panel = nullptr;
    std::vector<std::string> log;
};

TEST_F(MoveInAndOutPanelTest, MoveInJumpsOutsideThenEasesInAndReportsOnce) {
    // Neither mark is here, so the check after MoveIn can only pass if the panel jumped.
    panelRect->transform()->SetLocalPosition({40, 40, 0});
    panel->MoveIn(Log("in"));
    EXPECT_THAT(PanelLocal(), Near(Vector3{0, -500, 0}));
    EXPECT_TRUE(panel->IsMoving());
    StepSeconds(0.5);
    // Out-cubic covers 87.5 % of the way in half the time.
    EXPECT_NEAR(PanelLocal().y, -500 + 500 * 0.875f, 10);
    // The additional frame carries the clock past the end of the move even if the summed steps
    // fall slightly short.
    StepSeconds(0.5 + kFrameDelta);
    EXPECT_THAT(PanelLocal(), Near(Vector3{0, 0, 0}));
    EXPECT_EQ(log, (std::vector<std::string>{"in"}));
    EXPECT_FALSE(panel->IsMoving());
}

TEST_F(MoveInAndOutPanelTest, MoveOutStartsWhereThePanelStands) {
    panelRect->transform()->SetLocalPosition({0, 200, 0});
    panel->moveOutTime = 0.5f;
    panel->MoveOut(Log("out"));
    EXPECT_THAT(PanelLocal(), Near(Vector3{0, 200, 0}));
    // The expected height is 200 - 87.5 = 112.5; the tolerance of 10 absorbs the frame
    // granularity.
    StepSeconds(0.25);
    // In-cubic: an eighth of the way at half time, from 200 towards -500.
    EXPECT_NEAR(PanelLocal().y, 200 - 700 * 0.125f, 10);
    StepSeconds(0.25 + kFrameDelta);
    EXPECT_THAT(PanelLocal(), Near(Vector3{0, -500, 0}));
    EXPECT_EQ(log, (std::vector<std::string>{"out"}));
    EXPECT_FALSE(panel->IsMoving());
}

TEST_F(MoveInAndOutPanelTest, AMoveReplacedByAnotherNeverReports) {
    panel->MoveIn(Log("first in"));
    StepSeconds(1.1);
    panel->MoveOut(Log("out"));
    StepSeconds(0.5);
    // The move out is still running here, so "out" must stay missing from the log.
    panel->MoveIn(Log("in"));
    EXPECT_THAT(PanelLocal(), Near(Vector3{0, -500, 0}));  // back to the outside point at once
    StepSeconds(1.1);
    EXPECT_THAT(PanelLocal(), Near(Vector3{0, 0, 0}));
    EXPECT_EQ(log, (std::vector<std::string>{"first in", "in"}));
}

TEST_F(MoveInAndOutPanelTest, DisablingClearsTheMovingFlag) {
    panel->MoveIn();
    ASSERT_TRUE(panel->IsMoving());
    panel->SetEnabled(false);
    EXPECT_FALSE(panel->IsMoving());
}

}  // namespace
