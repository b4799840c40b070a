/*
 * Drives the UI system through opening, queueing, closing and failing forms, and checks what the
 * forms, the events and the static facade report. The fixture registers the form classes by the
 * type names their prefabs use, writes those prefabs, then creates the system and subscribes to
 * the opened and closed events. Loading takes frames, so a form passes from opening to opened
 * while the test steps, and checks are placed on either side of that change. Forms count their own
 * steps, and the event handlers append form ids to vectors owned by the running test.
 */
#include "ui/ui_system.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/events/on_form_closed_event_args.h"
#include "core/events/on_form_opened_event_args.h"
#include "core/game_logic_exception.h"
#include "platform/scene_loader/component_type_registry.h"
#include "platform/tasks.h"
#include "ui/game_ui_form_logic.h"
#include "ui/ui_config.h"
#include "ui/ui_utility.h"
#include "ui_world.h"

namespace {

// Counts its open steps and records whether the system already counted it as opened when it ran.
template <class Self>
class CountingForm : public Game::GameUIFormLogic {
public:
    // The base step runs before the counter in both overrides, so the form is set up by the time
    // its own bookkeeping happens.
    void OnInit(const std::any& userData) override {
        GameUIFormLogic::OnInit(userData);
        ++inits;
    }
    void OnOpen(const std::any& userData) override {
        GameUIFormLogic::OnOpen(userData);
        ++opens;
        openedWhenOpening = Game::UIUtility::IsFormOpened(FormType());
        // The pointer form of any_cast yields null when the data is empty or not an int, so
        // opening without data keeps the previous value instead of throwing.
        if (const int* value = std::any_cast<int>(&userData)) lastUserData = *value;
    }
    int inits = 0;
    int opens = 0;
    bool openedWhenOpening = false;
    int lastUserData = 0;
};

class FormA : public CountingForm<FormA> {
public:
    // Ties the class to its prefab name and its depth, and returns the id under which the system
    // knows it. FormType() repeats that id through a virtual call, so code holding a base pointer
    // can ask for it.
    static int UniqueId() { return Game::RegisteredFormId<FormA>("FormA", Game::UiDepth::Common); }
    int FormType() const override { return UniqueId(); }
};
class FormB : public CountingForm<FormB> {
public:
    static int UniqueId() { return Game::RegisteredFormId<FormB>("FormB", Game::UiDepth::Common); }
    int FormType() const override { return UniqueId(); }
};
// Belongs to group 7, which lets a test compare sorting across groups and not just within one.
class FormTop : public CountingForm<FormTop> {
public:
    static int UniqueId() { return Game::RegisteredFormId<FormTop>("FormTop", Game::UiDepth::Highest); }
    int FormType() const override { return UniqueId(); }
};
// A form of a depth whose group the world lacks: its open fails in the framework.
class FormNoGroup : public CountingForm<FormNoGroup> {
public:
    // The world adds groups for depths 1 to 7, so there is no group named "42" to open into.
    static int UniqueId() { return Game::RegisteredFormId<FormNoGroup>("FormNoGroup", 42); }
    int FormType() const override { return UniqueId(); }
};

// Records element steps, for the sorting order handed down.
class RecordingElement : public Game::StaticUIElement {
public:
    // Keeps every order received, so the last entry is the one currently in force.
    void OnDepthChanged(int sortingOrder) override { orders.push_back(sortingOrder); }
    std::vector<int> orders;
};

class UISystemTest : public test::UiWorld {
protected:
    // Types and prefabs are in place before the system exists, so that any open can resolve its
    // asset and its logic class.
    void SetUp() override {
        UiWorld::SetUp();
        rt::ComponentTypeRegistry::Register<FormA>("FormA");
        rt::ComponentTypeRegistry::Register<FormB>("FormB");
        rt::ComponentTypeRegistry::Register<FormTop>("FormTop");
        rt::ComponentTypeRegistry::Register<RecordingElement>("RecordingElement");
        WriteForm("FormA", "FormA");
        WriteForm("FormB", "FormB");
        WriteForm("FormTop", "FormTop");
        system = Game::SystemBase::Create<Game::UISystem>();
        // The unary plus turns the lambda into a plain function pointer. That rules out captures,
        // so the handlers reach the vectors through static pointers.
        events->Subscribe(Game::OnFormOpenedEventArgs::UniqueId(), +[](void*, rt::GameEventArgs& e) {
            opened->push_back(static_cast<Game::OnFormOpenedEventArgs&>(e).OpenedFormType());
        });
        events->Subscribe(Game::OnFormClosedEventArgs::UniqueId(), +[](void*, rt::GameEventArgs& e) {
            closed->push_back(static_cast<Game::OnFormClosedEventArgs&>(e).ClosedFormType());
        });
        // Repointed for every test, because each one gets a new fixture object and the vectors of
        // the last one are gone.
        opened = &openedTypes;
        closed = &closedTypes;
    }
    template <class T>
    T* OpenAndWait(std::any userData = {}) {
        system->OpenForm(T::UniqueId(), nullptr, std::move(userData));
        EXPECT_TRUE(StepUntil([&] { return system->IsFormOpened(T::UniqueId()); }));
        return system->GetForm<T>(T::UniqueId());
    }

    static inline std::vector<int>* opened = nullptr;
    static inline std::vector<int>* closed = nullptr;
    std::vector<int> openedTypes;
    std::vector<int> closedTypes;
    Game::UISystem* system = nullptr;
};

TEST_F(UISystemTest, OpensIntoItsDepthsGroupAndRunsTheOpenStepOnlyOnceRegistered) {
    Game::GameUIFormLogic* completed = nullptr;
    // The 7 travels as user data through the load and is read back from the form once it is open.
    system->OpenForm(FormA::UniqueId(), [&](Game::GameUIFormLogic* form) { completed = form; }, 7);
    EXPECT_TRUE(system->IsFormOpenedOrOpening(FormA::UniqueId()));
    EXPECT_FALSE(system->IsFormOpened(FormA::UniqueId()));
    EXPECT_EQ(system->GetForm(FormA::UniqueId()), nullptr);  // opening yields nothing yet
    ASSERT_TRUE(StepUntil([&] { return system->IsFormOpened(FormA::UniqueId()); }));

    auto* form = system->GetForm<FormA>(FormA::UniqueId());
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(completed, form);
    EXPECT_EQ(form->opens, 1);  // the framework's own open step did not run it
    EXPECT_TRUE(form->openedWhenOpening);
    EXPECT_EQ(form->lastUserData, 7);
    EXPECT_TRUE(form->Available());
    EXPECT_TRUE(form->Visible());
    // Groups are named after their depth number, so a form of the Common depth must sit in the
    // group called "3".
    EXPECT_EQ(form->GetUIForm()->GetUIGroup()->Name(), "3");
    EXPECT_EQ(form->Canvas()->worldCamera(), Game::UICamera::Current()->Camera());
    EXPECT_EQ(system->GetForm<FormB>(FormA::UniqueId()), nullptr);  // not of that class
    // The opened event is read two frames later, and the whole list is compared so that a second
    // event would fail too.
    Step(2);
    EXPECT_EQ(openedTypes, std::vector<int>{FormA::UniqueId()});
}

TEST_F(UISystemTest, DuplicateAndUnregisteredOpensRaiseTheirMessagesAndChangeNothing) {
    system->OpenForm(FormA::UniqueId(), nullptr, {});
    // Round 0 repeats the open while the form is loading. The wait at the end of that round lets
    // it finish, so round 1 meets the opened form; in round 1 the same wait returns at once.
    for (int round = 0; round < 2; ++round) {  // still opening, then opened
        try {
            system->OpenForm(FormA::UniqueId(), nullptr, {});
            ADD_FAILURE() << "no error in round " << round;
        } catch (const Game::GameLogicException& e) {
            EXPECT_STREQ(e.what(), "重复打开UI界面： FormA");
        }
        EXPECT_TRUE(system->IsFormOpenedOrOpening(FormA::UniqueId()));
        StepUntil([&] { return system->IsFormOpened(FormA::UniqueId()); });
    }
    EXPECT_EQ(ui->UIFormCount(), 1);

    // A fresh id from the generator has no entry in the configuration, so the message can show
    // just the number and no form name.
    const int unregistered = Game::UniqueIdGenerator::GetUniqueId();
    try {
        system->OpenForm(unregistered, nullptr, {});
        ADD_FAILURE() << "no error";
    } catch (const Game::GameLogicException& e) {
        EXPECT_EQ(std::string(e.what()), "无法打开UI: " + std::to_string(unregistered));
    }
    EXPECT_FALSE(system->IsFormOpenedOrOpening(unregistered));
    std::string name;
    int depth = 0;
    // A failed lookup still writes its outputs: the fallback name and depth 1. Callers have to go
    // by the returned bool, not by whether the name was filled.
    EXPECT_FALSE(Game::UIConfig::GetUiAssetNameAndDepth(unregistered, name, depth));
    EXPECT_EQ(name, "ErrorForm");
    EXPECT_EQ(depth, 1);
}

TEST_F(UISystemTest, ClosingWhileLoadingIsDroppedAndTheFormMustBeClosedAgain) {
    system->OpenForm(FormA::UniqueId(), nullptr, {});
    // This close arrives before there is an opened form and has no lasting effect: the load
    // carries on and the form still opens.
    system->CloseForm(FormA::UniqueId());
    ASSERT_TRUE(StepUntil([&] { return system->IsFormOpened(FormA::UniqueId()); }));
    system->CloseForm(FormA::UniqueId());
    EXPECT_FALSE(system->IsFormOpenedOrOpening(FormA::UniqueId()));
    Step();
    // One entry for two close calls: the dropped one raised no event.
    EXPECT_EQ(closedTypes, std::vector<int>{FormA::UniqueId()});
}

TEST_F(UISystemTest, QueuedFormsOpenOneAfterAnotherAndTheSameFormAgainAFrameLater) {
    system->OpenFormInQueue(FormA::UniqueId(), nullptr, {});
    system->OpenFormInQueue(FormB::UniqueId(), nullptr, {});
    system->OpenFormInQueue(FormB::UniqueId(), nullptr, 2);
    ASSERT_TRUE(StepUntil([&] { return system->IsFormOpened(FormA::UniqueId()); }));
    // B was queued three frames and more ago, yet it does not start while A stays open; the queue
    // moves on a close, not on time.
    Step(3);
    EXPECT_FALSE(system->IsFormOpenedOrOpening(FormB::UniqueId()));

    system->CloseForm(FormA::UniqueId());  // B starts opening in the same call
    EXPECT_TRUE(system->IsFormOpenedOrOpening(FormB::UniqueId()));
    ASSERT_TRUE(StepUntil([&] { return system->IsFormOpened(FormB::UniqueId()); }));

    system->CloseForm(FormB::UniqueId());  // the second B waits until the first has left, then a frame
    EXPECT_FALSE(system->IsFormOpenedOrOpening(FormB::UniqueId()));
    Step();
    EXPECT_TRUE(system->IsFormOpenedOrOpening(FormB::UniqueId()));
    ASSERT_TRUE(StepUntil([&] { return system->IsFormOpened(FormB::UniqueId()); }));
    auto* b = system->GetForm<FormB>(FormB::UniqueId());
    // The 2 belongs to the third queue entry, which shows that each queued request keeps its own
    // user data.
    EXPECT_EQ(b->lastUserData, 2);
    EXPECT_EQ(b->inits, 1);  // the closed instance was reused
    EXPECT_EQ(b->opens, 2);
}

// Forms are spread evenly between the camera and one metre short of the far clip, a range of 101 -
// 1 = 100. With three forms the step is 100 / 3, giving about 100, 66.7 and 33.3, and a higher
// sorting order stands nearer. The top form is opened first and still ends up nearest, so opening
// order does not decide.
TEST_F(UISystemTest, OpenFormsStandInFrontOfTheCameraInSortingOrder) {
    auto* top = OpenAndWait<FormTop>();
    EXPECT_FLOAT_EQ(top->Canvas()->planeDistance(), kFarClip - 1);
    auto* a = OpenAndWait<FormA>();
    auto* b = OpenAndWait<FormB>();
    // Sorting orders from depth: group 3 holds A (1) and B (2), group 7 holds the top form.
    EXPECT_EQ(a->SortingOrder(), 3100);
    // Group 3, second place: 3 * 1000 + 2 * 100.
    EXPECT_EQ(b->SortingOrder(), 3200);
    EXPECT_EQ(top->SortingOrder(), 7100);
    const float step = (kFarClip - 1) / 3;
    const struct {
        Game::GameUIFormLogic* form;
        float distance;
    } expected[] = {{a, kFarClip - 1}, {b, kFarClip - 1 - step}, {top, kFarClip - 1 - 2 * step}};
    for (const auto& e : expected) EXPECT_FLOAT_EQ(e.form->Canvas()->planeDistance(), e.distance) << e.form->Name();

    system->CloseForm(FormA::UniqueId());
    EXPECT_EQ(b->SortingOrder(), 3100);  // restacked in its group
    EXPECT_FLOAT_EQ(b->Canvas()->planeDistance(), kFarClip - 1);
    // Two forms remain, so the step grows to 100 / 2 and the top form moves from about 33.3 back
    // to 50.
    EXPECT_FLOAT_EQ(top->Canvas()->planeDistance(), (kFarClip - 1) / 2);
}

TEST_F(UISystemTest, StaticElementsFollowTheFormAndReceiveItsSortingOrder) {
    // Replaces the prefab before its first open. The reference "Element#RecordingElement" names
    // the child and then the component on it.
    assets.Write("Assets/Game/UI/Form/FormA.prefab", R"({"name": "FormA", "components": [
        {"type": "RectTransform"}, {"type": "Canvas"},
        {"type": "FormA", "fields": {"allStaticElements": ["Element#RecordingElement"]}}],
      "children": [{"name": "Element", "components": [{"type": "RecordingElement"}]}]})");
    // B takes first place in group 3, so A comes second and its element must receive 3200 instead
    // of 3100.
    OpenAndWait<FormB>();
    auto* a = OpenAndWait<FormA>();
    ASSERT_EQ(a->AllStaticElements().size(), 1u);
    auto* element = static_cast<RecordingElement*>(a->AllStaticElements()[0].Get());
    EXPECT_EQ(element->OwnerForm(), a);
    EXPECT_EQ(element->CacheTransform(), element->transform());
    ASSERT_FALSE(element->orders.empty());
    EXPECT_EQ(element->orders.back(), 3200);
}

// Two kinds of failure: a missing group throws out of the OpenForm call itself, while a broken
// prefab lets the call return and shows up in a later frame. Both must clear the opening state, or
// a retry would be refused as a duplicate.
TEST_F(UISystemTest, AFailedOpenLeavesTheFormClosedAndCanBeRetried) {
    EXPECT_THROW(system->OpenForm(FormNoGroup::UniqueId(), nullptr, {}), std::logic_error);  // no group "42"
    EXPECT_FALSE(system->IsFormOpenedOrOpening(FormNoGroup::UniqueId()));
    assets.Write("Assets/Game/UI/Form/FormA.prefab", "not json");
    system->OpenForm(FormA::UniqueId(), nullptr, {});
    EXPECT_TRUE(StepUntil([&] { return !system->IsFormOpenedOrOpening(FormA::UniqueId()); }));
    // With a valid prefab written back, the same id opens, so neither the failure nor the broken
    // text is remembered.
    WriteForm("FormA", "FormA");
    EXPECT_NE(OpenAndWait<FormA>(), nullptr);
}

TEST_F(UISystemTest, AwaitablesCompleteWithTheOpenedForm) {
    rt::Task<FormA*> opening = Game::UIUtility::OpenFormAsync<FormA>(FormA::UniqueId());
    // The form is already opening here, so this call joins that open; starting another would be
    // refused as a duplicate.
    rt::Task<Game::GameUIFormLogic*> waiting = Game::UIUtility::OpenFormOrWaitingFormOpen(FormA::UniqueId());
    rt::Task<FormA*> watching = Game::UIUtility::WaitingFormOpen<FormA>(FormA::UniqueId());
    // Waits for the same id but asks for another class. It completes together with the others and
    // yields null, without an error.
    rt::Task<FormB*> wrongClass = Game::UIUtility::WaitingFormOpen<FormB>(FormA::UniqueId());
    ASSERT_TRUE(StepUntil([&] { return opening.IsCompleted() && waiting.IsCompleted() && watching.IsCompleted(); }));
    FormA* form = opening.Result();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(waiting.Result(), form);
    EXPECT_EQ(watching.Result(), form);
    ASSERT_TRUE(wrongClass.IsCompleted());
    EXPECT_EQ(wrongClass.Result(), nullptr);
    EXPECT_EQ(form->opens, 1);  // waiting opened nothing more

    // The direct call throws at once, but the awaitable stores the duplicate error in its task and
    // raises it when the result is read.
    rt::Task<Game::GameUIFormLogic*> duplicate = Game::UIUtility::OpenFormAsync(FormA::UniqueId());
    ASSERT_TRUE(StepUntil([&] { return duplicate.IsCompleted(); }));
    EXPECT_THROW(duplicate.Result(), Game::GameLogicException);
}

TEST_F(UISystemTest, WithoutTheSystemTheFacadeDoesNothing) {
    system->RemoveSelf();
    Game::UIUtility::OpenForm(FormA::UniqueId());
    Game::UIUtility::OpenFormInQueue(FormA::UniqueId());
    Game::UIUtility::CloseForm(FormA::UniqueId());
    rt::Task<Game::GameUIFormLogic*> opening = Game::UIUtility::OpenFormAsync(FormA::UniqueId());
    Step(5);
    EXPECT_FALSE(opening.IsCompleted());  // no form ever arrives
    EXPECT_FALSE(Game::UIUtility::IsFormOpened(FormA::UniqueId()));
    EXPECT_FALSE(Game::UIUtility::IsFormOpenedOrOpening(FormA::UniqueId()));
    EXPECT_EQ(Game::UIUtility::GetForm(FormA::UniqueId()), nullptr);
    // The framework's own count confirms that none of the facade calls got through to it.
    EXPECT_EQ(ui->UIFormCount(), 0);
    Game::UIUtility::ShowBlackMask(0);  // no BlackForm either
}

}  // namespace
