#pragma once

#include <span>
#include <string_view>
#include <typeindex>

namespace Game::VisualProcedure {

// Descriptive metadata of procedure nodes, for a graph editor that shows the nodes and their ports
// (or generates the flow map from them). The runtime never reads it.

// Names a node class. The flow-in and entrance flags are part of a node's declaration for the
// editor but are not kept.
class ProcedureGraphNodeAttribute {
public:
    constexpr ProcedureGraphNodeAttribute(std::string_view nodeName, std::string_view nodeMenuPath,
                                          std::string_view nodeDescription, bool /*hasFlowIn*/,
                                          bool /*isEntranceNode*/)
        : nodeName(nodeName), nodeMenuPath(nodeMenuPath), nodeDescription(nodeDescription) {}

    std::string_view nodeName;
    std::string_view nodeMenuPath;  // '/'-separated path of the editor's create menu
    std::string_view nodeDescription;
};

// One numbered flow-out port of a node: the exits a node leaves through with ExitProcedure.
struct NodeFlowOutPortAttribute {
    int portId;
    std::string_view portName;
    std::string_view description;
};

// A typed data input port; part of the editor's vocabulary, declared by no node of the game.
struct NodeInputPortAttribute {
    int priority;
    std::string_view portName;
    std::string_view description;
};

// A typed data output port; part of the editor's vocabulary, declared by no node of the game.
struct NodeOutputPortAttribute {
    int portId;
    std::type_index outputType;
    std::string_view portName;
    std::string_view description;
};

// Everything one node class declares: its name record and its ports.
struct ProcedureNodeDescriptor {
    ProcedureGraphNodeAttribute graphNode;
    std::span<const NodeFlowOutPortAttribute> flowOutPorts;
    std::span<const NodeInputPortAttribute> inputPorts = {};
    std::span<const NodeOutputPortAttribute> outputPorts = {};
};

}  // namespace Game::VisualProcedure
