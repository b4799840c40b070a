#pragma once

#include <string_view>

namespace Game {

// Names of the entity groups start-up creates. Passengers are shown in "Npc"; no "Passenger" group
// is ever created.
class EntityGroupName {
public:
    static constexpr std::string_view Passenger = "Passenger";
    static constexpr std::string_view Camera = "Camera";
    static constexpr std::string_view Bus = "Bus";
    static constexpr std::string_view Npc = "Npc";
    static constexpr std::string_view Car = "Car";
};

}  // namespace Game
