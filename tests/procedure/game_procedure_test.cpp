#include <fmt/format.h>
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "platform/engine.h"
#include "procedure/nodes/first_load_node.h"
#include "procedure/nodes/game_lose_node.h"
#include "procedure/nodes/game_start_up_init_node.h"
#include "procedure/nodes/game_win_node.h"
#include "procedure/nodes/level_racing_node.h"
#include "procedure/nodes/level_waiting_start_node.h"
#include "procedure/nodes/load_next_level_node.h"
#include "procedure_world.h"

namespace {

using namespace Game::VisualProcedure;

// Stands in for a node of the game's graph and does nothing when entered: walking the graph's wiring
// needs no framework, which the game's nodes use as soon as they are entered.
class QuietNode : public ProcedureNodeBase {
public:
    virtual const std::type_info& Real() const = 0;
};

template <class T>
class Quiet final : public QuietNode {
public:
    const std::type_info& Real() const override { return typeid(T); }
};

// The class the graph put there: the game's node a quiet one stands in for.
const std::type_info& NodeClass(const ProcedureNodeBase& node) {
    if (const auto* quiet = dynamic_cast<const QuietNode*>(&node)) return quiet->Real();
    return typeid(node);
}

// "Game.VisualProcedure.LevelRacingNode#3": what the runner is running.
std::string Describe(const ProcedureNodeBase* node) {
    if (node == nullptr) return "none";
    return fmt::format("{0}#{1}", rt::DottedTypeName(NodeClass(*node)), node->ID());
}

// Every node the game's graph makes becomes a quiet stand-in of the same class and id, whose own
// ports lead where the game node's do.
template <class... Nodes>
void QuietGraph() {
    auto& map = ProcedureFlowMap::FlowMap();
    auto quietened = [](ProcedureFlowMap::NodeFactory factory) -> ProcedureFlowMap::NodeFactory {
        return [factory](int port) -> std::unique_ptr<ProcedureNodeBase> {
            std::unique_ptr<ProcedureNodeBase> real = factory(port);
            if (real == nullptr) return nullptr;
            std::unique_ptr<ProcedureNodeBase> quiet;
            ((typeid(*real) == typeid(Nodes) ? (quiet = std::make_unique<Quiet<Nodes>>(), true) : false) || ...);
            quiet->SetID(real->ID());
            return quiet;
        };
    };
    ProcedureFlowMap::Map wired;
    for (auto& [key, factory] : map) {
        wired[key] = quietened(factory);
        ((key.first == typeid(Nodes) ? (wired[{typeid(Quiet<Nodes>), key.second}] = quietened(factory), true)
                                     : false) ||
         ...);
    }
    map = std::move(wired);
}

void QuietGameGraph() {
    QuietGraph<GameStartUpInitNode, FirstLoadNode, LevelWaitingStartNode, LevelRacingNode, GameWinNode,
               GameLoseNode, LoadNextLevelNode>();
}

// A node that records its visit in a shared log; each object gets its own serial.
struct ProbeLog {
    struct Update {
        int serial;
        float elapseSeconds;
        float realElapseSeconds;
    };
    std::vector<std::string> lines;
    std::vector<Update> updates;
    int created = 0;
    int destroyed = 0;
};

class ProbeNode : public ProcedureNodeBase {
public:
    explicit ProbeNode(ProbeLog& log) : log(log), serial(++log.created) {}
    ~ProbeNode() override { ++log.destroyed; }

    void OnEnter() override { Write("enter"); }
    void OnExit() override { Write("exit"); }
    void OnUpdate(float elapseSeconds, float realElapseSeconds) override {
        log.updates.push_back({serial, elapseSeconds, realElapseSeconds});
    }

    // Leaves as a node of the game does, then touches its own state, as code after ExitProcedure may.
    void Leave(int port) {
        ExitProcedure(port);
        Write("after ExitProcedure");
    }

private:
    void Write(const char* what) {
        log.lines.push_back(fmt::format("{0} probe{1} id{2}", what, serial, ID()));
    }

    ProbeLog& log;
    int serial;
};

class GameProcedureTest : public test::ProcedureWorld {
protected:
    // Wires the entrance's port 0 to probe id 1 and a probe loop 1 → 2 → 1 through port 0.
    void WireProbes() {
        auto probe = [this](int id) {
            auto node = std::make_unique<ProbeNode>(probes);
            node->SetID(id);
            return node;
        };
        auto& map = ProcedureFlowMap::FlowMap();
        map[{typeid(GameStartUpInitNode), 0}] = [probe](int port) -> std::unique_ptr<ProcedureNodeBase> {
            return port == 0 ? probe(1) : nullptr;
        };
        map[{typeid(ProbeNode), 1}] = [probe](int port) -> std::unique_ptr<ProcedureNodeBase> {
            return port == 0 ? probe(2) : nullptr;
        };
        map[{typeid(ProbeNode), 2}] = [probe](int port) -> std::unique_ptr<ProcedureNodeBase> {
            return port == 0 ? probe(1) : nullptr;
        };
    }

    // Starts a runner and moves it onto the first probe.
    ProbeNode* StartOnProbe() {
        WireProbes();
        GameProcedure* runner = AddRunner();
        runner->StartProcedure();
        GameProcedure::RunningNode()->ExitProcedure(0);
        return RunningProbe();
    }
    static ProbeNode* RunningProbe() { return dynamic_cast<ProbeNode*>(GameProcedure::RunningNode()); }

    ProbeLog probes;
};

TEST_F(GameProcedureTest, RunnerIsCurrentFromCreationUntilDestroyed) {
    EXPECT_EQ(GameProcedure::Current(), nullptr);
    EXPECT_EQ(GameProcedure::RunningNode(), nullptr);

    GameProcedure* runner = AddRunner();
    EXPECT_EQ(GameProcedure::Current(), runner);
    EXPECT_EQ(GameProcedure::RunningNode(), nullptr) << "nothing runs before StartProcedure";

    runner->StartProcedure();
    rt::Object::Destroy(spine);
    Step();
    EXPECT_EQ(GameProcedure::Current(), nullptr);
    EXPECT_EQ(GameProcedure::RunningNode(), nullptr);
}

TEST_F(GameProcedureTest, StartEntersAFreshStartUpNodeWithIdZero) {
    auto first = ProcedureFlowMap::GetEntranceNode();
    auto second = ProcedureFlowMap::GetEntranceNode();
    EXPECT_EQ(Describe(first.get()), "Game.VisualProcedure.GameStartUpInitNode#0");
    EXPECT_NE(first.get(), second.get());

    AddRunner()->StartProcedure();
    EXPECT_EQ(Describe(GameProcedure::RunningNode()), "Game.VisualProcedure.GameStartUpInitNode#0");
}

// Every row of the graph, each of its ports and one port past them, plus nodes that are no key of
// the graph. The node passed need not be the running one: the key comes from it, the switch from
// whatever runs.
TEST_F(GameProcedureTest, PortsLeadWhereTheGraphSaysOrFailWithTheUnconnectedMessage) {
    using Factory = std::unique_ptr<ProcedureNodeBase> (*)(int);
    struct Case {
        Factory make;
        int id;
        int port;
        std::string outcome;  // "→ <running node>", "error: <message>" or "unchanged"
    };
    const std::vector<Case> cases = {
        {NewNode<GameStartUpInitNode>, 0, 0, "→ Game.VisualProcedure.FirstLoadNode#1"},
        {NewNode<GameStartUpInitNode>, 0, 1,
         "error: 流程Game.VisualProcedure.GameStartUpInitNode的1号流程切换口,没有连接任何流程"},
        {NewNode<FirstLoadNode>, 1, 0, "→ Game.VisualProcedure.LevelWaitingStartNode#2"},
        {NewNode<FirstLoadNode>, 1, 1,
         "error: 流程Game.VisualProcedure.FirstLoadNode的1号流程切换口,没有连接任何流程"},
        {NewNode<LevelWaitingStartNode>, 2, 0, "→ Game.VisualProcedure.LevelRacingNode#3"},
        {NewNode<LevelWaitingStartNode>, 2, 1,
         "error: 流程Game.VisualProcedure.LevelWaitingStartNode的1号流程切换口,没有连接任何流程"},
        {NewNode<LevelRacingNode>, 3, 0, "→ Game.VisualProcedure.GameWinNode#4"},
        {NewNode<LevelRacingNode>, 3, 1, "→ Game.VisualProcedure.GameLoseNode#6"},
        {NewNode<LevelRacingNode>, 3, 2,
         "error: 流程Game.VisualProcedure.LevelRacingNode的2号流程切换口,没有连接任何流程"},
        {NewNode<GameWinNode>, 4, 0, "→ Game.VisualProcedure.LoadNextLevelNode#5"},
        {NewNode<GameWinNode>, 4, 1,
         "error: 流程Game.VisualProcedure.GameWinNode的1号流程切换口,没有连接任何流程"},
        {NewNode<GameLoseNode>, 6, 0, "→ Game.VisualProcedure.LoadNextLevelNode#5"},
        {NewNode<GameLoseNode>, 6, 1,
         "error: 流程Game.VisualProcedure.GameLoseNode的1号流程切换口,没有连接任何流程"},
        {NewNode<LoadNextLevelNode>, 5, 0, "→ Game.VisualProcedure.LevelWaitingStartNode#2"},
        {NewNode<LoadNextLevelNode>, 5, 1,
         "error: 流程Game.VisualProcedure.LoadNextLevelNode的1号流程切换口,没有连接任何流程"},
        {NewNode<LoadNextLevelNode>, 5, -1,
         "error: 流程Game.VisualProcedure.LoadNextLevelNode的-1号流程切换口,没有连接任何流程"},
        // Not keys: the class and the id are looked up together.
        {NewNode<LevelRacingNode>, 7, 0, "unchanged"},
        {NewNode<LevelRacingNode>, 7, 1, "unchanged"},
        {NewNode<GameWinNode>, 5, 0, "unchanged"},
        {NewNode<LevelWaitingStartNode>, 3, 0, "unchanged"},
    };

    QuietGameGraph();
    GameProcedure* runner = AddRunner();
    for (const Case& c : cases) {
        runner->StartProcedure();
        ProcedureNodeBase* before = GameProcedure::RunningNode();
        auto node = c.make(c.id);
        std::string outcome;
        try {
            runner->ChangeProcedure(*node, c.port);
            ProcedureNodeBase* after = GameProcedure::RunningNode();
            outcome = after == before ? "unchanged" : "→ " + Describe(after);
        } catch (const std::logic_error& e) {
            outcome = std::string("error: ") + e.what();
            EXPECT_EQ(GameProcedure::RunningNode(), before) << "a failed switch keeps the running node";
        }
        EXPECT_EQ(outcome, c.outcome) << Describe(node.get()) << " port " << c.port;
    }
}

TEST_F(GameProcedureTest, NormalRunVisitsStartUpThenLoopsThroughWinAndLoss) {
    auto visit = [] {
        ProcedureNodeBase* node = GameProcedure::RunningNode();
        return rt::ShortTypeName(NodeClass(*node)) + "#" + std::to_string(node->ID());
    };
    QuietGameGraph();
    AddRunner()->StartProcedure();
    std::vector<std::string> visits{visit()};
    // Ports as the nodes leave through them: a won level, then a lost one.
    for (int port : {0, 0, 0, 0, 0, 0, 0, 1, 0, 0}) {
        GameProcedure::RunningNode()->ExitProcedure(port);
        visits.push_back(visit());
    }
    EXPECT_EQ(visits,
              (std::vector<std::string>{"GameStartUpInitNode#0", "FirstLoadNode#1", "LevelWaitingStartNode#2",
                                        "LevelRacingNode#3", "GameWinNode#4", "LoadNextLevelNode#5",
                                        "LevelWaitingStartNode#2", "LevelRacingNode#3", "GameLoseNode#6",
                                        "LoadNextLevelNode#5", "LevelWaitingStartNode#2"}));
}

TEST_F(GameProcedureTest, OldNodeExitsBeforeTheNewEntersAndEveryVisitIsANewObject) {
    ProbeNode* first = StartOnProbe();
    ASSERT_NE(first, nullptr);
    first->Leave(0);
    RunningProbe()->Leave(0);

    EXPECT_EQ(probes.lines, (std::vector<std::string>{
                                "enter probe1 id1",
                                "exit probe1 id1",
                                "enter probe2 id2",
                                "after ExitProcedure probe1 id1",  // the new node was entered first
                                "exit probe2 id2",
                                "enter probe3 id1",  // the key of probe1 again, but a new object
                                "after ExitProcedure probe2 id2",
                            }));
}

TEST_F(GameProcedureTest, LeftNodesStayAliveUntilTheEndOfTheFrame) {
    ProbeNode* first = StartOnProbe();
    ASSERT_NE(first, nullptr);
    first->Leave(0);
    RunningProbe()->Leave(0);
    EXPECT_EQ(probes.destroyed, 0) << "both left nodes are still on their way out of their own calls";

    Step();
    EXPECT_EQ(probes.destroyed, 2);
    EXPECT_EQ(probes.created, 3);
    EXPECT_NE(GameProcedure::RunningNode(), nullptr);
}

TEST_F(GameProcedureTest, FrameIsForwardedToTheRunningNodeOnlyWithScaledAndUnscaledDeltas) {
    ProbeNode* first = StartOnProbe();
    ASSERT_NE(first, nullptr);
    rt::Time::SetTimeScale(0.5f);
    Step(1, 0.04);
    // Left between frames, as an asynchronous node does from the task phase: the next frame reaches
    // only the new node, though the old one is still alive during it.
    first->Leave(0);
    Step(1, 0.04);

    ASSERT_EQ(probes.updates.size(), 2u);
    EXPECT_EQ(probes.updates[0].serial, 1);
    EXPECT_FLOAT_EQ(probes.updates[0].elapseSeconds, 0.02f);
    EXPECT_FLOAT_EQ(probes.updates[0].realElapseSeconds, 0.04f);
    EXPECT_EQ(probes.updates[1].serial, 2);
}

TEST_F(GameProcedureTest, ExitProcedureWithoutARunnerFails) {
    auto node = NewNode<LevelRacingNode>(3);
    EXPECT_THROW(node->ExitProcedure(0), std::logic_error);
}

}  // namespace
