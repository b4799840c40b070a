/*
 * Checks the procedure graph from three sides: how its keys compare and hash, what the node
 * classes declare to a graph editor, and which ports the flow map connects. The last part joins
 * the other two, because it looks nodes up by class and id and then compares the factory's answers
 * with the ports in the node's own descriptor. A node or port added on one side alone makes these
 * tests fail.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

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

// Takes the result of typeid, so a key can be written down without creating a node.
FlowMapKey Key(const std::type_info& type, int id) {
    return {std::type_index(type), id};
}

TEST(FlowMapKeyComparerTest, KeysAreEqualAndHashAlikeExactlyWhenClassAndIdAre) {
    const FlowMapKey racing3 = Key(typeid(LevelRacingNode), 3);
    EXPECT_TRUE(FlowMapKeyComparer::Equals(racing3, Key(typeid(LevelRacingNode), 3)));
    EXPECT_FALSE(FlowMapKeyComparer::Equals(racing3, Key(typeid(LevelRacingNode), 2)));
    EXPECT_FALSE(FlowMapKeyComparer::Equals(racing3, Key(typeid(GameWinNode), 3)));

    EXPECT_EQ(FlowMapKeyComparer::GetHashCode(racing3),
              FlowMapKeyComparer::GetHashCode(Key(typeid(LevelRacingNode), 3)));
    // These two hashes are certain to differ: the class part is the same, and 2 and 3 are combined
    // into it by exclusive-or. Different classes get no such check above, since their hashes may
    // collide.
    EXPECT_NE(FlowMapKeyComparer::GetHashCode(Key(typeid(LevelWaitingStartNode), 2)),
              FlowMapKeyComparer::GetHashCode(Key(typeid(LevelWaitingStartNode), 3)));
}

TEST(FlowMapKeyComparerTest, IdIsCombinedByExclusiveOrWithTheScaledClassHash) {
    // With the class fixed, the class part cancels out: what remains is the ids' exclusive-or.
    for (auto [a, b] : std::vector<std::pair<int, int>>{{2, 3}, {0, 6}, {5, -1}, {-7, 0x7fffffff}}) {
        // For example 2 ^ 3 is 1 and 0 ^ 6 is 6. The pairs with -1 and -7 show that the sign bit
        // takes part as well: 5 ^ -1 is -6.
        std::int32_t ha = FlowMapKeyComparer::GetHashCode(Key(typeid(GameLoseNode), a));
        std::int32_t hb = FlowMapKeyComparer::GetHashCode(Key(typeid(GameLoseNode), b));
        EXPECT_EQ(ha ^ hb, a ^ b) << a << " vs " << b;
    }
    // With id 0 the hash is the class hash times 397, wrapped to 32 bits.
    auto classHash = static_cast<std::uint32_t>(std::hash<std::type_index>{}(typeid(GameLoseNode)));
    // The comparison is made in unsigned arithmetic, where the product wraps by definition;
    // overflow of a signed product would be undefined. Id 0 leaves the class part unchanged under
    // exclusive-or.
    EXPECT_EQ(static_cast<std::uint32_t>(FlowMapKeyComparer::GetHashCode(Key(typeid(GameLoseNode), 0))),
              classHash * 397u);
}

// What a graph editor shows for each node class.
TEST(ProcedureNodeMetadataTest, NodesCarryTheirNamesMenuPathsDescriptionsAndPorts) {
    struct Case {
        const char* node;
        // Held by reference, so the descriptor has to outlive the table; the rows below bind to
        // the node classes' own kDescriptor objects.
        const ProcedureNodeDescriptor& descriptor;
        const char* name;
        const char* menuPath;
        const char* description;
        std::vector<std::pair<int, std::string>> flowOutPorts;
    };
    const std::vector<Case> cases = {
        {"GameStartUpInitNode",
         GameStartUpInitNode::kDescriptor,
         "游戏启动初始化",
         "游戏启动初始化",
         "",
         {{0, "载入完成"}}},
        {"FirstLoadNode",
         FirstLoadNode::kDescriptor,
         "第一次载入游戏",
         "载入/第一次载入游戏",
         "",
         {{0, "载入完成"}}},
        {"LevelWaitingStartNode",
         LevelWaitingStartNode::kDescriptor,
         "等待关卡开始",
         "等待关卡开始",
         "当玩家操作后，开始游戏",
         {{0, "关卡开始"}}},
        {"LevelRacingNode",
         LevelRacingNode::kDescriptor,
         "关卡进行中",
         "关卡进行中",
         "",
         {{0, "胜利"}, {1, "失败"}}},
        {"GameWinNode", GameWinNode::kDescriptor, "关卡结束胜利", "关卡结束胜利", "", {{0, "下一关"}}},
        {"GameLoseNode", GameLoseNode::kDescriptor, "关卡结束失败", "关卡结束失败", "", {{0, "下一关"}}},
        {"LoadNextLevelNode",
         LoadNextLevelNode::kDescriptor,
         "载入下一关",
         "载入下一关",
         "",
         {{0, "载入完成"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.node);
        EXPECT_EQ(c.descriptor.graphNode.nodeName, c.name);
        EXPECT_EQ(c.descriptor.graphNode.nodeMenuPath, c.menuPath);
        EXPECT_EQ(c.descriptor.graphNode.nodeDescription, c.description);
        // The declared ports are copied into pairs so that one comparison covers ids, names,
        // number and order. Swapping the two ports of LevelRacingNode would fail here even with
        // ids and names intact.
        std::vector<std::pair<int, std::string>> ports;
        for (const NodeFlowOutPortAttribute& port : c.descriptor.flowOutPorts) {
            EXPECT_EQ(port.description, "");
            ports.emplace_back(port.portId, std::string(port.portName));
        }
        EXPECT_EQ(ports, c.flowOutPorts);
        EXPECT_TRUE(c.descriptor.inputPorts.empty());
        EXPECT_TRUE(c.descriptor.outputPorts.empty());
    }
}

class ProcedureFlowMapTest : public test::ProcedureWorld {};

// The graph holds exactly the game's seven nodes, and each one's connected ports are exactly the
// flow-out ports it declares to the editor.
TEST_F(ProcedureFlowMapTest, ConnectedPortsAreExactlyTheDeclaredOnes) {
    struct Row {
        FlowMapKey key;
        const ProcedureNodeDescriptor& descriptor;
    };
    // The ids are part of the lookup key and do not follow the row order: GameLoseNode has 6 and
    // LoadNextLevelNode has 5. A changed id shows up as one missing and one unexpected key.
    const std::vector<Row> rows = {
        {Key(typeid(GameStartUpInitNode), 0), GameStartUpInitNode::kDescriptor},
        {Key(typeid(FirstLoadNode), 1), FirstLoadNode::kDescriptor},
        {Key(typeid(LevelWaitingStartNode), 2), LevelWaitingStartNode::kDescriptor},
        {Key(typeid(LevelRacingNode), 3), LevelRacingNode::kDescriptor},
        {Key(typeid(GameWinNode), 4), GameWinNode::kDescriptor},
        {Key(typeid(GameLoseNode), 6), GameLoseNode::kDescriptor},
        {Key(typeid(LoadNextLevelNode), 5), LoadNextLevelNode::kDescriptor},
    };
    const ProcedureFlowMap::Map& map = ProcedureFlowMap::FlowMap();
    // Both sides are gathered into ordered sets, so the iteration order of the map has no
    // influence. Comparing whole sets finds surplus entries too, which looking up the expected
    // rows alone would miss.
    std::set<std::pair<std::type_index, int>> expectedKeys;
    std::set<std::pair<std::type_index, int>> actualKeys;
    for (const Row& row : rows) expectedKeys.insert(row.key);
    for (const auto& [key, factory] : map) actualKeys.insert(key);
    EXPECT_EQ(actualKeys, expectedKeys);

    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.descriptor.graphNode.nodeName));
        auto entry = map.find(row.key);
        // Has to stop the test on failure, because the entry is dereferenced in the port loop.
        ASSERT_NE(entry, map.end());
        std::set<int> declared;
        for (const NodeFlowOutPortAttribute& port : row.descriptor.flowOutPorts) declared.insert(port.portId);
        // The declared ids are 0 and 1, so the range also tries one value below and two above
        // them. For LevelRacingNode, ports 0 and 1 must yield a node while -1, 2 and 3 must yield
        // null.
        for (int port = -1; port <= 3; ++port) {
            // The factory hands over ownership, so a node made here is destroyed at the end of the
            // round without being entered.
            std::unique_ptr<ProcedureNodeBase> next = entry->second(port);
            EXPECT_EQ(next != nullptr, declared.contains(port)) << "port " << port;
        }
    }
}

}  // namespace
