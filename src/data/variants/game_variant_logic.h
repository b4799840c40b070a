#pragma once

namespace Game {

// What a variant changes besides its assets. Only the default exists, and nothing branches on it
// yet: a variant is so far a set of overriding assets and nothing more.
enum class GameVariantLogic {
    Default = 0,
};

}  // namespace Game
