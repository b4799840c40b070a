/*
 * Clears the class-wide save failure through the friendship GameDataSystem grants.
 */
#include "data/save/save_test_reset.h"

#include "data/save/game_data_system.h"

namespace Game {

void ResetSaveForTests() {
    GameDataSystem::lastSaveFailure.reset();
}

}  // namespace Game
