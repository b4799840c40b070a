#pragma once

namespace Game {

// Stacking layers of the game's forms, lowest first. Each layer is one UI group named by its decimal
// value ("1" ... "7") with that group depth; a form opens into the group of its registered depth.
class UiDepth {
public:
    static constexpr int Lowest = 1;
    static constexpr int Control = 2;
    static constexpr int Common = 3;
    static constexpr int Coin = 4;
    static constexpr int Guide = 5;
    static constexpr int Loading = 6;
    static constexpr int Highest = 7;

    // The largest depth in use.
    static constexpr int MaxDepthValue() { return Highest; }
};

}  // namespace Game
