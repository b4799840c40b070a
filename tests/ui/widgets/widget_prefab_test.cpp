/*
 * Loads a settings panel from prefab text and checks what the widgets receive from it. SetUp
 * registers the component types and installs a sprite loader, and both must be in place before
 * Load parses the text and instantiates the tree. Tests look widgets up by path with On, or change
 * one piece of the text and read the resulting error through LoadFailure. The last test takes
 * loaded objects as templates and checks their copies.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "platform/framework/assets/object_tree_asset.h"
#include "platform/scene_loader/instantiate.h"
#include "platform/scene_loader/runtime_component_types.h"
#include "platform/scene_loader/scene_load_error.h"
#include "platform/ui/ui_test_world.h"
#include "ui/widgets/click_audio_player.h"
#include "ui/widgets/image_with_uv2.h"
#include "ui/widgets/move_in_and_out_panel.h"
#include "ui/widgets/multi_click_invoker.h"
#include "ui/widgets/propagate_event_trigger.h"
#include "ui/widgets/rect_transform_notch_adapter.h"
#include "ui/widgets/scroll_list_enhancement.h"
#include "ui/widgets/scroll_view_drag.h"
#include "ui/widgets/template_copy.h"
#include "ui/widgets/toggle_button.h"
#include "ui/widgets/transform_rotate.h"
#include "ui/widgets/ui_widget_types.h"

namespace {

using rt::Vector2;

// A settings panel as its prefab spells it, with every widget in one place.
const char* const kPanel = R"({
  "name": "Panel",
  "components": [
    {"type": "RectTransform", "fields": {"sizeDelta": [1080, 1920]}},
    {"type": "Canvas"},
    {"type": "RectTransformNotchAdapter"},
    {"type": "MoveInAndOutPanel", "fields": {"rootTransform": "Body", "insidePoint": "In", "outsidePoint": "Out",
                                             "moveInTime": 0.4, "moveInEaseType": 5, "moveOutTime": 0.3}}
  ],
  "children": [
    {"name": "Body", "components": [{"type": "RectTransform"}],
     "children": [
       {"name": "Sound", "components": [
         {"type": "RectTransform"},
         {"type": "Image"},
         {"type": "Button", "fields": {"targetGraphic": "Body/Sound"}},
         {"type": "ToggleButton", "fields": {"button": "Body/Sound#Button", "toggleIconImage": "Body/Sound/Icon",
                                             "onSprite": "UI/on.png", "offSprite": "UI/off.png"}},
         {"type": "ClickAudioPlayer", "fields": {"soundId": 12}},
         {"type": "PropagateEventTrigger", "fields": {"isStopAllEventPropagate": true}}
       ], "children": [{"name": "Icon", "components": [{"type": "RectTransform"}, {"type": "ImageWithUV2"}]}]},
       {"name": "Logo", "components": [
         {"type": "RectTransform"},
         {"type": "EmptyButton", "fields": {"raycastTarget": true}},
         {"type": "MultiClickInvoker", "fields": {"validClickTimes": 5, "validClickInterval": 0.3}},
         {"type": "TransformRotate", "fields": {"rotateAxis": [0, 1, 0], "rotateSpeed": 90}}
       ]},
       {"name": "List", "components": [
         {"type": "RectTransform", "fields": {"sizeDelta": [600, 800]}},
         {"type": "ScrollListEnhancement", "fields": {"itemSize": [600, 120], "layout": 0, "space": 8,
            "padding": {"left": 4, "top": 16, "right": 4, "bottom": 24},
            "scrollViewRoot": "Body/List", "scrollContentRoot": "Body/List/Content",
            "listTemplateRectTransform": "Body/List/Content/Row"}},
         {"type": "ScrollViewDrag", "fields": {"viewport": "Body/List", "content": "Body/List/Content",
                                               "wheelStep": 60}}
       ], "children": [{"name": "Content", "components": [{"type": "RectTransform"}],
                        "children": [{"name": "Row", "components": [{"type": "RectTransform"}]}]}]}
     ]},
    {"name": "In", "components": []},
    {"name": "Out", "components": []}
  ]
})";

class WidgetPrefabTest : public test::UiTestWorld {
protected:
    void SetUp() override {
        UiTestWorld::SetUp();
        // The prefab names its components by type string, so engine and widget types must both be
        // registered before the first Load.
        rt::RegisterRuntimeComponentTypes();
        Game::RegisterUiWidgetTypes();
        on = std::make_shared<rt::Sprite>();
        off = std::make_shared<rt::Sprite>();
        // Knows two paths and returns null for others, which is how a test produces a missing
        // sprite. Handing out the same two objects lets tests compare sprites by pointer.
        rt::Image::SetSpriteLoader([this](std::string_view path) -> std::shared_ptr<rt::Sprite> {
            if (path == "UI/on.png") return on;
            if (path == "UI/off.png") return off;
            return nullptr;
        });
    }
    void TearDown() override {
        // The loader is set on the class, not on an instance, and captures this fixture. Left in
        // place, it would be called with a dangling pointer after the test ends.
        rt::Image::SetSpriteLoader({});
        UiTestWorld::TearDown();
    }
    rt::GameObject* Load(const std::string& text) {
        // The member keeps the parsed asset alive after Load returns; another Load in the same
        // test replaces it and frees the previous one. The file name given here is the one error
        // messages are expected to mention.
        tree = rt::ObjectTreeAsset::Parse(text, "UI/Settings.prefab");
        return rt::Instantiate(*tree, scene);
    }
    // The message loading `text` fails with; empty when it loads.
    std::string LoadFailure(const std::string& text) {
        // Only SceneLoadError is turned into text. Another exception type passes through and fails
        // the test, so a wrong kind of error is not mistaken for the expected one.
        try {
            Load(text);
        } catch (const rt::SceneLoadError& e) {
            return e.what();
        }
        return {};
    }
    // Returns null both for a path that is not found and for an object without the component.
    // Asking for a base type also finds a derived component, as with rt::Image and the icon's
    // ImageWithUV2.
    template <class T>
    static T* On(rt::GameObject* root, const char* path) {
        rt::Transform* t = root->transform()->Find(path);
        return t != nullptr ? t->gameObject()->GetComponent<T>() : nullptr;
    }

    std::shared_ptr<rt::Sprite> on;
    std::shared_ptr<rt::Sprite> off;
    std::unique_ptr<rt::ObjectTreeAsset> tree;
};

TEST_F(WidgetPrefabTest, EveryWidgetLoadsWithItsFields) {
    rt::GameObject* panel = Load(kPanel);
    ASSERT_NE(panel->GetComponent<Game::RectTransformNotchAdapter>(), nullptr);
    auto* slide = panel->GetComponent<Game::MoveInAndOutPanel>();
    ASSERT_NE(slide, nullptr);
    EXPECT_FLOAT_EQ(slide->moveInTime, 0.4f);
    // The prefab holds the plain number 5, which must arrive as this enumerator.
    EXPECT_EQ(slide->moveInEaseType, rt::Ease::OutBack);
    EXPECT_EQ(slide->moveOutEaseType, rt::Ease::InCubic);  // default kept

    auto* toggle = On<Game::ToggleButton>(panel, "Body/Sound");
    ASSERT_NE(toggle, nullptr);
    // Sets the icon's sprite from the toggle's onSprite field, so the pointer check below covers
    // the sprite path and the icon reference together.
    toggle->On();
    EXPECT_EQ(On<rt::Image>(panel, "Body/Sound/Icon")->sprite(), on);
    EXPECT_NE(dynamic_cast<Game::ImageWithUV2*>(On<rt::Image>(panel, "Body/Sound/Icon")), nullptr);
    // No field of the toggle in the prefab names this image. The expected one is on the button's
    // object, not the icon.
    EXPECT_EQ(toggle->ButtonImage(), On<rt::Image>(panel, "Body/Sound"));
    EXPECT_EQ(On<Game::ClickAudioPlayer>(panel, "Body/Sound")->soundId, 12);
    EXPECT_TRUE(On<Game::PropagateEventTrigger>(panel, "Body/Sound")->isStopAllEventPropagate());

    auto* invoker = On<Game::MultiClickInvoker>(panel, "Body/Logo");
    EXPECT_EQ(invoker->validClickTimes, 5);
    EXPECT_FLOAT_EQ(invoker->validClickInterval, 0.3f);
    auto* rotate = On<Game::TransformRotate>(panel, "Body/Logo");
    EXPECT_EQ(rotate->rotateAxis, (rt::Vector3{0, 1, 0}));
    EXPECT_FLOAT_EQ(rotate->rotateSpeed, 90);

    auto* list = On<Game::ScrollListEnhancement>(panel, "Body/List");
    EXPECT_EQ(list->itemSize, (Vector2{600, 120}));
    EXPECT_FLOAT_EQ(list->padding.top, 16);
    EXPECT_FLOAT_EQ(list->padding.bottom, 24);
    // No frame is stepped after Load, so the row must already be hidden when loading returns.
    EXPECT_FALSE(panel->transform()->Find("Body/List/Content/Row")->gameObject()->activeSelf());  // template hidden
    EXPECT_FLOAT_EQ(On<Game::ScrollViewDrag>(panel, "Body/List")->wheelStep, 60);
}

TEST_F(WidgetPrefabTest, ASpriteTheLoaderCannotFindFailsTheFileNamingTheField) {
    std::string text = kPanel;
    // The 10 is the length of "UI/off.png" and must change with it. The loader returns null for
    // the new path, which must become a load error and not an empty sprite.
    text.replace(text.find("UI/off.png"), 10, "UI/gone.png");
    const std::string message = LoadFailure(text);
    EXPECT_NE(message.find("offSprite"), std::string::npos) << message;
    EXPECT_NE(message.find("UI/gone.png"), std::string::npos) << message;
}

TEST_F(WidgetPrefabTest, AListWithoutItsContentFailsTheFileNamingTheField) {
    std::string text = kPanel;
    // Includes the trailing comma, so that the text stays valid JSON after the erase and the load
    // fails on the missing field, not on syntax.
    const std::string field = R"("scrollContentRoot": "Body/List/Content",)";
    text.erase(text.find(field), field.size());
    const std::string message = LoadFailure(text);
    EXPECT_NE(message.find("scrollContentRoot"), std::string::npos) << message;
}

TEST_F(WidgetPrefabTest, AListWhoseSlotsDoNotAdvanceFailsTheFile) {
    struct Case {
        const char* fields;
        bool loads;
    };
    // The distance between slots is the item size along the layout's axis plus the space. The
    // failing rows give 0 + 0, 120 - 120 and, for layout 1, which takes the width, 0 + 0; the last
    // gives 0 + 8 = 8 and loads.
    const Case cases[] = {
        {R"("itemSize": [600, 0], "layout": 0, "space": 0,)", false},
        {R"("itemSize": [600, 120], "layout": 0, "space": -120,)", false},
        {R"("itemSize": [0, 120], "layout": 1, "space": 0,)", false},
        {R"("itemSize": [600, 0], "layout": 0, "space": 8,)", true},  // spacing alone separates the slots
    };
    // Must match the text in kPanel character for character. If it is not found, replace gets npos
    // as its position and throws std::out_of_range.
    const std::string original = R"("itemSize": [600, 120], "layout": 0, "space": 8,)";
    for (const Case& c : cases) {
        std::string text = kPanel;
        text.replace(text.find(original), original.size(), c.fields);
        const std::string message = LoadFailure(text);
        if (c.loads) {
            EXPECT_EQ(message, "") << c.fields;
        } else {
            // The message has to name itemSize even in the case where the negative space cancels
            // the step.
            EXPECT_NE(message.find("itemSize"), std::string::npos) << c.fields << ": " << message;
            EXPECT_NE(message.find("UI/Settings.prefab"), std::string::npos) << c.fields << ": " << message;
        }
    }
}

TEST_F(WidgetPrefabTest, TemplateCopiesCarryTheirTreeAndFailOnUncopyableComponents) {
    rt::GameObject* panel = Load(kPanel);
    rt::GameObject* sound = panel->transform()->Find("Body/Sound")->gameObject();
    // The button row holds a Button, which has no copier.
    EXPECT_THROW(Game::TemplateCopy::Copy(*sound, sound->transform()->parent()), std::logic_error);

    rt::GameObject* icon = panel->transform()->Find("Body/Sound/Icon")->gameObject();
    // The prefab gives the icon neither a size nor a sprite, so finding these values on the copy
    // shows that it was taken from the live object, not from the asset.
    icon->GetComponent<rt::RectTransform>()->SetSizeDelta({48, 32});
    icon->GetComponent<rt::Image>()->SetSprite(off);
    rt::GameObject* label = rt::GameObject::Create("Label", icon->transform());
    label->AddComponent<rt::RectTransform>();
    label->AddComponent<rt::Text>()->SetText("ON");
    // An inactive child must be copied too, and must stay inactive in the copy.
    label->SetActive(false);

    // The copy goes beside its template under the same name, so the checks use the returned
    // pointer; a lookup by path could find the original instead.
    rt::GameObject* copy = Game::TemplateCopy::Copy(*icon, icon->transform()->parent());
    EXPECT_EQ(copy->name(), "Icon");
    EXPECT_EQ(copy->GetComponent<rt::RectTransform>()->sizeDelta(), (Vector2{48, 32}));
    // The cast fails if the copy holds a plain Image, so the derived type has to survive copying.
    auto* image = dynamic_cast<Game::ImageWithUV2*>(copy->GetComponent<rt::Image>());
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->sprite(), off);
    rt::Transform* copiedLabel = copy->transform()->Find("Label");
    ASSERT_NE(copiedLabel, nullptr);
    EXPECT_FALSE(copiedLabel->gameObject()->activeSelf());
    EXPECT_EQ(copiedLabel->gameObject()->GetComponent<rt::Text>()->text(), "ON");
}

}  // namespace
