/*
 * Turns the JSON text of a coin form into live objects in a headless scene and checks the laid-out
 * components, then spoils one field at a time and checks the error. Both tests go through Load,
 * which parses and instantiates. SetUp has to register the component types and a sprite loader
 * first, so that the prefab's type names and sprite path can be resolved.
 */
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/framework/assets/object_tree_asset.h"
#include "platform/scene_loader/instantiate.h"
#include "platform/scene_loader/runtime_component_types.h"
#include "platform/scene_loader/scene_load_error.h"
#include "ui_test_world.h"

namespace {

using rt::Vector2;

// A form as its prefab file spells it: a canvas with a scaler, a coin pill at the top right with a
// button and a sliced sprite, and a right-aligned outlined count label in it.
const char* const kCoinForm = R"({
  "name": "CoinForm",
  "components": [
    {"type": "RectTransform"},
    {"type": "CanvasScaler", "fields": {"referenceResolution": [1080, 1920], "matchWidthOrHeight": 0}},
    {"type": "Canvas", "fields": {"sortingOrder": 7000, "planeDistance": 50}}
  ],
  "children": [{
    "name": "Pill",
    "components": [
      {"type": "RectTransform", "fields": {"anchorMin": [1, 1], "anchorMax": [1, 1], "pivot": [1, 1],
                                           "sizeDelta": [340, 100], "anchoredPosition": [-20, -40]}},
      {"type": "Image", "fields": {"color": [0, 0, 0, 0.5], "sprite": "UI/pill.png", "type": "sliced",
                                   "raycastTarget": true}},
      {"type": "Button", "fields": {"interactable": false, "targetGraphic": "Pill",
                                    "disabledColor": [0.5, 0.5, 0.5, 1]}}
    ],
    "children": [{
      "name": "Count",
      "components": [
        {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [-40, 0]}},
        {"type": "Text", "fields": {"text": "1250", "fontSize": 64, "alignment": "MiddleRight",
                                    "effect": "outline", "effectColor": [0, 0, 0.3, 1], "effectDistance": [3, 3],
                                    "raycastTarget": false}}
      ]
    }]
  }]
})";

class UiPrefabTest : public test::UiTestWorld {
protected:
    void SetUp() override {
        UiTestWorld::SetUp();
        rt::RegisterRuntimeComponentTypes();
        pill = std::make_shared<rt::Sprite>();
        pill->texture = std::make_shared<rt::Texture2D>(64, 64, "pill");
        pill->rect = {0, 0, 64, 64};
        // Borders of 31 on a 64 pixel side leave 64 - 31 - 31 = 2 pixels in the middle to stretch
        // when the image is sliced.
        pill->border = {31, 31, 31, 31};
        // Any other path gives null, which the missing-sprite case below relies on.
        rt::Image::SetSpriteLoader([this](std::string_view path) {
            return path == "UI/pill.png" ? pill : nullptr;
        });
    }
    void TearDown() override {
        // The loader is static and its lambda holds this fixture's pointer, so it must be gone
        // before the fixture is destroyed.
        rt::Image::SetSpriteLoader({});
        UiTestWorld::TearDown();
    }
    // Parses under a fixed path, which the error text must repeat, and returns the root of the new
    // objects. Bad content leaves as a SceneLoadError.
    rt::GameObject* Load(const std::string& text) {
        tree = rt::ObjectTreeAsset::Parse(text, "UI/CoinForm.prefab");
        return rt::Instantiate(*tree, scene);
    }

    std::shared_ptr<rt::Sprite> pill;
    std::unique_ptr<rt::ObjectTreeAsset> tree;
};

TEST_F(UiPrefabTest, FormFilesBuildLaidOutCanvasesImagesTextsAndButtons) {
    rt::GameObject* form = Load(kCoinForm);
    auto* canvas = form->GetComponent<rt::Canvas>();
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->sortingOrder(), 7000);
    EXPECT_FLOAT_EQ(canvas->planeDistance(), 50);
    rt::GameObject* pillObject = form->transform()->Find("Pill")->gameObject();
    auto* image = pillObject->GetComponent<rt::Image>();
    EXPECT_EQ(image->sprite(), pill);
    EXPECT_EQ(image->type(), rt::Image::Type::Sliced);
    EXPECT_EQ(image->color(), (rt::Color{0, 0, 0, 0.5f}));
    auto* button = pillObject->GetComponent<rt::Button>();
    // The file names "Pill", the button's own object, and that resolves to the Image on it.
    EXPECT_EQ(button->targetGraphic(), image);
    EXPECT_FALSE(button->interactable());
    // The button is not interactable, so its disabledColor arrives as the image's tint, while the
    // image's own colour stays as the file gave it.
    EXPECT_EQ(image->tint(), (rt::Color{0.5f, 0.5f, 0.5f, 1}));
    // The pill's top-right corner is 20 by 40 units (10 by 20 pixels) inside the screen's.
    rt::Vector3 corner = pillObject->transform()->position();
    // With the pivot at [1, 1] the position is that corner: 540 - 10 = 530 and 960 - 20 = 940.
    EXPECT_NEAR(corner.x, 530, 1e-3f);
    EXPECT_NEAR(corner.y, 940, 1e-3f);
    auto* label = form->transform()->Find("Pill/Count")->gameObject()->GetComponent<rt::Text>();
    EXPECT_EQ(label->text(), "1250");
    EXPECT_EQ(label->alignment(), rt::TextAnchor::MiddleRight);
    EXPECT_EQ(label->effect(), rt::Text::Effect::Outline);
    EXPECT_FALSE(label->raycastTarget());
    // Stretched anchors give the parent's size plus sizeDelta: 340 - 40 = 300 wide, 100 + 0 = 100
    // high.
    EXPECT_EQ(label->rectTransform()->size(), Vector2(300, 100));
    // Canvas point (500, 900) is pixel (520, 930). The pill covers x 180 to 520 and y 820 to 920
    // in canvas units, so its image is hit, even with the button disabled.
    EXPECT_EQ(rt::EventSystem::RaycastTop(ScreenOf({500, 900})), image);
}

TEST_F(UiPrefabTest, BadUiFieldsFailTheFileNamingObjectAndComponent) {
    struct Case {
        const char* from;
        const char* to;
        const char* message;
    } cases[] = {
        {R"("alignment": "MiddleRight")", R"("alignment": "Middle")", "component Text: field 'alignment'"},
        {R"("type": "sliced")", R"("type": "tiled")", "component Image: field 'type'"},
        {R"("sprite": "UI/pill.png")", R"("sprite": "UI/none.png")", "component Image: field 'sprite'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.to);
        std::string text = kCoinForm;
        // A fresh copy for each case keeps exactly one field wrong. The `from` text must match the
        // form to the letter: on npos, replace throws std::out_of_range outside the try.
        text.replace(text.find(c.from), std::string(c.from).size(), c.to);
        try {
            Load(text);
            ADD_FAILURE() << "loaded";
        } catch (const rt::SceneLoadError& e) {
            EXPECT_NE(std::string(e.what()).find("UI/CoinForm.prefab"), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

}  // namespace
