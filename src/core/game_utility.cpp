#include "core/game_utility.h"

namespace Game {

rt::SplineSample GameUtility::tempSplineSample;

}  // namespace Game
