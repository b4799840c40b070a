/*
 * Exercises scene loading and unloading through rt::SceneManager: the events fired, the state
 * queries, the exceptions on repeated calls and the cleanup after a failed load. A test writes
 * scene JSON into the asset store, makes a request and then calls Step so that the engine can
 * carry it out. SceneEventLog records the resulting events, and the tests compare that record with
 * the manager's answers and the engine's own scene list.
 */
#include "platform/framework/scene_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/resources/resource_world.h"
#include "platform/framework/event_manager.h"
#include "platform/scene_loader/scene_loader_fixtures.h"

namespace {

constexpr const char* kYard = "Assets/Game/Scene/Yard.scene";

// Writes down every scene event the manager fires, in dispatch order.
class SceneEventLog {
public:
    // One record per event. userData is compared by address, to show that the caller's pointer
    // comes back untouched.
    struct Entry {
        std::string kind;
        std::string sceneAssetName;
        std::string detail;  // progress or error message
        void* userData;
    };

    void SubscribeOn(rt::EventManager& events) {
        // All four event ids share one handler, which tells them apart by type. The handlers are
        // bound to this log's address, so the log must not move while subscribed.
        events.Subscribe(rt::LoadSceneSuccessEventArgs::EventId(),
                         rt::EventHandler::Bind(this, &SceneEventLog::OnEvent));
        events.Subscribe(rt::LoadSceneFailureEventArgs::EventId(),
                         rt::EventHandler::Bind(this, &SceneEventLog::OnEvent));
        events.Subscribe(rt::LoadSceneUpdateEventArgs::EventId(),
                         rt::EventHandler::Bind(this, &SceneEventLog::OnEvent));
        events.Subscribe(rt::UnloadSceneSuccessEventArgs::EventId(),
                         rt::EventHandler::Bind(this, &SceneEventLog::OnEvent));
    }

    std::vector<std::string> Kinds() const {
        std::vector<std::string> kinds;
        for (const Entry& e : entries) kinds.push_back(e.kind);
        return kinds;
    }

    std::vector<Entry> entries;

private:
    void OnEvent(void* /*sender*/, rt::GameEventArgs& e) {
        if (auto* s = dynamic_cast<rt::LoadSceneSuccessEventArgs*>(&e)) {
            entries.push_back({"success", s->sceneAssetName, "", s->userData});
        } else if (auto* f = dynamic_cast<rt::LoadSceneFailureEventArgs*>(&e)) {
            entries.push_back({"failure", f->sceneAssetName, f->errorMessage, f->userData});
        } else if (auto* u = dynamic_cast<rt::LoadSceneUpdateEventArgs*>(&e)) {
            // Progress goes into the kind, so Kinds() alone checks both order and values.
            // std::to_string prints six decimals: progress 1 becomes "update 1.000000".
            entries.push_back({"update " + std::to_string(u->progress), u->sceneAssetName, "", u->userData});
        } else if (auto* x = dynamic_cast<rt::UnloadSceneSuccessEventArgs*>(&e)) {
            entries.push_back({"unloaded", x->sceneAssetName, "", x->userData});
        }
    }
};

class SceneManagerTest : public test::ResourceWorld {
protected:
    void SetUp() override {
        // The base must be set up first: Spawn, assets and the engine used below come from it.
        ResourceWorld::SetUp();
        test::RegisterTestComponentTypes();
        rt::GameObject* managers = Spawn("Managers");
        events = managers->AddComponent<rt::EventManager>();
        scenes = managers->AddComponent<rt::SceneManager>();
        log.SubscribeOn(*events);
        // Car is listed before Spare yet refers to its wheel, so the reference can only be
        // resolved once the later object exists too.
        assets.Write(kYard, R"({"objects": [
            {"name": "Car", "components": [{"type": "FixtureBody", "fields": {"wheel": "Spare#FixtureWheel"}}]},
            {"name": "Spare", "components": [{"type": "FixtureWheel", "fields": {"radius": 0.3}}]}]})");
    }

    rt::Scene* EngineScene(const std::string& name) const {
        for (const auto& s : engine->scenes()) {
            // A scene that is still listed but not loaded counts as absent.
            if (s->name() == name && s->isLoaded()) return s.get();
        }
        return nullptr;
    }

    rt::EventManager* events = nullptr;
    rt::SceneManager* scenes = nullptr;
    SceneEventLog log;
    int userData = 0;
};

TEST_F(SceneManagerTest, LoadReportsProgressThenSuccessAndBuildsTheScene) {
    scenes->LoadScene(kYard, 0, &userData);
    // Checked before any Step: the request is pending as soon as LoadScene returns, and the load
    // finishes during the steps.
    EXPECT_TRUE(scenes->SceneIsLoading(kYard));
    Step(3);

    EXPECT_EQ(log.Kinds(), (std::vector<std::string>{"update 0.000000", "update 1.000000", "success"}));
    for (const auto& e : log.entries) {
        EXPECT_EQ(e.sceneAssetName, kYard);
        EXPECT_EQ(e.userData, &userData);
    }
    EXPECT_FALSE(scenes->SceneIsLoading(kYard));
    ASSERT_TRUE(scenes->SceneIsLoaded(kYard));
    rt::Scene* yard = scenes->GetLoadedScene(kYard);
    // The manager must hand out the very scene the engine lists, found there under the name "Yard"
    // without folder or extension.
    ASSERT_EQ(yard, EngineScene("Yard"));
    rt::GameObject* car = yard->FindRoot("Car");
    ASSERT_NE(car, nullptr);
    // 0.3 proves the order: with Car awake before Spare's fields were read this would be 0, and
    // with the reference unresolved it would be -1.
    EXPECT_FLOAT_EQ(car->GetComponent<test::FixtureBody>()->wheelRadiusAtAwake, 0.3f);
    EXPECT_EQ(manager->HoldCount(kYard), 0) << "the file is released once built";
    EXPECT_THROW(scenes->LoadScene(kYard), std::logic_error);
}

TEST_F(SceneManagerTest, UnloadReportsSuccessAndRemovesTheScene) {
    scenes->LoadScene(kYard);
    Step(3);
    // Drops the load events, so the comparison below sees only what the unload fires.
    log.entries.clear();

    scenes->UnloadScene(kYard, &userData);
    // The manager stops counting the scene as loaded during the call itself, before the engine
    // steps again.
    EXPECT_FALSE(scenes->SceneIsLoaded(kYard));
    Step(2);
    ASSERT_EQ(log.Kinds(), std::vector<std::string>{"unloaded"});
    EXPECT_EQ(log.entries[0].sceneAssetName, kYard);
    EXPECT_EQ(log.entries[0].userData, &userData);
    EXPECT_EQ(EngineScene("Yard"), nullptr);
    EXPECT_THROW(scenes->UnloadScene(kYard), std::logic_error);
}

TEST_F(SceneManagerTest, FailuresAreReportedAndLeaveNoScene) {
    struct Case {
        const char* what;
        const char* path;
        const char* contents;  // null: no file
        // Fragments that must each occur somewhere in the error message; the full wording is left
        // free.
        std::vector<std::string> inMessage;
    };
    // In the dangling case "Car#FixtureWheel" names an object that exists, but Car carries only a
    // FixtureBody, so it is the component part that cannot be found.
    const Case cases[] = {
        {"missing file", "Assets/Game/Scene/Nowhere.scene", nullptr, {"Nowhere.scene"}},
        {"dangling reference",
         "Assets/Game/Scene/Broken.scene",
         R"({"objects": [{"name": "Car", "components": [{"type": "FixtureBody", "fields": {"wheel": "Car#FixtureWheel"}}]}]})",
         {"Broken.scene", "object 'Car'", "field 'wheel'"}},
        {"unknown type, found as the file decodes",
         "Assets/Game/Scene/Alien.scene",
         R"({"objects": [{"name": "Ufo", "components": [{"type": "Saucer"}]}]})",
         {"Alien.scene", "object 'Ufo'", "field 'components[0].type'"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        log.entries.clear();
        if (c.contents != nullptr) assets.Write(c.path, c.contents);
        const size_t scenesBefore = engine->scenes().size();
        scenes->LoadScene(c.path, 0, &userData);
        Step(3);

        // Stops here on an empty log, since back() below needs at least one entry.
        ASSERT_FALSE(log.entries.empty());
        // Only the last event is checked, because progress updates may come before the failure.
        const auto& last = log.entries.back();
        EXPECT_EQ(last.kind, "failure");
        EXPECT_EQ(last.sceneAssetName, c.path);
        EXPECT_EQ(last.userData, &userData);
        for (const std::string& part : c.inMessage)
            EXPECT_NE(last.detail.find(part), std::string::npos) << last.detail;
        EXPECT_FALSE(scenes->SceneIsLoaded(c.path));
        EXPECT_FALSE(scenes->SceneIsLoading(c.path));
        // Comparing counts also catches a half-built scene left behind under any name.
        EXPECT_EQ(engine->scenes().size(), scenesBefore);
    }
}

}  // namespace
