#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "platform/tasks/task.h"

namespace Game {

// Start-up's loading of the binary data tables.
class TableLoader {
public:
    // Fills one table from a whole file's bytes (a table class's Parse).
    using Parser = std::function<void(std::span<const std::uint8_t> bytes)>;
    // Table name ("Level" for "Table/Level.bytes") and its parser; loaded in this order.
    using Registry = std::vector<std::pair<std::string, Parser>>;

    // For each entry in order, one at a time: loads the text asset "Table/" + name + ".bytes" through
    // ResourceUtility (game-relative, so a variant may override it), hands its raw bytes to the parser
    // and unloads it. A failed load or parse ends the task with that error, the asset released and the
    // tables after it left alone. Start-up passes the game's registry, which is empty: no table file is
    // read and the task is complete on return.
    static rt::Task<void> LoadTables(Registry registry = {});
};

}  // namespace Game
