/*
 * One counter serves every kind of id, starting at 0.
 */
#include "core/unique_id_generator.h"

namespace Game {

int UniqueIdGenerator::id = 0;

int UniqueIdGenerator::GetUniqueId() { return id++; }

}  // namespace Game
