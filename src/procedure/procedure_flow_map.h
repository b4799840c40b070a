#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <utility>

#include "procedure/procedure_node_base.h"

namespace Game::VisualProcedure {

// A node's place in the graph: its class and its id. The same class may sit under several ids.
using FlowMapKey = std::pair<std::type_index, int>;

// Equality and hash of flow-map keys. Equal when class and id are equal; the hash is the class's
// hash times 397, exclusive-or the id, in 32-bit arithmetic (the class's hash is its type_index
// hash cut to 32 bits).
struct FlowMapKeyComparer {
    static bool Equals(const FlowMapKey& a, const FlowMapKey& b) {
        return a.first == b.first && a.second == b.second;
    }
    static std::int32_t GetHashCode(const FlowMapKey& key);

    bool operator()(const FlowMapKey& a, const FlowMapKey& b) const { return Equals(a, b); }
    std::size_t operator()(const FlowMapKey& key) const {
        return static_cast<std::uint32_t>(GetHashCode(key));
    }
};

// The procedure graph, class-wide: for every node (class, id), a factory that takes a flow-out
// port id and answers the new node connected to it, or null when the port is not connected.
class ProcedureFlowMap {
public:
    using NodeFactory = std::function<std::unique_ptr<ProcedureNodeBase>(int flowOutPortId)>;
    using Map = std::unordered_map<FlowMapKey, NodeFactory, FlowMapKeyComparer, FlowMapKeyComparer>;

    // The game's graph, built on first use:
    //   0 GameStartUpInitNode   → 0: 1 FirstLoadNode
    //   1 FirstLoadNode         → 0: 2 LevelWaitingStartNode
    //   2 LevelWaitingStartNode → 0: 3 LevelRacingNode
    //   3 LevelRacingNode       → 0: 4 GameWinNode, 1: 6 GameLoseNode
    //   4 GameWinNode           → 0: 5 LoadNextLevelNode
    //   6 GameLoseNode          → 0: 5 LoadNextLevelNode
    //   5 LoadNextLevelNode     → 0: 2 LevelWaitingStartNode
    // Open for rows added by tools and tests; the game itself only reads it.
    static Map& FlowMap();

    // A new GameStartUpInitNode with id 0, where every run starts.
    static std::unique_ptr<ProcedureNodeBase> GetEntranceNode();

private:
    friend void ResetProcedureForTests();

    static Map BuildGameGraph();
};

}  // namespace Game::VisualProcedure
