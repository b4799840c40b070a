/*
 * Stores the procedure graph as a map from a node's class and id to a factory for its successors.
 * Looking up a node's key and calling the factory with a port id creates a fresh successor, whose
 * own class and id form the next key. Every id given to MakeNode therefore has to match a KeyOf
 * row of the same class, or the walk ends there. The game circles through 2, 3, then 4 or 6, then
 * 5 and back to 2.
 */
#include "procedure/procedure_flow_map.h"

#include "procedure/nodes/first_load_node.h"
#include "procedure/nodes/game_lose_node.h"
#include "procedure/nodes/game_start_up_init_node.h"
#include "procedure/nodes/game_win_node.h"
#include "procedure/nodes/level_racing_node.h"
#include "procedure/nodes/level_waiting_start_node.h"
#include "procedure/nodes/load_next_level_node.h"

namespace Game::VisualProcedure {

namespace {

template <class T>
std::unique_ptr<ProcedureNodeBase> MakeNode(int id) {
    // The id is set before the node is handed out, because its successors are looked up by class
    // and id together.
    auto node = std::make_unique<T>();
    node->SetID(id);
    return node;
}

template <class T>
FlowMapKey KeyOf(int id) {
    return {std::type_index(typeid(T)), id};
}

}  // namespace

std::int32_t FlowMapKeyComparer::GetHashCode(const FlowMapKey& key) {
    // Unsigned, so the multiplication wraps instead of overflowing.
    auto classHash = static_cast<std::uint32_t>(std::hash<std::type_index>{}(key.first));
    // With a class hash of 2 and id 3, this gives 794 ^ 3 = 793.
    return static_cast<std::int32_t>((classHash * 397u) ^ static_cast<std::uint32_t>(key.second));
}

ProcedureFlowMap::Map ProcedureFlowMap::BuildGameGraph() {
    Map map;
    map.emplace(KeyOf<GameStartUpInitNode>(0), [](int port) -> std::unique_ptr<ProcedureNodeBase> {
        return port == 0 ? MakeNode<FirstLoadNode>(1) : nullptr;
    });
    map.emplace(KeyOf<FirstLoadNode>(1), [](int port) -> std::unique_ptr<ProcedureNodeBase> {
        return port == 0 ? MakeNode<LevelWaitingStartNode>(2) : nullptr;
    });
    map.emplace(KeyOf<LevelWaitingStartNode>(2), [](int port) -> std::unique_ptr<ProcedureNodeBase> {
        return port == 0 ? MakeNode<LevelRacingNode>(3) : nullptr;
    });
    map.emplace(KeyOf<LevelRacingNode>(3), [](int port) -> std::unique_ptr<ProcedureNodeBase> {
        // The one branching node: the port decides between the win node and the lose node, and
        // both later lead to the same node 5.
        switch (port) {
            case 0:
                return MakeNode<GameWinNode>(4);
            case 1:
                return MakeNode<GameLoseNode>(6);
            default:
                return nullptr;
        }
    });
    map.emplace(KeyOf<GameWinNode>(4), [](int port) -> std::unique_ptr<ProcedureNodeBase> {
        return port == 0 ? MakeNode<LoadNextLevelNode>(5) : nullptr;
    });
    map.emplace(KeyOf<GameLoseNode>(6), [](int port) -> std::unique_ptr<ProcedureNodeBase> {
        return port == 0 ? MakeNode<LoadNextLevelNode>(5) : nullptr;
    });
    // Leads back to the waiting node, not to FirstLoadNode, so the first load is not repeated for
    // later levels.
    map.emplace(KeyOf<LoadNextLevelNode>(5), [](int port) -> std::unique_ptr<ProcedureNodeBase> {
        return port == 0 ? MakeNode<LevelWaitingStartNode>(2) : nullptr;
    });
    return map;
}

ProcedureFlowMap::Map& ProcedureFlowMap::FlowMap() {
    // Built once, on the first call; the returned reference is to the shared map, so a changed row
    // stays changed for later callers.
    static Map flowMap = BuildGameGraph();
    return flowMap;
}

std::unique_ptr<ProcedureNodeBase> ProcedureFlowMap::GetEntranceNode() {
    return MakeNode<GameStartUpInitNode>(0);
}

}  // namespace Game::VisualProcedure
