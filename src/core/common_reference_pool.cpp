/*
 * Holds the single map of free lists behind the header's Get and Release templates, and the throw
 * Release makes when a class has no list yet.
 */
#include "core/common_reference_pool.h"

#include <fmt/format.h>

#include "core/game_logic_exception.h"
#include "platform/engine/type_name.h"

namespace Game {

std::unordered_map<std::type_index, std::vector<CommonReferencePool::Entry>>& CommonReferencePool::Pools() {
    static std::unordered_map<std::type_index, std::vector<Entry>> pools;
    return pools;
}

void CommonReferencePool::FailNotFromPool(const std::type_info& type) {
    throw GameLogicException(fmt::format("release object {0} is not get from pool", rt::ShortTypeName(type)));
}

}  // namespace Game
