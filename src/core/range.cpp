/*
 * Defines the float draw here, keeping the engine header out of range.h.
 */
#include "core/range.h"

#include "platform/engine/random.h"

namespace Game {

float RangeFloat::RandomValue() const {
    return rt::Random::Range(min, max);
}

}  // namespace Game
