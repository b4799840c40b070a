/*
 * Exercises the interface helpers against a running UI system: listeners on event triggers, the
 * shared gray material and the handler that applies it, and the black form's mask and full-screen
 * block. The fixture builds the world first and creates the UI system on top of it; tests that
 * need the black form copy its prefab into the scratch store and step frames until it is open.
 * Loads and fades advance with stepped frames, so a test makes a static helper call, steps a
 * chosen time and then reads the components it holds.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/framework/assets/material_asset.h"
#include "platform/tasks.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "ui/forms/black_form.h"
#include "ui/ui_gray_handler.h"
#include "ui/ui_utility.h"
#include "ui/widgets/propagate_event_trigger.h"
#include "ui_world.h"

namespace {

constexpr rt::Color kOpaqueBlack{0, 0, 0, 1};

class UiHelpersTest : public test::UiWorld {
protected:
    // The base set-up has to come first, because it builds the managers and the system registry in
    // which the UI system is then created.
    void SetUp() override {
        UiWorld::SetUp();
        Game::SystemBase::Create<Game::UISystem>();
    }
    // The prefab must be in the store before the open starts. The wait is bounded by StepUntil's
    // ten frames, and the check is an EXPECT because an ASSERT cannot be used in a function that
    // returns a value; callers assert on the pointer instead.
    Game::BlackForm* OpenBlackForm() {
        CopyGameAsset("Assets/Game/UI/Form/BlackForm.prefab");
        rt::Task<Game::BlackForm*> opening = Game::UIUtility::OpenFormAsync<Game::BlackForm>(Game::BlackForm::UniqueId());
        EXPECT_TRUE(StepUntil([&] { return opening.IsCompleted(); }));
        return opening.Result();
    }
};

TEST_F(UiHelpersTest, ListenersStackPerKindAndAreClearedTogether) {
    rt::GameObject* button = Spawn("Button");
    std::vector<std::string> calls;
    Game::UIUtility::AddEventListener(button, rt::EventTriggerType::PointerClick,
                                      [&](rt::PointerEventData*) { calls.push_back("first"); });
    Game::UIUtility::AddEventListener(button, rt::EventTriggerType::PointerClick,
                                      [&](rt::PointerEventData*) { calls.push_back("second"); });
    Game::UIUtility::AddEventListener(button, rt::EventTriggerType::PointerDown,
                                      [&](rt::PointerEventData*) { calls.push_back("down"); });
    // A child without a trigger hands its events to the listening parent.
    rt::GameObject* label = rt::GameObject::Create("Label", button->transform());
    // The return value is the object that handled the event, so it names the parent although the
    // event was aimed at the child.
    EXPECT_EQ(rt::ExecuteHierarchy(rt::EventTriggerType::PointerClick, label, nullptr), button);
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
    // Three entries for two kinds: a second click listener gets its own entry and is not merged
    // into the first.
    EXPECT_EQ(button->GetComponent<rt::EventTrigger>()->triggers().size(), 3u);

    Game::UIUtility::RemoveAllEventListener(button);
    Game::UIUtility::RemoveAllEventListener(label);  // no trigger: nothing
    calls.clear();
    rt::ExecuteHierarchy(rt::EventTriggerType::PointerClick, button, nullptr);
    EXPECT_TRUE(calls.empty());
}

// The row has entries for clicks alone. A click therefore stops at the row and "list click" stays
// out of the record, while a drag finds no entry there and climbs to the list.
TEST_F(UiHelpersTest, PropagatingListenersKeepTheirKindsAndPassTheRestToTheParent) {
    rt::GameObject* list = Spawn("List");
    rt::GameObject* row = rt::GameObject::Create("Row", list->transform());
    std::vector<std::string> calls;
    Game::UIUtility::AddEventListener(list, rt::EventTriggerType::Drag,
                                      [&](rt::PointerEventData*) { calls.push_back("list drag"); });
    Game::UIUtility::AddEventListener(list, rt::EventTriggerType::PointerClick,
                                      [&](rt::PointerEventData*) { calls.push_back("list click"); });
    Game::UIUtility::AddPropagateEventListener(row, rt::EventTriggerType::PointerClick,
                                               [&](rt::PointerEventData*) { calls.push_back("row click"); });
    Game::UIUtility::AddPropagateEventListener(row, rt::EventTriggerType::PointerClick,
                                               [&](rt::PointerEventData*) { calls.push_back("row click 2"); });

    rt::ExecuteHierarchy(rt::EventTriggerType::PointerClick, row, nullptr);
    rt::ExecuteHierarchy(rt::EventTriggerType::Drag, row, nullptr);
    EXPECT_EQ(calls, (std::vector<std::string>{"row click", "row click 2", "list drag"}));
    // One propagating trigger holds both entries, and it counts as an event trigger when cleared.
    EXPECT_EQ(row->GetComponent<Game::PropagateEventTrigger>()->triggers().size(), 2u);
    Game::UIUtility::RemoveAllEventListener(row);
    EXPECT_TRUE(row->GetComponent<Game::PropagateEventTrigger>()->triggers().empty());
}

TEST_F(UiHelpersTest, GrayMaterialLoadsSharedAndGrayHandlersRestoreTheirLabels) {
    CopyGameAsset("Assets/Game/Shader/UIGray.mat");
    rt::Task<void> loading = Game::UIUtility::LoadGrayMaterialAsync();
    ASSERT_TRUE(StepUntil([&] { return loading.IsCompleted(); }));
    // The helper hands out one shared instance, which is why the image's material can be compared
    // with it by pointer further down.
    const std::shared_ptr<rt::Material>& gray = Game::UIUtility::GrayMaterial();
    ASSERT_NE(gray, nullptr);
    EXPECT_EQ(gray->GetColor("_GrayAmount").r, 1.0f);

    rt::GameObject* widget = Spawn("Widget");
    auto* image = rt::GameObject::Create("Icon", widget->transform())->AddComponent<rt::Image>();
    auto* text = rt::GameObject::Create("Label", widget->transform())->AddComponent<rt::Text>();
    const rt::Color original{1, 0.5f, 0, 0.8f};
    text->SetColor(original);
    // Built as a prefab builds it: fields first, then the component awakes.
    widget->SetActive(false);
    // Adding the component to an inactive object postpones its awake, so the field lists below are
    // filled before the handler reads the label colours.
    auto* handler = widget->AddComponent<Game::UIGrayHandler>();
    // Stands in for the prefab loader: VisitFields offers each field by name and the overload for
    // its element type fills it. A name that does not match is left as it was.
    struct Fields {
        rt::Image* image;
        rt::Text* text;
        void Field(const char* name, std::vector<rt::ObjectRef<rt::Image>>& v) {
            if (std::string(name) == "images") v = {image};
        }
        void Field(const char* name, std::vector<rt::ObjectRef<rt::Text>>& v) {
            if (std::string(name) == "tmpTexts") v = {text};
        }
    } fields{image, text};
    handler->VisitFields(fields);
    widget->SetActive(true);

    text->SetColor({0, 0, 1, 1});  // changed in between: not what is restored
    handler->SetGray(true);
    EXPECT_EQ(image->material(), gray);
    // The expected gray is the luminance of the original orange: 0.299 * 1 + 0.587 * 0.5 = 0.5925,
    // with blue at 0 adding nothing. The blue set just before plays no part, so the handler works
    // from the colour it saw on awaking. Alpha stays at 0.8.
    const float y = 0.299f * 1 + 0.587f * 0.5f;
    EXPECT_FLOAT_EQ(text->color().r, y);
    EXPECT_FLOAT_EQ(text->color().g, y);
    EXPECT_FLOAT_EQ(text->color().b, y);
    EXPECT_FLOAT_EQ(text->color().a, 0.8f);
    handler->SetGray(false);
    EXPECT_EQ(image->material(), nullptr);
    EXPECT_EQ(text->color(), original);
}

TEST_F(UiHelpersTest, AMissingGrayMaterialGraysNothing) {
    rt::Task<void> loading = Game::UIUtility::LoadGrayMaterialAsync();  // no file in the store
    ASSERT_TRUE(StepUntil([&] { return loading.IsCompleted(); }));
    // Result() would rethrow a failure held by the task, so this call also checks that a missing
    // file is not reported as an error.
    loading.Result();
    EXPECT_EQ(Game::UIUtility::GrayMaterial(), nullptr);
    auto* image = Spawn("Icon")->AddComponent<rt::Image>();
    // Starting from another material tells the two outcomes apart: graying still assigns the
    // shared material, which is null here, and so replaces this one.
    image->SetMaterial(std::make_shared<rt::Material>("Other"));
    Game::UIUtility::SetGray(image, true);
    EXPECT_EQ(image->material(), nullptr);
}

TEST_F(UiHelpersTest, BlackFormOpensClearAndFadesItsMask) {
    Game::BlackForm* form = OpenBlackForm();
    ASSERT_NE(form, nullptr);
    rt::Image* mask = form->BlackImage();
    // The thousands give the group and the hundreds the place in it: 7 * 1000 + 1 * 100 for the
    // first form of group 7.
    EXPECT_EQ(form->SortingOrder(), 7100);
    EXPECT_FALSE(mask->enabled());
    EXPECT_FALSE(form->Block()->activeSelf());

    Game::UIUtility::ShowBlackMask(0);  // opaque at once
    EXPECT_TRUE(mask->enabled());
    EXPECT_EQ(mask->color(), kOpaqueBlack);
    Game::UIUtility::HideBlackMask(0);  // hidden at once, colour kept
    EXPECT_FALSE(mask->enabled());
    EXPECT_EQ(mask->color(), kOpaqueBlack);

    Game::UIUtility::ShowBlackMask(0.3f);  // starts from opaque black
    Step();
    EXPECT_EQ(mask->color(), kOpaqueBlack);

    rt::Task<void> hiding = Game::UIUtility::HideBlackMaskAsync(0.3f);
    // Halfway through a 0.3 s fade the alpha lies strictly between its ends. The next 0.2 s brings
    // the total to 0.35 s, past the end, where the mask is disabled and, unlike after an instant
    // hide, its alpha is left at 0.
    StepSeconds(0.15);
    EXPECT_GT(mask->color().a, 0.0f);
    EXPECT_LT(mask->color().a, 1.0f);
    EXPECT_FALSE(hiding.IsCompleted());
    StepSeconds(0.2);
    EXPECT_TRUE(hiding.IsCompleted());
    EXPECT_FALSE(mask->enabled());
    EXPECT_EQ(mask->color().a, 0.0f);
}

TEST_F(UiHelpersTest, ShowingDuringAFadeOutStopsItsHide) {
    Game::BlackForm* form = OpenBlackForm();
    ASSERT_NE(form, nullptr);
    rt::Image* mask = form->BlackImage();
    Game::UIUtility::ShowBlackMask(0);
    Game::UIUtility::HideBlackMask(0.3f);
    StepSeconds(0.1);
    Game::UIUtility::ShowBlackMask(0.3f);
    // At this point 0.6 s have passed since the hide began, so its end at 0.3 s would have
    // disabled the mask had it still been running.
    StepSeconds(0.5);
    EXPECT_TRUE(mask->enabled());  // the fade-out's end never ran
    EXPECT_EQ(mask->color(), kOpaqueBlack);
}

TEST_F(UiHelpersTest, TheBlockSwallowsPointersOverTheWholeScreen) {
    Game::BlackForm* form = OpenBlackForm();
    ASSERT_NE(form, nullptr);
    Step();  // laid out
    const rt::Vector2 centre{270, 480};
    EXPECT_EQ(rt::EventSystem::RaycastTop(centre), nullptr);
    Game::UIUtility::EnableFullScreenUIBlock(true);
    Step();
    // The centre and a point one pixel inside two opposite corners of the 540 x 960 screen, so a
    // block that is too small or off centre is noticed.
    for (const rt::Vector2& point : {centre, rt::Vector2{1, 1}, rt::Vector2{539, 959}}) {
        rt::Graphic* hit = rt::EventSystem::RaycastTop(point);
        ASSERT_NE(hit, nullptr) << point.x << "," << point.y;
        EXPECT_EQ(hit->gameObject(), form->Block());
    }
    // No step follows: switching the block off must free the pointer within the same frame.
    Game::UIUtility::EnableFullScreenUIBlock(false);
    EXPECT_EQ(rt::EventSystem::RaycastTop(centre), nullptr);
}

TEST_F(UiHelpersTest, MaskAwaitablesWaitEvenWithoutTheForm) {
    rt::Task<void> showing = Game::UIUtility::ShowBlackMaskAsync(0.2f);
    StepSeconds(0.1);
    EXPECT_FALSE(showing.IsCompleted());
    StepSeconds(0.15);
    EXPECT_TRUE(showing.IsCompleted());
    rt::Task<void> negative = Game::UIUtility::HideBlackMaskAsync(-1);
    ASSERT_TRUE(negative.IsCompleted());
    EXPECT_THROW(negative.Result(), std::invalid_argument);
}

}  // namespace
