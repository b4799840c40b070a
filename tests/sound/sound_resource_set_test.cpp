/*
 * Checks how sound definitions read from setting text become a lookup by index, and which values
 * fields left out of the text take. The set holds a plain list, and OnEnable builds the index from
 * it in list order, so lookups come after that call. An absent entry or a repeated index cuts the
 * indexing short, leaving the entries before it available.
 */
#include "sound/sound_resource_set.h"

#include <gtest/gtest.h>
#include <spdlog/sinks/ringbuffer_sink.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "platform/engine/engine_log.h"
#include "platform/framework/assets/setting_asset_registry.h"
#include "sound/sound_setting.h"

namespace {

// Registers the type first so that the reader can resolve "$type", then moves ownership from the
// asset base to the concrete set. Callers check for null before use.
std::unique_ptr<Game::SoundResourceSet> Read(const std::string& text) {
    Game::SoundResourceSet::RegisterSettingType();
    auto asset = rt::SettingAssetRegistry::Read(text, "Setting/SoundResourceSet.asset");
    return std::unique_ptr<Game::SoundResourceSet>(dynamic_cast<Game::SoundResourceSet*>(asset.release()));
}

TEST(SoundResourceSetTest, IndexesTheFilesDefinitionsByTheirIndex) {
    auto set = Read(R"({"$type": "SoundResourceSet", "soundProperties": [
        {"index": 3, "clip": {"path": "Sound/Click.wav"}, "volume": 0.5, "fadeOutTime": 0.2},
        {"index": 1, "isLoop": true}]})");
    ASSERT_NE(set, nullptr);
    set->OnEnable();
    const Game::SoundProperty* click = set->GetAudio(3);
    ASSERT_NE(click, nullptr);
    EXPECT_EQ(click->clip.path, "Sound/Click.wav");
    EXPECT_EQ(click->Clip(), nullptr) << "absent until loaded";
    EXPECT_FLOAT_EQ(click->Volume(), 0.5f);
    EXPECT_FLOAT_EQ(click->FadeOutTime(), 0.2f);
    // A field missing from the text keeps its default: a fade-in of 0 here, and a volume of 1 for
    // the entry with index 1.
    EXPECT_FLOAT_EQ(click->FadeInTime(), 0.0f);
    ASSERT_NE(set->GetAudio(1), nullptr);
    EXPECT_TRUE(set->GetAudio(1)->IsLoop());
    EXPECT_FLOAT_EQ(set->GetAudio(1)->Volume(), 1.0f);
    // An index that no entry uses gives null, even between used ones.
    EXPECT_EQ(set->GetAudio(2), nullptr);
}

Game::SoundProperty Indexed(std::int32_t index) {
    Game::SoundProperty property;
    property.index = index;
    return property;
}

TEST(SoundResourceSetTest, AnAbsentEntryIsReportedAndEndsTheIndexing) {
    Game::SoundResourceSet set;
    auto& list = set.SoundProperties();
    // Slot 1 stays as resize leaves it, without a definition.
    list.resize(3);
    list[0] = Indexed(1);
    list[2] = Indexed(2);
    auto sink = std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(4);
    // The logger is shared by the whole process, so the sink is attached only around OnEnable and
    // removed before any check can end the test.
    rt::EngineLog().sinks().push_back(sink);
    set.OnEnable();
    std::erase(rt::EngineLog().sinks(), sink);

    EXPECT_NE(set.GetAudio(1), nullptr);
    EXPECT_EQ(set.GetAudio(2), nullptr) << "after the absent entry";
    auto lines = sink->last_raw();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(std::string(lines[0].payload.data(), lines[0].payload.size()), "有音效配置丢失了引用");
}

TEST(SoundResourceSetTest, ARepeatedIndexIsAnErrorAfterTheEntriesBeforeIt) {
    Game::SoundResourceSet set;
    auto& list = set.SoundProperties();
    list.push_back(Indexed(1));
    list.push_back(Indexed(2));
    list.push_back(Indexed(1));
    list.push_back(Indexed(3));
    // The third entry repeats index 1 and throws. By then 2 is indexed, while 3 comes after it and
    // is never reached.
    EXPECT_THROW(set.OnEnable(), std::logic_error);
    EXPECT_NE(set.GetAudio(2), nullptr);
    EXPECT_EQ(set.GetAudio(3), nullptr);
}

TEST(SoundSettingTest, KeepsItsDefaultUnlessTheFileSetsIt) {
    Game::SoundSetting::RegisterSettingType();
    // Returns the number by value, since the asset is destroyed when the lambda ends. Casting to a
    // reference makes a wrong type throw instead of giving null.
    auto read = [](const char* text) {
        auto asset = rt::SettingAssetRegistry::Read(text, "Setting/SoundSetting.asset");
        return dynamic_cast<Game::SoundSetting&>(*asset).GroundedAudioRequiresMinGroundedSpeed();
    };
    EXPECT_FLOAT_EQ(read(R"({"$type": "SoundSetting"})"), 5.0f);
    EXPECT_FLOAT_EQ(read(R"({"$type": "SoundSetting", "groundedAudioRequiresMinGroundedSpeed": 2.5})"), 2.5f);
}

}  // namespace
