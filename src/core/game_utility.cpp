/*
 * Defines the shared spline scratch sample and attaches a fresh touch control component to a given
 * bus.
 */
#include "core/game_utility.h"

#include <memory>

#include "bus/bus_player_control_input.h"
#include "bus/player_bus_entity.h"

namespace Game {

rt::SplineSample GameUtility::tempSplineSample;

void GameUtility::AddBusComponent(PlayerBusEntity* busEntity) {
    busEntity->AddComponent(std::make_shared<BusPlayerControlInput>());
}

}  // namespace Game
