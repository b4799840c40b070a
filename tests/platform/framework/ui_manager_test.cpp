/*
 * Drives the UI manager through opening, stacking, closing and reusing forms, with a form logic
 * that records the calls it receives. SetUp writes a prefab that names this logic, adds the event
 * and UI managers to the resource manager's object, and subscribes handlers that copy success and
 * failure events into vectors. A test then opens forms, steps a few frames so that loads finish
 * and events arrive, and compares the vectors, the recorded depths and the pool count.
 */
#include "platform/framework/ui_manager.h"

#include <gtest/gtest.h>

#include <any>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "data/resources/resource_world.h"
#include "platform/framework/event_manager.h"
#include "platform/scene_loader/component_type_registry.h"

namespace {

// A logic that records its hooks and the depths it was told.
class RecordingFormLogic : public rt::UIFormLogic {
public:
    void OnInit(const std::any& userData) override {
        UIFormLogic::OnInit(userData);
        ++inits;
    }
    void OnOpen(const std::any& userData) override {
        UIFormLogic::OnOpen(userData);
        ++opens;
    }
    void OnUpdate(float, float) override { ++updates; }
    void OnDepthChanged(int uiGroupDepth, int depthInUIGroup) override {
        depths.emplace_back(uiGroupDepth, depthInUIGroup);
    }
    int inits = 0;
    int opens = 0;
    int updates = 0;
    // Pairs of group depth and depth within the group, in the order they were told, so back() is
    // the current place.
    std::vector<std::pair<int, int>> depths;
};

constexpr const char* kForm = "Assets/Game/UI/Form/Panel.prefab";

class UIManagerTest : public test::ResourceWorld {
protected:
    void SetUp() override {
        ResourceWorld::SetUp();
        // The prefab refers to its component by this string, so the type has to be registered
        // before the form is loaded.
        rt::ComponentTypeRegistry::Register<RecordingFormLogic>("RecordingFormLogic");
        assets.Write(kForm, R"({"name": "Panel", "components": [{"type": "RecordingFormLogic"}]})");
        events = manager->gameObject()->AddComponent<rt::EventManager>();
        ui = manager->gameObject()->AddComponent<rt::UIManager>();
        ASSERT_TRUE(ui->AddUIGroup("3", 3));
        // A second group of the same name is refused and the first keeps its depth: the stacking
        // test still sees 3, not 5.
        EXPECT_FALSE(ui->AddUIGroup("3", 5));
        // The plus sign turns the lambda into a plain function pointer. Such a lambda cannot
        // capture the fixture, which is why the handlers write through static pointers.
        events->Subscribe(rt::OpenUIFormSuccessEventArgs::EventId(), +[](void*, rt::GameEventArgs& e) {
            auto& args = static_cast<rt::OpenUIFormSuccessEventArgs&>(e);
            // any_cast throws if the user data is not an int, so tests that open a form must pass
            // an int.
            successes->push_back({args.uiForm, std::any_cast<int>(args.userData)});
        });
        events->Subscribe(rt::OpenUIFormFailureEventArgs::EventId(), +[](void*, rt::GameEventArgs& e) {
            failures->push_back(static_cast<rt::OpenUIFormFailureEventArgs&>(e).errorMessage);
        });
        // The pointers are shared by all tests of this fixture, so each SetUp must aim them at its
        // own vectors before a form is opened.
        successes = &opened;
        failures = &failed;
    }
    // The cast is unchecked and holds only for forms built from the prefab that carries a
    // RecordingFormLogic.
    static RecordingFormLogic* Logic(rt::UIForm* form) { return static_cast<RecordingFormLogic*>(form->Logic()); }

    static inline std::vector<std::pair<rt::UIForm*, int>>* successes = nullptr;
    static inline std::vector<std::string>* failures = nullptr;
    std::vector<std::pair<rt::UIForm*, int>> opened;
    std::vector<std::string> failed;
    rt::EventManager* events = nullptr;
    rt::UIManager* ui = nullptr;
};

TEST_F(UIManagerTest, OpensFormsOnTopOfTheirGroupAndRestacksOnClose) {
    const int first = ui->OpenUIForm(kForm, "3", 0, 1);
    const int second = ui->OpenUIForm(kForm, "3", 0, 2);
    // No frame has run since the request, so the form is still loading.
    EXPECT_TRUE(ui->IsLoadingUIForm(first));
    Step(3);
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0].second, 1);  // the caller's user data comes back with the report
    rt::UIForm* bottom = ui->GetUIForm(first);
    rt::UIForm* top = ui->GetUIForm(second);
    ASSERT_NE(bottom, nullptr);
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(bottom->transform()->parent(), ui->GetUIGroup("3")->Helper()->transform());
    // Depth within the group counts from 1 at the bottom: the form opened first gets 1 and the
    // next gets 2.
    EXPECT_EQ(Logic(bottom)->depths.back(), (std::pair{3, 1}));
    EXPECT_EQ(Logic(top)->depths.back(), (std::pair{3, 2}));
    EXPECT_TRUE(Logic(top)->Available());
    EXPECT_GE(Logic(top)->updates, 1);

    ui->CloseUIForm(first);
    // With the bottom form gone, the top one moves from 2 down to 1 and is told at once, with no
    // Step between.
    EXPECT_EQ(Logic(top)->depths.back(), (std::pair{3, 1}));
    EXPECT_FALSE(bottom->gameObject()->activeSelf());
    EXPECT_EQ(ui->PooledInstanceCount(), 1);

    ui->GetUIGroup("3")->SetDepth(6);
    EXPECT_EQ(Logic(top)->depths.back(), (std::pair{6, 1}));
}

TEST_F(UIManagerTest, AClosedInstanceIsReusedAtOnceWithoutANewInit) {
    const int first = ui->OpenUIForm(kForm, "3", 0, 1);
    Step(2);
    rt::UIForm* form = ui->GetUIForm(first);
    ASSERT_NE(form, nullptr);
    ui->CloseUIForm(form);
    // A closed form gives up its serial id, but the pointer remains usable because the instance
    // waits in the pool.
    EXPECT_EQ(form->SerialId(), 0);
    const int again = ui->OpenUIForm(kForm, "3", 0, 2);
    // The form is found without a Step, since the pooled instance is opened within the call
    // itself.
    EXPECT_EQ(ui->GetUIForm(again), form);  // no load
    EXPECT_EQ(Logic(form)->inits, 1);
    EXPECT_EQ(Logic(form)->opens, 2);
    EXPECT_EQ(ui->PooledInstanceCount(), 0);
}

TEST_F(UIManagerTest, ClosingALoadCancelsItAndFailuresAreReported) {
    const int cancelled = ui->OpenUIForm(kForm, "3", 0, 1);
    ui->CloseUIForm(cancelled);
    EXPECT_FALSE(ui->IsLoadingUIForm(cancelled));
    ui->OpenUIForm("Assets/Game/UI/Form/Missing.prefab", "3", 0, 2);
    Step(3);
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(ui->UIFormCount(), 0);
    EXPECT_EQ(manager->HoldCount(kForm), 0);  // the cancelled load's asset was given back
    // The one failure is the missing prefab; the cancelled load reports neither success nor
    // failure.
    ASSERT_EQ(failed.size(), 1u);
    EXPECT_NE(failed[0].find("Missing.prefab"), std::string::npos) << failed[0];

    // An unknown group or serial id throws at the call and does not go through the failure event.
    EXPECT_THROW(ui->OpenUIForm(kForm, "9", 0, 3), std::logic_error);
    EXPECT_THROW(ui->CloseUIForm(12345), std::logic_error);
}

TEST_F(UIManagerTest, AnObjectWithoutALogicFailsToOpen) {
    // Replaces the prefab from SetUp with one that has no components, before anything has loaded
    // it.
    assets.Write(kForm, R"({"name": "Panel"})");
    ui->OpenUIForm(kForm, "3", 0, 1);
    Step(3);
    EXPECT_TRUE(opened.empty());
    ASSERT_EQ(failed.size(), 1u);
    EXPECT_NE(failed[0].find("can not get UI form logic"), std::string::npos) << failed[0];
    EXPECT_EQ(ui->PooledInstanceCount(), 0);  // the broken build is not kept
    EXPECT_EQ(manager->HoldCount(kForm), 0);
}

}  // namespace
