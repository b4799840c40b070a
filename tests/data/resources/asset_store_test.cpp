/*
 * Pins how a path beginning with "Assets/" is turned into a file under the store's root, and which
 * paths are refused. The fixture builds real files and symbolic links, some leading out of the
 * root and one staying inside, and the tests run tables of paths against Resolve, Exists and
 * ReadAll. A refused path throws AssetPathError, while a well-formed path to a missing file still
 * resolves and fails only when it is read.
 */
#include "platform/framework/asset_store.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "data/resources/resource_world.h"

namespace {

using test::AssetFolder;

class AssetStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        assets.Write("Assets/Game/Setting/GameSetting.asset", "{}");
        // The file outside really exists, so the link cases below cannot fail merely because their
        // target is missing.
        test::WriteBytes(assets.outside() / "secret.txt", "outside the store");
        std::filesystem::create_symlink(assets.outside() / "secret.txt", assets.root() / "Game" / "Leak.txt");
        std::filesystem::create_directory_symlink(assets.outside(), assets.root() / "Game" / "LeakFolder");
        std::filesystem::create_directory_symlink(assets.root() / "Game" / "Setting",
                                                  assets.root() / "Game" / "Alias");
    }

    // Must stay declared before the store, whose initializer reads the root from it; members are
    // initialised in declaration order.
    AssetFolder assets;
    rt::AssetStore store{assets.root()};
};

TEST_F(AssetStoreTest, RefusesPathsThatAreMalformedOrLeaveTheStore) {
    struct Case {
        const char* name;
        // A std::string rather than a C string, because the NUL case must keep what follows the
        // zero byte: 37 characters, the zero and ".txt" make its length of 42.
        std::string path;
    };
    const Case cases[] = {
        {"parent segment", "Assets/Game/../../outside/secret.txt"},
        {"parent segment that stays inside", "Assets/Game/Setting/../Setting/GameSetting.asset"},
        {"current segment", "Assets/Game/./Setting/GameSetting.asset"},
        {"empty segment", "Assets/Game//Setting/GameSetting.asset"},
        {"trailing slash", "Assets/Game/Setting/"},
        {"prefix alone", "Assets/"},
        {"absolute", "/Assets/Game/Setting/GameSetting.asset"},
        {"absolute file system path", (assets.root() / "Game/Setting/GameSetting.asset").string()},
        {"backslash", "Assets\\Game\\Setting\\GameSetting.asset"},
        {"backslash inside a name", "Assets/Game/Setting\\GameSetting.asset"},
        {"NUL", std::string("Assets/Game/Setting/GameSetting.asset\0.txt", 42)},
        {"missing prefix", "Game/Setting/GameSetting.asset"},
        {"prefix in another case", "assets/Game/Setting/GameSetting.asset"},
        {"empty", ""},
        {"symlinked file leading out", "Assets/Game/Leak.txt"},
        {"symlinked folder leading out", "Assets/Game/LeakFolder/secret.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            store.Resolve(c.path);
            // A non-fatal failure, so the remaining cases still run.
            ADD_FAILURE() << "accepted";
        } catch (const rt::AssetPathError& e) {
            EXPECT_NE(std::string(e.what()).find("refused"), std::string::npos) << e.what();
        }
        // Reading must refuse the same paths by itself, without a prior call to Resolve.
        EXPECT_THROW(store.ReadAll(c.path), rt::AssetPathError);
    }
}

TEST_F(AssetStoreTest, MapsAssetPathsUnderTheRoot) {
    struct Case {
        const char* path;
        std::filesystem::path file;
        bool exists;
    };
    const Case cases[] = {
        {"Assets/Game/Setting/GameSetting.asset", "Game/Setting/GameSetting.asset", true},
        {"Assets/Game/Setting/Missing.asset", "Game/Setting/Missing.asset", false},
        {"Assets/Game/Scene/Level_1_1.scene", "Game/Scene/Level_1_1.scene", false},
        // A link that stays inside the store is followed.
        {"Assets/Game/Alias/GameSetting.asset", "Game/Alias/GameSetting.asset", true},
        {"Assets/Game/Setting/名字 with spaces.asset", "Game/Setting/名字 with spaces.asset", false},
        // A folder is not an asset.
        {"Assets/Game/Setting", "Game/Setting", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // The "Assets/" prefix is replaced by the root and the rest is kept. A followed link is
        // not rewritten to its target, so the Alias path still contains "Alias".
        EXPECT_EQ(store.Resolve(c.path), assets.root() / c.file);
        EXPECT_EQ(store.Exists(c.path), c.exists);
    }
    EXPECT_EQ(store.ReadAll("Assets/Game/Alias/GameSetting.asset"), "{}");
}

TEST_F(AssetStoreTest, ReadingAMissingFileNamesThePath) {
    // The second path is an existing folder, which fails to read just as a missing file does.
    for (const char* path : {"Assets/Game/Setting/Missing.asset", "Assets/Game/Setting"}) {
        SCOPED_TRACE(path);
        try {
            store.ReadAll(path);
            ADD_FAILURE() << "read";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
        }
    }
}

TEST(AssetStoreDefaultRoot, FindsTheSourceTreesStore) {
    std::filesystem::path root = rt::AssetStore::FindDefaultRoot();
    // Fatal, so no store is built on an empty root.
    ASSERT_FALSE(root.empty());
    EXPECT_TRUE(rt::AssetStore(root).Exists("Assets/Game/Setting/GameSetting.asset"));
}

}  // namespace
