/*
 * Runs the callback, awaitable and cancellable loads, and the sprite load built beside them,
 * against a resource manager on a scratch asset store. A test starts its loads, advances frames
 * with Step, and then compares what arrived with the manager's hold count for the path, so both
 * the result and the ownership of holds are checked. The two fixtures write their asset files in
 * SetUp and hand out callbacks that append to a list in the fixture. That list has to be read
 * after a Step, because loads answer on a later frame.
 */
#include "data/resource_utility.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/resources/resource_world.h"
#include "platform/framework/assets/setting_asset_registry.h"
#include "platform/framework/assets/text_asset.h"
#include "platform/tasks/task_test_support.h"
#include "support/png_bytes.h"
#include "support/task_error.h"

namespace {

using test::ErrorOf;

using Game::ResourceUtility;

// The class most loads ask for. Its one member lets a test tell a record read from the file from a
// default-constructed one.
class LabelSetting : public rt::SettingAsset {
public:
    std::string label;

    template <class Visitor>
    void VisitFields(Visitor& v) {
        v.Field("label", label);
    }
};

// Parses without error under its own type name but is no LabelSetting, so a load of it fails on
// the class and not on the text.
class OtherSetting : public rt::SettingAsset {
public:
    template <class Visitor>
    void VisitFields(Visitor&) {}
};

constexpr const char* kLabelPath = "Assets/Game/Setting/Label.asset";
constexpr const char* kOtherPath = "Assets/Game/Setting/Other.asset";
// SetUp writes no file here, so a load of this path has nothing to read.
constexpr const char* kMissingPath = "Assets/Game/Setting/Missing.asset";

class ResourceUtilityTest : public test::ResourceWorld {
protected:
    void SetUp() override {
        ResourceWorld::SetUp();
        // The name given here has to match the "$type" in the JSON below, as that is how the
        // reader finds the class to build.
        rt::SettingAssetRegistry::Register<LabelSetting>("LabelSetting");
        rt::SettingAssetRegistry::Register<OtherSetting>("OtherSetting");
        assets.Write(kLabelPath, R"({"$type": "LabelSetting", "label": "from file"})");
        assets.Write(kOtherPath, R"({"$type": "OtherSetting"})");
    }

    // A callback that records what it was given.
    ResourceUtility::LoadCompleteCallback<LabelSetting> Record() {
        return [this](LabelSetting* asset) { delivered.push_back(asset); };
    }

    // In order of arrival. A null entry means a callback came without an asset; an empty list
    // means no callback came.
    std::vector<LabelSetting*> delivered;
};

TEST_F(ResourceUtilityTest, IdsCountFromZeroAndAnAbsentCallbackTakesNone) {
    // A call without a callback returns -1 and uses up no id. The four calls therefore give -1, 0,
    // -1, 1, and the next free id is 2.
    EXPECT_EQ(ResourceUtility::LoadAssetWithAbsolutePath<LabelSetting>(kLabelPath, nullptr), -1);
    EXPECT_EQ(ResourceUtility::LoadAssetWithAbsolutePath<LabelSetting>(kLabelPath, Record()), 0);
    EXPECT_EQ(ResourceUtility::LoadAssetWithRelativePath<LabelSetting>("Setting/Label.asset", nullptr), -1);
    EXPECT_EQ(ResourceUtility::LoadAssetWithRelativePath<LabelSetting>("Setting/Label.asset", Record()), 1);
    EXPECT_EQ(ResourceUtility::NextResourceId(), 2);
    EXPECT_TRUE(delivered.empty());
    Step();
    ASSERT_EQ(delivered.size(), 2u);
    EXPECT_EQ(delivered[0], delivered[1]) << "the relative path roots at Assets/Game/";
    ASSERT_NE(delivered[0], nullptr);
    EXPECT_EQ(delivered[0]->label, "from file");
    // One hold for each of the two loads with a callback. The two calls without one leave none
    // behind, or the count would be 4.
    EXPECT_EQ(manager->HoldCount(kLabelPath), 2);
}

TEST_F(ResourceUtilityTest, AnAssetOfAnotherClassArrivesAsNullAndIsReleased) {
    ResourceUtility::LoadAssetWithAbsolutePath<LabelSetting>(kOtherPath, Record());
    Step();
    ASSERT_EQ(delivered.size(), 1u);
    EXPECT_EQ(delivered[0], nullptr);
    // The callback got null and so has nothing to hand to UnLoadAsset; the hold has to be given
    // back before that call.
    EXPECT_EQ(manager->HoldCount(kOtherPath), 0);
}

TEST_F(ResourceUtilityTest, AWithdrawnLoadNeverCallsBackAndReleasesItsAsset) {
    // Both loads name the same path, which shows that withdrawing goes by id and leaves the other
    // load alone.
    int kept = ResourceUtility::LoadAssetWithAbsolutePath<LabelSetting>(kLabelPath, Record());
    int withdrawn = ResourceUtility::LoadAssetWithAbsolutePath<LabelSetting>(kLabelPath, Record());
    ResourceUtility::TryStopLoadingResource(withdrawn);
    ResourceUtility::TryStopLoadingResource(withdrawn);  // not wanted any more: nothing
    ResourceUtility::TryStopLoadingResource(1000);       // never issued: nothing
    Step();
    EXPECT_EQ(delivered.size(), 1u) << "only load " << kept << " answers";
    EXPECT_EQ(manager->HoldCount(kLabelPath), 1) << "the withdrawn load's hold went back on arrival";
    // After delivery the hold belongs to whoever received the asset, so a late stop must not
    // release it.
    ResourceUtility::TryStopLoadingResource(kept);  // delivered already: nothing
    EXPECT_EQ(manager->HoldCount(kLabelPath), 1);
}

TEST_F(ResourceUtilityTest, AFailedCallbackLoadStaysSilent) {
    // A load that is going to fail still takes an id, here the first one.
    EXPECT_EQ(ResourceUtility::LoadAssetWithAbsolutePath<LabelSetting>(kMissingPath, Record()), 0);
    // Three frames leave room for a late callback or a late error to show up.
    Step(3);
    EXPECT_TRUE(delivered.empty());
    EXPECT_TRUE(hookErrors.empty());
}

TEST_F(ResourceUtilityTest, UnLoadAssetReleasesOneHold) {
    ResourceUtility::LoadAssetWithAbsolutePath<LabelSetting>(kLabelPath, Record());
    Step();
    ASSERT_EQ(delivered.size(), 1u);
    // Null is accepted and changes no count; the real asset then takes the count from 1 to 0.
    ResourceUtility::UnLoadAsset(nullptr);
    EXPECT_EQ(manager->HoldCount(kLabelPath), 1);
    ResourceUtility::UnLoadAsset(delivered[0]);
    EXPECT_EQ(manager->HoldCount(kLabelPath), 0);
}

TEST_F(ResourceUtilityTest, AwaitableLoadsCompleteWithTheAsset) {
    // With false the path is used as given. Without that argument it is taken relative to
    // Assets/Game/, as in the next three loads.
    auto absolute = ResourceUtility::LoadAssetAsync<LabelSetting>(kLabelPath, false);
    auto relative = ResourceUtility::LoadAssetAsync<LabelSetting>("Setting/Label.asset");
    auto otherClass = ResourceUtility::LoadAssetAsync<LabelSetting>("Setting/Other.asset");
    // The same file as above, asked for as text: the requested type decides the form, so this
    // yields the raw JSON and not a record.
    auto text = ResourceUtility::LoadAssetAsync<rt::TextAsset>("Setting/Label.asset");
    EXPECT_FALSE(absolute.IsCompleted());
    Step();
    ASSERT_TRUE(absolute.IsCompleted() && relative.IsCompleted() && otherClass.IsCompleted() &&
                text.IsCompleted());
    ASSERT_NE(absolute.Result(), nullptr);
    EXPECT_EQ(absolute.Result()->label, "from file");
    EXPECT_EQ(relative.Result(), absolute.Result());
    // A wrong class completes the task with null and keeps no hold; it does not fault it.
    EXPECT_EQ(otherClass.Result(), nullptr);
    EXPECT_EQ(manager->HoldCount(kOtherPath), 0);
    ASSERT_NE(text.Result(), nullptr);
    EXPECT_NE(text.Result()->text().find("from file"), std::string::npos);
}

TEST_F(ResourceUtilityTest, AwaitableLoadsFailNamingThePath) {
    struct Case {
        const char* name;
        // Kept as a function so that each load starts in its own turn of the loop, under its own
        // trace.
        std::function<rt::Task<LabelSetting*>()> load;
        // The full path the error must contain, even where the load was given a relative one. The
        // path with ".." is expected exactly as joined, not shortened.
        const char* path;
    };
    // This file exists but its JSON ends after the opening brace, so it fails while being read and
    // not while being looked for.
    assets.Write("Assets/Game/Setting/Broken.asset", "{");
    const Case cases[] = {
        {"missing file", [] { return ResourceUtility::LoadAssetAsync<LabelSetting>(kMissingPath, false); },
         kMissingPath},
        {"broken file, relative",
         [] { return ResourceUtility::LoadAssetAsync<LabelSetting>("Setting/Broken.asset"); },
         "Assets/Game/Setting/Broken.asset"},
        {"unsafe path", [] { return ResourceUtility::LoadAssetAsync<LabelSetting>("Setting/../../x.asset"); },
         "Assets/Game/Setting/../../x.asset"},
        {"cancellable form",
         [] {
             // Passing a token picks the cancellable overload; a default one has no source that
             // could cancel it.
             return ResourceUtility::LoadAssetAsync<LabelSetting>("Setting/Missing.asset",
                                                                  rt::CancellationToken());
         },
         kMissingPath},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rt::Task<LabelSetting*> task = c.load();
        Step();
        ASSERT_TRUE(task.IsFaulted());
        std::string message = ErrorOf(task);
        EXPECT_NE(message.find(c.path), std::string::npos) << message;
    }
}

TEST_F(ResourceUtilityTest, WithoutAResourceManagerAnAwaitableFailsAtOnce) {
    // The Step gives the destruction a frame to finish. The fixture's manager pointer must not be
    // used from here on.
    rt::Object::Destroy(manager->gameObject());
    Step();
    auto task = ResourceUtility::LoadAssetAsync<LabelSetting>(kLabelPath, false);
    Step();
    ASSERT_TRUE(task.IsFaulted());
    std::string message = ErrorOf(task);
    EXPECT_NE(message.find(kLabelPath), std::string::npos) << message;
    // The id is 1 because the awaitable load above already drew 0 from the same count. Unlike that
    // load, this one reports nothing.
    EXPECT_EQ(ResourceUtility::LoadAssetWithAbsolutePath<LabelSetting>(kLabelPath, Record()), 1);
    Step();
    EXPECT_TRUE(delivered.empty());
}

TEST_F(ResourceUtilityTest, TheCancellableAwaitableLooksAtItsTokenOnArrival) {
    struct Case {
        const char* name;
        bool cancelWhileLoading;
        bool delivers;
    };
    // Cancelling does not fault the task: it completes with null, and the hold goes back when the
    // asset arrives.
    const Case cases[] = {{"not cancelled", false, true}, {"cancelled while loading", true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh source for each case, so one case's cancellation cannot reach the next.
        rt::CancellationTokenSource source;
        auto task = ResourceUtility::LoadAssetAsync<LabelSetting>("Setting/Label.asset", source.Token());
        if (c.cancelWhileLoading) source.Cancel();
        Step();
        ASSERT_TRUE(task.IsCompleted());
        EXPECT_EQ(task.Result() != nullptr, c.delivers);
        EXPECT_EQ(manager->HoldCount(kLabelPath), c.delivers ? 1 : 0);
        // Gives the hold back, since the next case expects a count of 0 on the same path.
        if (task.Result() != nullptr) ResourceUtility::UnLoadAsset(task.Result());
    }
}

// Puts one PNG and its sprite description into the sprite folder. Sides of 12 and 10 and four
// different border values make any swapped pair visible.
class LoadSpriteTest : public test::ResourceWorld {
protected:
    void SetUp() override {
        ResourceWorld::SetUp();
        assets.Write(kCoinPath, test::PlainPng(12, 10));
        assets.Write("Assets/Game/UI/Sprites/Coin.sprite.json", R"({"border": [1, 2, 3, 4]})");
    }

    ResourceUtility::LoadCompleteCallback<rt::SpriteAsset> Record() {
        return [this](rt::SpriteAsset* sprite) { delivered.push_back(sprite); };
    }

    static constexpr const char* kCoinPath = "Assets/Game/UI/Sprites/Coin.png";
    std::vector<rt::SpriteAsset*> delivered;
};

TEST_F(LoadSpriteTest, LoadsTheNamedSpriteFromTheSpriteFolder) {
    // Compares addresses: both calls must return the very same type object.
    EXPECT_EQ(&ResourceUtility::SpriteType(), &rt::SpriteAsset::Type());
    EXPECT_EQ(ResourceUtility::LoadSprite("Coin", nullptr), -1);
    EXPECT_EQ(ResourceUtility::LoadSprite("Coin", Record()), 0);
    EXPECT_EQ(ResourceUtility::LoadSprite("Coin", Record()), 1);
    EXPECT_TRUE(delivered.empty()) << "a load answers on a later frame";
    Step();
    ASSERT_EQ(delivered.size(), 2u);
    ASSERT_NE(delivered[0], nullptr);
    EXPECT_EQ(delivered[0], delivered[1]) << "one cached asset, two holds";
    // The asset is named by its full path, not by the short name passed to LoadSprite.
    EXPECT_EQ(delivered[0]->name(), kCoinPath);
    const rt::Sprite& sprite = delivered[0]->sprite();
    EXPECT_EQ(sprite.texture->width(), 12);
    EXPECT_EQ(sprite.texture->height(), 10);
    EXPECT_EQ(sprite.border, (rt::Vector4{1, 2, 3, 4}));
    EXPECT_EQ(manager->HoldCount(kCoinPath), 2);
}

TEST_F(LoadSpriteTest, AWithdrawnOrFailedSpriteLoadNeverCallsBack) {
    int withdrawn = ResourceUtility::LoadSprite("Coin", Record());
    ResourceUtility::TryStopLoadingResource(withdrawn);
    ResourceUtility::LoadSprite("Missing", Record());
    // Found under its name but not decodable, which is a different failure from the absent
    // "Missing".
    assets.Write("Assets/Game/UI/Sprites/Broken.png", "not a png");
    ResourceUtility::LoadSprite("Broken", Record());
    Step(2);
    EXPECT_TRUE(delivered.empty());
    EXPECT_EQ(manager->HoldCount(kCoinPath), 0) << "the withdrawn load's sprite went back on arrival";
    EXPECT_TRUE(hookErrors.empty());
}

}  // namespace
