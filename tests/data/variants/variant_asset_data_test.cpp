/*
 * Checks the lookup of asset paths in a variant's list. The list arrives as JSON, Init turns it
 * into an index and drops the list itself, and ContainAsset then answers from the index, so Init
 * must run before a lookup can succeed. Paths match as whole strings, relative to the game folder.
 */
#include "data/variants/variant_asset_data.h"

#include <gtest/gtest.h>

#include <string>

#include "data/variants/variant_world.h"
#include "platform/json/record_io.h"

namespace {

using Game::VariantAssetData;

constexpr const char* kTwoPaths =
    R"({"rootFolderName": "Assets/Game/Variants/Green",
        "variantAssetPaths": ["Setting/QualitySetting.asset", "Entity/Bus/Bus01.prefab"]})";

TEST(VariantAssetDataTest, ContainAssetMatchesWholeIndexedPathsExactly) {
    struct Case {
        const char* name;
        const char* json;
        std::string probe;
        bool contained;
    };
    const Case cases[] = {
        {"listed", kTwoPaths, "Setting/QualitySetting.asset", true},
        {"second listed", kTwoPaths, "Entity/Bus/Bus01.prefab", true},
        {"other case", kTwoPaths, "setting/QualitySetting.asset", false},
        {"without extension", kTwoPaths, "Entity/Bus/Bus01", false},
        {"without kind folder", kTwoPaths, "Bus/Bus01.prefab", false},
        {"rooted", kTwoPaths, "Assets/Game/Setting/QualitySetting.asset", false},
        {"empty probe", kTwoPaths, "", false},
        {"empty probe with an empty entry", R"({"variantAssetPaths": [""]})", "", false},
        {"absent list", R"({})", "Setting/QualitySetting.asset", false},
        {"empty list", R"({"variantAssetPaths": []})", "Setting/QualitySetting.asset", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto data = test::RecordFrom<VariantAssetData>(c.json);
        // Also has to cope with an absent list, as in the case with the empty JSON object. An
        // empty probe is never contained, even if the list has an empty entry.
        data.Init();
        EXPECT_EQ(data.ContainAsset(c.probe), c.contained);
    }
}

TEST(VariantAssetDataTest, NothingIsContainedBeforeInit) {
    auto data = test::RecordFrom<VariantAssetData>(kTwoPaths);
    // The path is on the list, but the index is still unbuilt, so the answer is no rather than an
    // error.
    EXPECT_FALSE(data.ContainAsset("Setting/QualitySetting.asset"));
}

TEST(VariantAssetDataTest, InitDropsTheListAndKeepsItsIndex) {
    auto data = test::RecordFrom<VariantAssetData>(kTwoPaths);
    data.Init();
    // Written back to JSON, the list appears as null: it was dropped, not just emptied.
    EXPECT_TRUE(rt::RecordWriter::ToJson(data)["variantAssetPaths"].is_null());
    // A second Init finds no list and leaves the index alone.
    data.Init();
    EXPECT_TRUE(data.ContainAsset("Setting/QualitySetting.asset"));
}

}  // namespace
