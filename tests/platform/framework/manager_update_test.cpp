// The framework managers' frame work: every shown entity's logic and every open form is updated
// exactly once per engine frame with that frame's delta, entity logics first, then forms, then the
// event dispatch, whatever order the managers were enabled in.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/resources/resource_world.h"
#include "platform/framework/entity_manager.h"
#include "platform/framework/event_manager.h"
#include "platform/framework/ui_manager.h"
#include "platform/scene_loader/component_type_registry.h"

namespace {

std::vector<std::string>* frameLog = nullptr;

class LoggingEntityLogic : public rt::EntityLogic {
public:
    void OnUpdate(float elapseSeconds, float) override {
        ++updates;
        elapsed += elapseSeconds;
        frameLog->push_back("entity");
    }
    int updates = 0;
    double elapsed = 0;
};

class LoggingFormLogic : public rt::UIFormLogic {
public:
    void OnUpdate(float elapseSeconds, float) override {
        ++updates;
        elapsed += elapseSeconds;
        frameLog->push_back("form");
    }
    int updates = 0;
    double elapsed = 0;
};

// Queues one event in every frame's component update, so each frame has a dispatch to place.
class EventEveryFrame : public rt::Component {
public:
    rt::EventManager* events = nullptr;

protected:
    void Update() override { events->Fire(this, rt::ShowEntityFailureEventArgs::Create(0, "", "", "", nullptr)); }
};

constexpr const char* kEntity = "Assets/Game/Entity/Npc/Walker.prefab";
constexpr const char* kForm = "Assets/Game/UI/Form/Hud.prefab";

class ManagerUpdateTest : public test::ResourceWorld {
protected:
    void SetUp() override {
        ResourceWorld::SetUp();
        frameLog = &log;
        rt::ComponentTypeRegistry::Register<LoggingEntityLogic>("LoggingEntityLogic");
        rt::ComponentTypeRegistry::Register<LoggingFormLogic>("LoggingFormLogic");
        assets.Write(kEntity, R"({"name": "Walker", "components": [{"type": "LoggingEntityLogic"}]})");
        assets.Write(kForm, R"({"name": "Hud", "components": [{"type": "LoggingFormLogic"}]})");
        // Enabled as the launch scene does: the event manager before the entity and UI managers.
        rt::GameObject* framework = manager->gameObject();
        events = framework->AddComponent<rt::EventManager>();
        entities = framework->AddComponent<rt::EntityManager>();
        ui = framework->AddComponent<rt::UIManager>();
        events->Subscribe(
            rt::ShowEntityFailureEventArgs::EventId(), +[](void*, rt::GameEventArgs&) { frameLog->push_back("event"); });
        ASSERT_TRUE(entities->AddEntityGroup("Npc", 60, 4, 60, 0));
        ASSERT_TRUE(ui->AddUIGroup("Hud", 1));
        entities->ShowEntity(1, &typeid(LoggingEntityLogic), kEntity, "Npc", 0);
        const int form = ui->OpenUIForm(kForm, "Hud", 0);
        Step(2);  // loaded and shown
        ASSERT_NE(entities->GetEntity(1), nullptr);
        ASSERT_NE(ui->GetUIForm(form), nullptr);
        entityLogic = static_cast<LoggingEntityLogic*>(entities->GetEntity(1)->Logic());
        formLogic = static_cast<LoggingFormLogic*>(ui->GetUIForm(form)->Logic());
        entityLogic->updates = formLogic->updates = 0;
        entityLogic->elapsed = formLogic->elapsed = 0;
        log.clear();
    }
    void TearDown() override {
        ResourceWorld::TearDown();
        frameLog = nullptr;
    }

    std::vector<std::string> log;
    rt::EventManager* events = nullptr;
    rt::EntityManager* entities = nullptr;
    rt::UIManager* ui = nullptr;
    LoggingEntityLogic* entityLogic = nullptr;
    LoggingFormLogic* formLogic = nullptr;
};

TEST_F(ManagerUpdateTest, EntityLogicsAndFormsUpdateOncePerFrameWithTheFrameDelta) {
    constexpr int kFrames = 12;
    Step(kFrames);
    EXPECT_EQ(entityLogic->updates, kFrames);
    EXPECT_EQ(formLogic->updates, kFrames);
    EXPECT_NEAR(entityLogic->elapsed, kFrames * kFrameDelta, 1e-5);
    EXPECT_NEAR(formLogic->elapsed, kFrames * kFrameDelta, 1e-5);
}

TEST_F(ManagerUpdateTest, EntityLogicsThenFormsRunBeforeTheEventDispatch) {
    Spawn("Sender")->AddComponent<EventEveryFrame>()->events = events;
    Step(1);  // the sender starts; its first event is dispatched in this frame
    log.clear();
    Step(2);
    const std::vector<std::string> expected{"entity", "form", "event", "entity", "form", "event"};
    EXPECT_EQ(log, expected);
}

}  // namespace
