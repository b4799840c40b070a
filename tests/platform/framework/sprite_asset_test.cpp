/*
 * Checks that PNG files load as sprites through the resource manager, together with the optional
 * .sprite.json file beside an image that supplies its border and pixels per unit. A loading test
 * first sets up a root folder or writes files, then calls Load, which returns an empty answer, and
 * runs a frame with Step, during which the callbacks fill that answer. Reading an answer before
 * the Step would find it still blank. The last test needs no world, as it only turns one path into
 * another.
 */
#include "platform/framework/assets/sprite_asset.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "data/resources/resource_world.h"
#include "support/png_bytes.h"

namespace {

// What one sprite request was answered with.
struct Answer {
    // Stays null unless the success callback ran with an asset that really is a SpriteAsset. It is
    // a plain pointer, so holding an answer does not keep the asset loaded.
    rt::SpriteAsset* sprite = nullptr;
    // Empty until the failure callback runs. An empty optional never equals a status, so a request
    // that got no reply also fails a comparison with AssetError.
    std::optional<rt::LoadResourceStatus> status;
    std::string message;
};

class SpriteAssetTest : public test::ResourceWorld {
protected:
    // Requests `path` as a sprite; the answer lands in the returned slot on the next frame.
    Answer& Load(const std::string& path) {
        answers.push_back(std::make_unique<Answer>());
        // The callbacks keep this address until a later frame. The Answer lives in its own heap
        // block, so it stays put when further Load calls make the vector grow and move its
        // elements.
        Answer* answer = answers.back().get();
        rt::LoadAssetCallbacks callbacks;
        callbacks.success = [answer](const std::string&, rt::Asset* asset, float, void*) {
            // An asset of another type becomes null here, which the tests then see as a sprite
            // that did not load.
            answer->sprite = dynamic_cast<rt::SpriteAsset*>(asset);
        };
        callbacks.failure = [answer](const std::string&, rt::LoadResourceStatus status,
                                     const std::string& message, void*) {
            answer->status = status;
            answer->message = message;
        };
        manager->LoadAsset(path, rt::SpriteAsset::Type(), std::move(callbacks));
        return *answer;
    }

    std::vector<std::unique_ptr<Answer>> answers;
};

TEST_F(SpriteAssetTest, CommittedSpritesLoadWithTheirSizeAndBorder) {
    manager->SetAssetRoot(rt::AssetStore::FindDefaultRoot());
    struct Case {
        const char* name;
        int width, height;
        rt::Vector4 border;  // left, bottom, right, top
    };
    const Case cases[] = {
        {"Button_Next", 192, 168, {64, 84, 64, 60}},
        {"Panel_Settlement", 256, 256, {80, 96, 80, 80}},
        {"Coin", 128, 128, {0, 0, 0, 0}},  // drawn whole: no sidecar
        {"Flag_1", 240, 164, {0, 0, 0, 0}},
    };
    // Holds the answers in the same order as the cases, so that index i means the same sprite in
    // both. All requests are made before the single Step, which has to answer them together.
    std::vector<Answer*> loads;
    for (const Case& c : cases)
        loads.push_back(&Load(std::string("Assets/Game/UI/Sprites/") + c.name + ".png"));
    Step();
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        // Stops the test at a missing sprite, because the lines below dereference it.
        ASSERT_NE(loads[i]->sprite, nullptr) << loads[i]->message;
        const rt::Sprite& sprite = loads[i]->sprite->sprite();
        EXPECT_EQ(sprite.name, c.name);
        ASSERT_NE(sprite.texture, nullptr);
        EXPECT_EQ(sprite.texture->width(), c.width);
        EXPECT_EQ(sprite.texture->height(), c.height);
        EXPECT_EQ(sprite.rect, (rt::Rect{0, 0, static_cast<float>(c.width), static_cast<float>(c.height)}));
        EXPECT_EQ(sprite.border, c.border);
        EXPECT_EQ(sprite.pixelsPerUnit, 1.0f);
    }
}

TEST_F(SpriteAssetTest, EveryCommittedSpriteLoads) {
    std::filesystem::path root = rt::AssetStore::FindDefaultRoot();
    manager->SetAssetRoot(root);
    std::vector<std::pair<std::string, Answer*>> loads;
    for (const auto& entry : std::filesystem::directory_iterator(root / "Game/UI/Sprites")) {
        // Skips the sidecars: extension() of "Box.sprite.json" is ".json".
        if (entry.path().extension() != ".png") continue;
        std::string path = "Assets/Game/UI/Sprites/" + entry.path().filename().string();
        loads.emplace_back(path, &Load(path));
    }
    // Without a lower bound, an empty folder would leave the loop below nothing to check and the
    // test would pass.
    ASSERT_GE(loads.size(), 20u) << "the sprite folder is nearly empty";
    Step();
    for (const auto& [path, answer] : loads) {
        EXPECT_NE(answer->sprite, nullptr) << path << ": " << answer->message;
    }
}

TEST_F(SpriteAssetTest, TheSidecarSlicesAndSizesTheSprite) {
    assets.Write("Assets/Game/UI/Sprites/Box.png", test::PlainPng(40, 30));
    // Four different border values reveal swapped sides, and 2.5 differs from the 1 expected of
    // the sprites that have no sidecar.
    assets.Write("Assets/Game/UI/Sprites/Box.sprite.json",
                 R"({"border": [4, 3, 2, 1], "pixelsPerUnit": 2.5})");
    Answer& box = Load("Assets/Game/UI/Sprites/Box.png");
    Step();
    ASSERT_NE(box.sprite, nullptr) << box.message;
    EXPECT_EQ(box.sprite->sprite().border, (rt::Vector4{4, 3, 2, 1}));
    EXPECT_EQ(box.sprite->sprite().pixelsPerUnit, 2.5f);
}

TEST_F(SpriteAssetTest, ABadSpriteFailsNamingTheFileAtFault) {
    const std::string png = "Assets/Game/UI/Sprites/Bad.png";
    const std::string sidecar = "Assets/Game/UI/Sprites/Bad.sprite.json";
    const std::string good = test::PlainPng(16, 16);
    struct Case {
        const char* name;
        std::string pngBytes;
        std::optional<std::string> sidecarText;
        // The path the error message must contain: the image when its bytes are bad, the sidecar
        // when its contents are. It refers to the strings above, which outlive the table.
        const std::string& named;
    };
    // Borders run left, bottom, right, top. On the 16 by 16 image, 10 + 7 = 17 is one pixel too
    // wide and 9 + 8 = 17 one pixel too tall, so the rows test the sum of opposite sides and not
    // one side alone.
    const Case cases[] = {
        {"corrupt PNG", good.substr(0, good.size() - 20), std::nullopt, png},
        {"text in a PNG's place", "not an image", std::nullopt, png},
        {"sidecar not JSON", good, "{border", sidecar},
        {"border of the wrong type", good, R"({"border": "wide"})", sidecar},
        {"borders wider than the image", good, R"({"border": [10, 0, 7, 0]})", sidecar},
        {"borders taller than the image", good, R"({"border": [0, 9, 0, 8]})", sidecar},
        {"negative border", good, R"({"border": [-1, 0, 0, 0]})", sidecar},
        {"zero pixels per unit", good, R"({"pixelsPerUnit": 0})", sidecar},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh manager each time: a loaded asset would be answered from the cache.
        rt::Object::Destroy(manager->gameObject());
        Step();
        manager = Spawn("Framework")->AddComponent<rt::ResourceManager>();
        manager->SetAssetRoot(assets.root());
        assets.Write(png, c.pngBytes);
        // Clears the sidecar written by the case before, so that a row without one does not read
        // old text. Removing a file that does not exist returns false and does not throw.
        std::filesystem::remove(assets.root() / "Game/UI/Sprites/Bad.sprite.json");
        if (c.sidecarText) assets.Write(sidecar, *c.sidecarText);
        Answer& answer = Load(png);
        Step();
        EXPECT_EQ(answer.sprite, nullptr);
        EXPECT_EQ(answer.status, rt::LoadResourceStatus::AssetError);
        EXPECT_NE(answer.message.find(c.named), std::string::npos) << answer.message;
    }
}

TEST_F(SpriteAssetTest, ACopiedSpriteOutlivesItsAsset) {
    assets.Write("Assets/Game/UI/Sprites/Dot.png", test::PlainPng(2, 2, 1, 2, 3, 4));
    Answer& dot = Load("Assets/Game/UI/Sprites/Dot.png");
    Step();
    ASSERT_NE(dot.sprite, nullptr) << dot.message;
    rt::Sprite copy = dot.sprite->sprite();
    manager->UnloadAsset(dot.sprite);
    // A count of zero shows that the manager has let go of the asset, so the pixels read below are
    // kept alive by the copy.
    EXPECT_EQ(manager->HoldCount("Assets/Game/UI/Sprites/Dot.png"), 0);
    ASSERT_NE(copy.texture, nullptr);
    EXPECT_EQ(copy.texture->pixels()[3], 4) << "the texture is shared, not freed with the asset";
}

TEST(SpriteSlicingPathTest, ReplacesTheFilesExtension) {
    EXPECT_EQ(rt::SpriteAsset::SlicingPath("Assets/Game/UI/Sprites/Coin.png"),
              "Assets/Game/UI/Sprites/Coin.sprite.json");
    // The dot in "v1.2" belongs to a folder. Cutting at the last dot of the whole path would give
    // "Assets/v1.sprite.json"; a file name without an extension just gets the suffix added.
    EXPECT_EQ(rt::SpriteAsset::SlicingPath("Assets/v1.2/Coin"), "Assets/v1.2/Coin.sprite.json");
}

}  // namespace
