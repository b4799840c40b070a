// What a component phase does when components are enabled, disabled, added or destroyed while it
// walks, and which hooks a component class is visited for.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/component_hooks.h"
#include "support/test_world.h"

namespace {

using test::TestWorld;

// Shared by the scripted and the focus components. SetUp empties it, and Frame does so again
// before each step.
std::vector<std::string> calls;

// Logs "<label>.S", ".F", ".U" and ".L"; runs `onFirstUpdate` from its first Update.
class Scripted : public rt::Component {
public:
    // The label arrives through AddComponent's arguments, so it is set before any hook can log.
    explicit Scripted(std::string label) : label(std::move(label)) {}
    const std::string label;
    std::function<void()> onFirstUpdate;

protected:
    void Start() override { calls.push_back(label + ".S"); }
    void FixedUpdate() override { calls.push_back(label + ".F"); }
    void Update() override {
        calls.push_back(label + ".U");
        // The exchange empties the member before the action runs, so the action happens once even
        // if it throws. The case that throws relies on this: its second frame is complete and adds
        // no further error.
        if (onFirstUpdate) std::exchange(onFirstUpdate, nullptr)();
    }
    void LateUpdate() override { calls.push_back(label + ".L"); }
};

class PhaseChangesTest : public TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        calls.clear();
    }
    // Each component gets an object of its own, so deactivating or destroying one object leaves
    // the other components alone.
    Scripted* Add(const std::string& label) { return Spawn(label)->AddComponent<Scripted>(label); }
    // Returns a copy of the calls of exactly one step, so expectations never include hooks logged
    // between frames.
    std::vector<std::string> Frame(double delta = kFrameDelta) {
        calls.clear();
        Step(1, delta);
        return calls;
    }
};

// Four started components a, b, c, d run in that order; `before` runs between frames, `during` from
// b's first Update in frame 1. No frame here holds a fixed step.
struct Cast {
    Scripted* a;
    Scripted* b;
    Scripted* c;
    Scripted* d;
};

// Either function may be null, which means nothing happens at that point. `errors` is the total
// over all frames of the case.
struct MidPhaseCase {
    const char* name;
    std::function<void(const Cast&)> before;
    std::function<void(const Cast&)> during;
    std::vector<std::string> frame1;
    std::vector<std::string> frame2;
    size_t errors = 0;
};

// Phases do not interleave: every Update of the frame comes before the first LateUpdate.
const std::vector<std::string> kAll{"a.U", "b.U", "c.U", "d.U", "a.L", "b.L", "c.L", "d.L"};
const std::vector<std::string> kAllButC{"a.U", "b.U", "d.U", "a.L", "b.L", "d.L"};

// The action runs in b's Update, when a has had its turn and c and d have not, so "earlier" means
// a and "later" means c. The LateUpdate entries of the same frame show what the very next phase
// makes of the change; frame2 shows what lasts. For example, disabling a still leaves a.U in
// frame1 but removes a.L.
const MidPhaseCase kMidPhaseCases[] = {
    {"disable a later one: skipped from then on", nullptr, [](const Cast& x) { x.c->SetEnabled(false); },
     kAllButC, kAllButC},
    {"deactivate a later one's object: skipped from then on", nullptr,
     [](const Cast& x) { x.c->gameObject()->SetActive(false); }, kAllButC, kAllButC},
    {"disable an earlier one: it ran this phase, not the next",
     nullptr,
     [](const Cast& x) { x.a->SetEnabled(false); },
     {"a.U", "b.U", "c.U", "d.U", "b.L", "c.L", "d.L"},
     {"b.U", "c.U", "d.U", "b.L", "c.L", "d.L"}},
    {"disable itself: the rest of the phase runs",
     nullptr,
     [](const Cast& x) { x.b->SetEnabled(false); },
     {"a.U", "b.U", "c.U", "d.U", "a.L", "c.L", "d.L"},
     {"a.U", "c.U", "d.U", "a.L", "c.L", "d.L"}},
    {"disable and re-enable a later one: it still runs in its place", nullptr,
     [](const Cast& x) {
         x.c->SetEnabled(false);
         // c was enabled when the phase began, so it keeps its turn and its place; joining again
         // at the end would give a, b, d, c. A component that was already disabled when the phase
         // began has to wait for the next phase instead.
         x.c->SetEnabled(true);
     },
     kAll, kAll},
    {"disable and re-enable an earlier one: it does not run twice", nullptr,
     [](const Cast& x) {
         x.a->SetEnabled(false);
         // a already had its Update, so re-enabling it must not put it in front of the walk again,
         // or a.U would show up twice.
         x.a->SetEnabled(true);
     },
     kAll, kAll},
    {"re-enabled between frames: back in its place, not at the end",
     [](const Cast& x) {
         x.a->SetEnabled(false);
         // No walk is under way here, and the order still follows creation, not the time of
         // enabling.
         x.a->SetEnabled(true);
     },
     nullptr, kAll, kAll},
    {"enable an earlier one: from the next phase on, in its place",
     [](const Cast& x) { x.a->SetEnabled(false); },
     [](const Cast& x) { x.a->SetEnabled(true); },
     {"b.U", "c.U", "d.U", "a.L", "b.L", "c.L", "d.L"},
     kAll},
    {"enable a later one: not in this phase, in the next one",
     [](const Cast& x) { x.c->SetEnabled(false); },
     [](const Cast& x) { x.c->SetEnabled(true); },
     {"a.U", "b.U", "d.U", "a.L", "b.L", "c.L", "d.L"},
     kAll},
    {"destroy a later one: runs to the end of the frame, then never", nullptr,
     [](const Cast& x) { rt::Object::Destroy(x.c); }, kAll, kAllButC},
    {"destroy a later one's object: runs to the end of the frame, then never", nullptr,
     [](const Cast& x) { rt::Object::Destroy(x.c->gameObject()); }, kAll, kAllButC},
    {"add one: Start and its hooks from the next frame, in creation order",
     nullptr,
     [](const Cast& x) { x.a->gameObject()->AddComponent<Scripted>("n"); },
     kAll,
     {"n.S", "a.U", "b.U", "c.U", "d.U", "n.U", "a.L", "b.L", "c.L", "d.L", "n.L"}},
    {"an error leaves b's Update: the phase goes on", nullptr,
     [](const Cast&) { throw std::runtime_error("boom"); }, kAll, kAll, 1},
};

TEST_F(PhaseChangesTest, ChangesDuringAPhase) {
    for (const MidPhaseCase& tc : kMidPhaseCases) {
        SCOPED_TRACE(tc.name);
        rt::EngineConfig noFixedSteps;
        // A step length of zero turns fixed steps off, which keeps ".F" entries out of the
        // expected lists.
        noFixedSteps.fixedDeltaTime = 0;
        // Booting for each case drops the components of the case before, whose calls would
        // otherwise mix into these logs.
        Boot(noFixedSteps);
        hookErrors.clear();
        const Cast cast{Add("a"), Add("b"), Add("c"), Add("d")};
        // This first frame uses up the four Starts, so the frames compared later hold no ".S"
        // entry for a to d.
        std::vector<std::string> first{"a.S", "b.S", "c.S", "d.S"};
        first.insert(first.end(), kAll.begin(), kAll.end());
        EXPECT_EQ(Frame(), first);
        if (tc.before) tc.before(cast);
        // The check matters because wrapping an empty function would make b's Update throw when it
        // calls it. Capturing by reference is fine, as `tc` and `cast` both outlive the frames
        // below.
        if (tc.during) cast.b->onFirstUpdate = [&] { tc.during(cast); };
        EXPECT_EQ(Frame(), tc.frame1);
        EXPECT_EQ(Frame(), tc.frame2);
        EXPECT_EQ(hookErrors.size(), tc.errors);
    }
}

TEST_F(PhaseChangesTest, AddedDuringAFixedStepSkipsTheNextStepAndStartsBeforeUpdate) {
    struct AddsOnFixed : rt::Component {
        std::function<void()> act;
        void FixedUpdate() override {
            if (act) std::exchange(act, nullptr)();
        }
    };
    // This one serves as a marker: each a.F in the log stands for one fixed step, while the adder
    // logs nothing itself.
    Add("a");
    auto* adder = Spawn()->AddComponent<AddsOnFixed>();
    // A delta of 0.02 holds one fixed step and 0.04 holds two.
    EXPECT_EQ(Frame(0.02), (std::vector<std::string>{"a.S", "a.F", "a.U", "a.L"}));
    adder->act = [&] { Add("n"); };
    // Two fixed steps this frame; n arrives in the first.
    EXPECT_EQ(Frame(0.04), (std::vector<std::string>{"a.F", "a.F", "n.S", "a.U", "n.U", "a.L", "n.L"}));
    // n has started by now, so it takes part in fixed steps from this frame on.
    EXPECT_EQ(Frame(0.02), (std::vector<std::string>{"a.F", "n.F", "a.U", "n.U", "a.L", "n.L"}));
}

// Logs focus changes; the first one it gets may run `onFirstChange` from inside the broadcast.
class FocusProbe : public rt::Component {
public:
    std::string label;
    std::function<void()> onFirstChange;

protected:
    void OnApplicationFocus(bool hasFocus) override {
        calls.push_back(label + (hasFocus ? ".Focus" : ".Unfocus"));
        if (onFirstChange) std::exchange(onFirstChange, nullptr)();
    }
};

TEST_F(PhaseChangesTest, BroadcastStartedFromInsideABroadcastLeavesTheOuterOneWhole) {
    std::vector<FocusProbe*> probes;
    for (const char* label : {"a", "b", "c"}) {
        probes.push_back(Spawn(label)->AddComponent<FocusProbe>());
        // Setting the label after AddComponent is early enough here, because this class logs
        // nothing but focus changes.
        probes.back()->label = label;
    }
    probes[0]->onFirstChange = [&] {
        probes[0]->SetEnabled(false);
        // The engine must have stored the unfocused state before notifying anyone, or this call
        // would look like a repeat and be dropped.
        engine->SetApplicationFocus(true);  // a nested walk over the same list
    };
    engine->SetApplicationFocus(false);
    // a gets Unfocus, disables itself and starts the nested walk, which reaches b and c with
    // Focus. The outer walk then carries on from a with its own value, so b and c still get
    // Unfocus, last of all.
    EXPECT_EQ(calls, (std::vector<std::string>{"a.Unfocus", "b.Focus", "c.Focus", "b.Unfocus", "c.Unfocus"}));
    calls.clear();
    // Counts as a change because the nested call left the engine focused; the end of the outer
    // broadcast must not overwrite that. a is still disabled and hears nothing.
    engine->SetApplicationFocus(false);
    EXPECT_EQ(calls, (std::vector<std::string>{"b.Unfocus", "c.Unfocus"}));
}

// Which hooks a class is visited for, read from its declarations.
struct NoHooks : rt::Component {};
struct PublicUpdate : rt::Component {
    void Update() override {}
};
// Access must not matter: an override that outside code cannot name still has to be found.
class ProtectedLateUpdate : public rt::Component {
protected:
    void LateUpdate() override {}
};
class PrivateFixedAndFocus : public rt::Component {
    void FixedUpdate() override {}
    void OnApplicationFocus(bool) override {}
};
// Declares no hook itself, so the result has to come from the base class's override.
class InheritsLateUpdate : public ProtectedLateUpdate {};
// Being final, it rules out any detection that works by deriving from the component class.
class AddsQuitToInherited final : public InheritsLateUpdate {
    void OnApplicationQuit() override {}
};
// These overrides do run, but they add no bit to the set, so the expected value is zero.
class OnlyOtherHooks : public rt::Component {
    void Awake() override {}
    void Start() override {}
    void OnDisable() override {}
};

TEST(ComponentHooksTest, ClassesAreVisitedForTheHooksTheyOverride) {
    using rt::ComponentHook;
    // Joins one bit per hook; an empty list would give zero, the value the cases without hooks
    // expect.
    auto set = [](std::initializer_list<ComponentHook> hooks) {
        rt::ComponentHookSet s = 0;
        for (ComponentHook h : hooks) s |= rt::HookBit(h);
        return s;
    };
    struct Case {
        const char* name;
        rt::ComponentHookSet actual;
        rt::ComponentHookSet expected;
    };
    const Case cases[] = {
        {"none", rt::ComponentHooks::Of<NoHooks>(), 0},
        {"public", rt::ComponentHooks::Of<PublicUpdate>(), set({ComponentHook::Update})},
        {"protected", rt::ComponentHooks::Of<ProtectedLateUpdate>(), set({ComponentHook::LateUpdate})},
        {"private", rt::ComponentHooks::Of<PrivateFixedAndFocus>(),
         set({ComponentHook::FixedUpdate, ComponentHook::ApplicationFocus})},
        {"inherited", rt::ComponentHooks::Of<InheritsLateUpdate>(), set({ComponentHook::LateUpdate})},
        {"inherited plus own", rt::ComponentHooks::Of<AddsQuitToInherited>(),
         set({ComponentHook::LateUpdate, ComponentHook::ApplicationQuit})},
        {"only hooks without lists", rt::ComponentHooks::Of<OnlyOtherHooks>(), 0},
    };
    for (const Case& c : cases) EXPECT_EQ(c.actual, c.expected) << c.name;
}

}  // namespace
