#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "data/setting_utility.h"
#include "platform/framework/resource_manager.h"
#include "support/temp_folder.h"
#include "support/test_world.h"

namespace test {

// A scratch asset store in the temp folder: <base>/store is the root (holding "Game/"), and
// <base>/outside sits beside it for files a path must not reach. Removed with the object.
class AssetFolder {
public:
    AssetFolder() {
        std::filesystem::create_directories(root() / "Game");
        std::filesystem::create_directories(outside());
    }

    std::filesystem::path root() const { return base_.path() / "store"; }
    std::filesystem::path outside() const { return base_.path() / "outside"; }

    // Writes the file an asset path ("Assets/Game/Setting/X.asset") names.
    void Write(std::string_view assetPath, std::string_view contents) const {
        WriteBytes(root() / std::filesystem::path(assetPath.substr(std::string_view("Assets/").size())), contents);
    }

private:
    TempFolder base_;
};

// A TestWorld with a resource manager on a scratch asset store, and the resources' class-wide state
// reset around each test.
class ResourceWorld : public TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        Game::ResetResourcesForTests();
        manager = AddManager(Spawn("Framework"));
        manager->SetAssetRoot(assets.root());
    }
    // A fixture that needs a stand-in manager adds it here.
    virtual rt::ResourceManager* AddManager(rt::GameObject* framework) {
        return framework->AddComponent<rt::ResourceManager>();
    }
    void TearDown() override {
        TestWorld::TearDown();
        Game::ResetResourcesForTests();
    }

    AssetFolder assets;
    rt::ResourceManager* manager = nullptr;
};

}  // namespace test
