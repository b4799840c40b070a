/*
 * Checks which folder an asset name resolves to, with and without an active game variant. The path
 * builders are static functions that take just a name, so the variant reaches them through the
 * GameVariantSystem that a test creates beforehand. A path on the variant's loaded list is rooted
 * in the variant's folder; other paths stay under the common game folder. The same table of one
 * name per kind feeds the variant's list and the expected results, so the two can't drift apart.
 */
#include "data/asset_path_utility.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "data/variants/variant_world.h"

namespace {

using Game::AssetPathUtility;

using PathOperation = std::string (*)(const std::string&);

// Ties a path builder to its input and to the path expected below the root, leaving the root to
// the test: the same row serves for the common folder and for the variant folder.
struct PathCase {
    const char* operation;
    PathOperation build;
    std::string name;
    std::string gameRelativePath;  // what a variant's asset list would hold for this name
};

// One name of each kind, with the game-relative path the kind's folder and extension make of it.
const PathCase kOneOfEachKind[] = {
    {"scene", AssetPathUtility::GetSceneAssetPath, "Level_1_2", "Scene/Level_1_2.scene"},
    {"entity", AssetPathUtility::GetEntityAssetPath, "Bus/Bus01", "Entity/Bus/Bus01.prefab"},
    {"UI form", AssetPathUtility::GetUIFormAssetPath, "HomeForm", "UI/Form/HomeForm.prefab"},
    {"sprite", AssetPathUtility::GetSpritePath, "Icon", "UI/Sprites/Icon.png"},
    {"common", AssetPathUtility::GetCommonAssetPath, "Setting/GameSetting.asset",
     "Setting/GameSetting.asset"},
};

class AssetPathUtilityTest : public test::VariantWorld {
protected:
    // A variant "Green" whose list overrides one name of each kind.
    void CreateGreenVariant() {
        // Becomes the inside of a JSON array: the first path is added as a quoted string, later
        // ones with a comma in front. The paths are not escaped, so they must not contain quotes
        // or backslashes.
        std::string list;
        for (const PathCase& c : kOneOfEachKind)
            list += (list.empty() ? "\"" : ", \"") + c.gameRelativePath + "\"";
        assets.Write("Assets/Game/Variants/Green/VariantAssetData.asset",
                     R"({"$type": "VariantAssetData", "variantAssetPaths": [)" + list + "]}");
        CreateVariant("Green");
        // A list that failed to load would leave the common paths in force, so the load is checked
        // here, before a test draws conclusions from the paths.
        ASSERT_EQ(loadFailure, "");
    }

    static void ExpectAllCommon() {
        for (const PathCase& c : kOneOfEachKind) {
            SCOPED_TRACE(c.operation);
            EXPECT_EQ(c.build(c.name), "Assets/Game/" + c.gameRelativePath);
        }
    }
};

TEST_F(AssetPathUtilityTest, WithoutAVariantEveryKindIsRootedAtTheGameFolder) {
    {
        // Has to come first: the block below creates a system, and from then on this state is
        // gone.
        SCOPED_TRACE("no variant system");
        ExpectAllCommon();
    }
    {
        SCOPED_TRACE("the default game");
        Game::SystemBase::Create<Game::GameVariantSystem>(std::nullopt);
        ExpectAllCommon();
    }
}

TEST_F(AssetPathUtilityTest, ListedPathsComeFromTheVariantFolder) {
    CreateGreenVariant();
    for (const PathCase& c : kOneOfEachKind) {
        SCOPED_TRACE(c.operation);
        EXPECT_EQ(c.build(c.name), "Assets/Game/Variants/Green/" + c.gameRelativePath);
    }
}

TEST_F(AssetPathUtilityTest, PathsTheVariantDoesNotListExactlyStayCommon) {
    CreateGreenVariant();
    // Near misses of the listed paths. \"Bus/Bus01\" is listed as an entity, for example, but as a
    // UI form it becomes UI/Form/Bus/Bus01.prefab, which is not on the list. The comparison covers
    // the whole path, with its case and extension.
    const PathCase cases[] = {
        {"another scene", AssetPathUtility::GetSceneAssetPath, "Level_1_3", "Scene/Level_1_3.scene"},
        {"name in another case", AssetPathUtility::GetEntityAssetPath, "bus/Bus01",
         "Entity/bus/Bus01.prefab"},
        {"same name, other kind", AssetPathUtility::GetUIFormAssetPath, "Bus/Bus01",
         "UI/Form/Bus/Bus01.prefab"},
        {"listed path without its extension", AssetPathUtility::GetCommonAssetPath, "Scene/Level_1_2",
         "Scene/Level_1_2"},
        {"another setting", AssetPathUtility::GetCommonAssetPath, "Setting/QualitySetting.asset",
         "Setting/QualitySetting.asset"},
        {"empty path", AssetPathUtility::GetCommonAssetPath, "", ""},
    };
    for (const PathCase& c : cases) {
        SCOPED_TRACE(c.operation);
        EXPECT_EQ(c.build(c.name), "Assets/Game/" + c.gameRelativePath);
    }
}

TEST_F(AssetPathUtilityTest, AVariantOverridesNothingUntilItsListIsLoaded) {
    assets.Write("Assets/Game/Variants/Green/VariantAssetData.asset",
                 R"({"$type": "VariantAssetData", "variantAssetPaths": ["Setting/GameSetting.asset"]})");
    auto* system = Game::SystemBase::Create<Game::GameVariantSystem>(
        test::RecordFrom<Game::GameVariantSetting::VariantConfig>(R"({"name": "Green", "folder": "Green"})"));
    // The load has started but no frame has been run for it, so the lookup below still gets the
    // common path although the file on disk lists it. Finish then completes the load and the same
    // lookup changes its answer.
    rt::Task<void> loading = system->LoadVariantAssetDataAsync();
    EXPECT_EQ(AssetPathUtility::GetCommonAssetPath("Setting/GameSetting.asset"),
              "Assets/Game/Setting/GameSetting.asset");
    Finish(loading);
    EXPECT_EQ(AssetPathUtility::GetCommonAssetPath("Setting/GameSetting.asset"),
              "Assets/Game/Variants/Green/Setting/GameSetting.asset");
}

TEST_F(AssetPathUtilityTest, AVariantWithAnEmptyListOverridesNothing) {
    const std::pair<const char*, const char*> cases[] = {
        {"NoList", R"({"$type": "VariantAssetData"})"},
        {"EmptyList", R"({"$type": "VariantAssetData", "variantAssetPaths": []})"},
    };
    for (const auto& [folder, list] : cases) {
        SCOPED_TRACE(folder);
        assets.Write(std::string("Assets/Game/Variants/") + folder + "/VariantAssetData.asset", list);
        CreateVariant(folder);
        // An absent list and an empty one both count as a successful load, not as an error.
        EXPECT_EQ(loadFailure, "");
        ExpectAllCommon();
        // Removes the system so that the next folder starts without an active variant.
        Game::GameVariantSystem::Get()->RemoveSelf();
    }
}

}  // namespace
