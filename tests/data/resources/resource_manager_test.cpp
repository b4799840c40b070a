/*
 * Exercises a loader that takes requests at once but answers them through callbacks during a later
 * frame. Tests write real files into the asset folder, send requests, step the simulated engine
 * and then inspect what came back. Besides the timing they cover decoding by asset type, refused
 * paths, cached copies with hold counts, callbacks that throw, and the registry that ties a type
 * name to a setting class. Outcomes must be read after a step, since none exist before it.
 */
#include "platform/framework/resource_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "data/resources/resource_world.h"
#include "platform/framework/assets/setting_asset_registry.h"
#include "platform/framework/assets/text_asset.h"
#include "platform/framework/base_component.h"
#include "platform/tasks/task_test_support.h"

namespace {

class CountSetting : public rt::SettingAsset {
public:
    // The default of 1 differs from the 7 and 3 used in the JSON below, so a field that was not
    // read would show.
    int count = 1;

    template <class Visitor>
    void VisitFields(Visitor& v) {
        // The name given here is the JSON key, and it also appears in the error message when the
        // value has the wrong type.
        v.Field("count", count);
    }
};

// What one request was answered with.
struct Outcome {
    std::int64_t frame = 0;
    std::string assetName;
    // Not owned here. It stays usable while the manager counts a hold on it, and it is null for a
    // failure.
    rt::Asset* asset = nullptr;
    // Empty on success, so comparing it with a status also proves that the failure callback ran.
    std::optional<rt::LoadResourceStatus> status;
    std::string errorMessage;
};

class ResourceManagerTest : public test::ResourceWorld {
protected:
    void SetUp() override {
        ResourceWorld::SetUp();
        // Runs before each test of the fixture; repeating the same name with the same class is
        // allowed.
        rt::SettingAssetRegistry::Register<CountSetting>("CountSetting");
    }

    // Requests `path` and appends its answer (exactly one) to `outcomes`.
    void Load(const std::string& path, const rt::AssetType& type = rt::TextAsset::Type()) {
        // Both callbacks capture the fixture, so the answer has to arrive while the test is alive.
        rt::LoadAssetCallbacks callbacks;
        callbacks.success = [this](const std::string& name, rt::Asset* asset, float duration, void*) {
            EXPECT_GE(duration, 0);
            outcomes.push_back(Outcome{rt::Time::frameCount(), name, asset, std::nullopt, {}});
        };
        callbacks.failure = [this](const std::string& name, rt::LoadResourceStatus status,
                                   const std::string& message, void*) {
            outcomes.push_back(Outcome{rt::Time::frameCount(), name, nullptr, status, message});
        };
        manager->LoadAsset(path, type, std::move(callbacks));
    }

    std::vector<Outcome> outcomes;
};

// Makes one request from its Update, in the frame it is told to.
class Requester : public rt::Component {
public:
    std::function<void()> request;

protected:
    void Update() override {
        // The member is emptied before the call, so the request is made in one frame only, and the
        // function being run stays alive in the temporary.
        if (request) std::exchange(request, nullptr)();
    }
};

TEST_F(ResourceManagerTest, AnswersOnTheNextFrameAfterTheUpdates) {
    // The explicit length of 9 counts three letters, the zero byte and five more letters. Without
    // it the string would end after "raw".
    assets.Write("Assets/Game/Table/Level.bytes", std::string("raw\0bytes", 9));
    test::PhaseLog phases;
    Spawn("Recorder")->AddComponent<test::PhaseRecorder>()->log = &phases;
    auto* requester = Spawn("Requester")->AddComponent<Requester>();
    Step();
    // Forgets the first frame, so the log starts with the frame that makes the request.
    phases.clear();

    rt::LoadAssetCallbacks callbacks;
    rt::Asset* delivered = nullptr;
    callbacks.success = [&](const std::string& name, rt::Asset* asset, float, void* userData) {
        phases.push_back("loaded " + name);
        EXPECT_EQ(userData, &phases);
        delivered = asset;
    };
    requester->request = [&] {
        // The address of the log doubles as user data, which the callback checks has come back
        // unchanged.
        manager->LoadAsset("Assets/Game/Table/Level.bytes", rt::TextAsset::Type(), callbacks, &phases);
        phases.push_back("requested");
    };
    Step(2);
    // The first three entries belong to the requesting frame and the last three to the next one.
    // The answer therefore falls between Update and LateUpdate of the following frame.
    EXPECT_EQ(phases, (test::PhaseLog{"Update", "requested", "LateUpdate", "Update",
                                      "loaded Assets/Game/Table/Level.bytes", "LateUpdate"}));
    auto* text = dynamic_cast<rt::TextAsset*>(delivered);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->bytes(), std::string_view("raw\0bytes", 9));
    EXPECT_EQ(text->name(), "Assets/Game/Table/Level.bytes");
    // Three further frames would expose a request that is answered again.
    Step(3);
    EXPECT_EQ(std::count_if(phases.begin(), phases.end(),
                            [](const std::string& p) { return p.starts_with("loaded"); }),
              1)
        << "one answer per request";
}

TEST_F(ResourceManagerTest, ARequestMadeWhileAnsweringWaitsForTheNextFrame) {
    assets.Write("Assets/Game/a.txt", "a");
    std::vector<std::int64_t> frames;
    rt::LoadAssetCallbacks second;
    second.success = [&](const std::string&, rt::Asset*, float, void*) {
        frames.push_back(rt::Time::frameCount());
    };
    rt::LoadAssetCallbacks first;
    first.success = [&](const std::string&, rt::Asset*, float, void*) {
        frames.push_back(rt::Time::frameCount());
        // This request is made from inside an answer. If it joined the batch being answered, both
        // frame numbers would be equal.
        manager->LoadAsset("Assets/Game/a.txt", rt::TextAsset::Type(), second);
    };
    Step();
    manager->LoadAsset("Assets/Game/a.txt", rt::TextAsset::Type(), first);
    // The request was made after frame 1, so the first answer comes in frame 2 and the nested one
    // in frame 3. The third step leaves room for a stray extra answer.
    Step(3);
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0], 2);
    EXPECT_EQ(frames[1], 3);
}

TEST_F(ResourceManagerTest, DecodesSettingAssetsByTheirTypeName) {
    // The "$type" entry selects the class to build, and "note", which matches no field, is skipped
    // without an error.
    assets.Write("Assets/Game/Setting/Count.asset",
                 R"({"$type": "CountSetting", "count": 7, "note": "ignored"})");
    Load("Assets/Game/Setting/Count.asset", rt::SettingAsset::Type());
    Step();
    ASSERT_EQ(outcomes.size(), 1u);
    auto* setting = dynamic_cast<CountSetting*>(outcomes[0].asset);
    ASSERT_NE(setting, nullptr);
    EXPECT_EQ(setting->count, 7);
    EXPECT_EQ(setting->name(), "Assets/Game/Setting/Count.asset");
}

TEST_F(ResourceManagerTest, FailuresAnswerThroughTheFailureCallback) {
    // The text stops where the value of "count" should be, so parsing fails before any type is
    // looked up.
    assets.Write("Assets/Game/Setting/Broken.asset", R"({"$type": "CountSetting", "count": )");
    assets.Write("Assets/Game/Setting/Unknown.asset", R"({"$type": "NoSuchSetting"})");
    assets.Write("Assets/Game/Setting/WrongField.asset", R"({"$type": "CountSetting", "count": "seven"})");
    test::WriteBytes(assets.outside() / "Secret.asset", R"({"$type": "CountSetting"})");
    std::filesystem::create_symlink(assets.outside() / "Secret.asset",
                                    assets.root() / "Game" / "Linked.asset");

    struct Case {
        const char* path;
        rt::LoadResourceStatus status;
        // Each of these parts must occur in the message; the rest of the wording is left open.
        std::vector<std::string> messageParts;
    };
    const Case cases[] = {
        {"Assets/Game/Setting/Missing.asset",
         rt::LoadResourceStatus::NotExist,
         {"Assets/Game/Setting/Missing.asset"}},
        {"Assets/Game/Setting/Broken.asset",
         rt::LoadResourceStatus::AssetError,
         {"Assets/Game/Setting/Broken.asset", "not valid JSON"}},
        {"Assets/Game/Setting/Unknown.asset",
         rt::LoadResourceStatus::AssetError,
         {"Assets/Game/Setting/Unknown.asset", "'$type'", "NoSuchSetting"}},
        {"Assets/Game/Setting/WrongField.asset",
         rt::LoadResourceStatus::AssetError,
         {"Assets/Game/Setting/WrongField.asset", "'count'"}},
        // Both name a real, well-formed file: a success would mean it was read.
        {"Assets/Game/../../outside/Secret.asset",
         rt::LoadResourceStatus::InvalidPath,
         {"Assets/Game/../../outside/Secret.asset", "refused"}},
        {"Assets/Game/Linked.asset",
         rt::LoadResourceStatus::InvalidPath,
         {"Assets/Game/Linked.asset", "refused"}},
    };
    // All requests go out before a single step, so one frame has to answer the whole batch.
    for (const Case& c : cases) Load(c.path, rt::SettingAsset::Type());
    Step();
    // Fatal because the loop pairs answers and cases by index. That pairing also pins that answers
    // come in request order.
    ASSERT_EQ(outcomes.size(), std::size(cases));
    for (size_t i = 0; i < outcomes.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.path);
        EXPECT_EQ(outcomes[i].assetName, c.path);
        EXPECT_EQ(outcomes[i].status, c.status);
        for (const std::string& part : c.messageParts) {
            EXPECT_NE(outcomes[i].errorMessage.find(part), std::string::npos) << outcomes[i].errorMessage;
        }
        // A failed load must leave no hold behind, since the caller got no asset to unload.
        EXPECT_EQ(manager->HoldCount(c.path), 0);
    }
}

TEST_F(ResourceManagerTest, WithoutAnAssetFolderRequestsFailAsNotReady) {
    assets.Write("Assets/Game/a.txt", "a");
    // An empty path unsets the folder. The file itself exists, so the failure can only come from
    // the missing root.
    manager->SetAssetRoot({});
    Load("Assets/Game/a.txt");
    Step();
    ASSERT_EQ(outcomes.size(), 1u);
    EXPECT_EQ(outcomes[0].status, rt::LoadResourceStatus::NotReady);
    EXPECT_NE(outcomes[0].errorMessage.find("Assets/Game/a.txt"), std::string::npos)
        << outcomes[0].errorMessage;
}

TEST_F(ResourceManagerTest, CachesByPathAndFreesAtTheLastRelease) {
    const std::string path = "Assets/Game/Table/Level.bytes";
    assets.Write(path, "first");
    // Two requests for one path are pending before either is answered. They share one asset but
    // count as two holds, so it takes two unloads to free it.
    Load(path);
    Load(path);
    Step();
    ASSERT_EQ(outcomes.size(), 2u);
    ASSERT_EQ(outcomes[0].asset, outcomes[1].asset) << "one copy per path";
    EXPECT_EQ(manager->HoldCount(path), 2);

    // The file changes while the asset is cached, so the text shows whether a later answer came
    // from the cache or from disk.
    assets.Write(path, "second");
    manager->UnloadAsset(outcomes[0].asset);
    EXPECT_EQ(manager->HoldCount(path), 1);
    EXPECT_EQ(static_cast<rt::TextAsset*>(outcomes[1].asset)->text(), "first") << "still held, still alive";

    manager->UnloadAsset(outcomes[1].asset);
    EXPECT_EQ(manager->HoldCount(path), 0);
    // Null is accepted and ignored.
    manager->UnloadAsset(nullptr);

    Load(path);
    Step();
    ASSERT_EQ(outcomes.size(), 3u);
    EXPECT_EQ(static_cast<rt::TextAsset*>(outcomes[2].asset)->text(), "second") << "read again once freed";
}

TEST_F(ResourceManagerTest, ADecodingIsCachedApartFromAnother) {
    const std::string path = "Assets/Game/Setting/Count.asset";
    assets.Write(path, R"({"$type": "CountSetting"})");
    Load(path, rt::SettingAsset::Type());
    Load(path, rt::TextAsset::Type());
    Step();
    ASSERT_EQ(outcomes.size(), 2u);
    EXPECT_NE(dynamic_cast<CountSetting*>(outcomes[0].asset), nullptr);
    EXPECT_NE(dynamic_cast<rt::TextAsset*>(outcomes[1].asset), nullptr);
    // The count is summed over the decodings of a path: one hold as a setting and one as text make
    // 2.
    EXPECT_EQ(manager->HoldCount(path), 2);
}

TEST_F(ResourceManagerTest, AThrowingCallbackCostsTheOthersNothing) {
    assets.Write("Assets/Game/a.txt", "a");
    rt::LoadAssetCallbacks throwing;
    throwing.success = [](const std::string&, rt::Asset*, float, void*) {
        throw std::runtime_error("caller broke");
    };
    // The throwing request goes first, so the answer to the second proves that the batch carried
    // on after the exception.
    manager->LoadAsset("Assets/Game/a.txt", rt::TextAsset::Type(), throwing);
    Load("Assets/Game/a.txt");
    Step();
    EXPECT_EQ(outcomes.size(), 1u);
    ASSERT_EQ(hookErrors.size(), 1u);
    EXPECT_EQ(hookErrors[0].message, "caller broke");
    // The exception is reported under a hook name that mentions ResourceManager.
    EXPECT_NE(hookErrors[0].hook.find("ResourceManager"), std::string::npos) << hookErrors[0].hook;
}

TEST_F(ResourceManagerTest, InitResourcesChecksTheFolderOnALaterFrame) {
    struct Case {
        const char* name;
        std::filesystem::path root;
        bool succeeds;
        std::string messagePart;
    };
    const Case cases[] = {
        {"existing folder", assets.root(), true, ""},
        {"missing folder", assets.root() / "Nowhere", false, (assets.root() / "Nowhere").string()},
        {"no folder set", {}, false, "no asset folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        manager->SetAssetRoot(c.root);
        std::optional<bool> succeeded;
        std::string message;
        manager->InitResources([&](bool ok, const std::string& error) {
            succeeded = ok;
            message = error;
        });
        // The result must not arrive inside the InitResources call itself, even when the folder is
        // plainly missing.
        EXPECT_FALSE(succeeded.has_value());
        Step();
        ASSERT_TRUE(succeeded.has_value());
        EXPECT_EQ(*succeeded, c.succeeds);
        // Searching for an empty part finds it at position 0, so the successful case accepts any
        // message.
        EXPECT_NE(message.find(c.messagePart), std::string::npos) << message;
    }
}

TEST_F(ResourceManagerTest, EditorResourceModeFollowsTheBaseComponent) {
    // With no base component spawned yet, the mode reads as false.
    EXPECT_FALSE(manager->EditorResourceMode());
    auto* base = Spawn("Base")->AddComponent<rt::BaseComponent>();
    base->SetEditorResourceMode(true);
    EXPECT_TRUE(manager->EditorResourceMode());
}

TEST_F(ResourceManagerTest, ARequestNeedsASuccessCallback) {
    // A missing success callback is rejected by an exception at the call, not through a failure
    // answer in a later frame.
    EXPECT_THROW(manager->LoadAsset("Assets/Game/a.txt", rt::TextAsset::Type(), {}), std::invalid_argument);
    EXPECT_THROW(manager->InitResources({}), std::invalid_argument);
}

TEST(SettingAssetRegistry, ANameServesOneClass) {
    // This test has no fixture, so it registers the class itself and does not depend on whether
    // other tests ran before it.
    rt::SettingAssetRegistry::Register<CountSetting>("CountSetting");
    EXPECT_NO_THROW(rt::SettingAssetRegistry::Register<CountSetting>("CountSetting"));
    struct OtherCount : CountSetting {};
    // A name already taken by one class cannot be given to another, even one derived from it. The
    // Read below shows the name still works after the rejected attempt.
    EXPECT_THROW(rt::SettingAssetRegistry::Register<OtherCount>("CountSetting"), std::logic_error);
    auto record = rt::SettingAssetRegistry::Read(R"({"$type": "CountSetting", "count": 3})", "count.asset");
    auto* count = dynamic_cast<CountSetting*>(record.get());
    ASSERT_NE(count, nullptr);
    EXPECT_EQ(count->count, 3);
}

}  // namespace
