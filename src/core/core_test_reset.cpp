/*
 * Resets the static state of several core classes in one function, which the pool and the utility
 * class name as a friend so that it can reach their private members.
 */
#include "core/core_test_reset.h"

#include "entity/custom_entity_component.h"

#include "core/common_reference_pool.h"
#include "core/common_utility.h"
#include "core/framework.h"
#include "core/system_entry.h"

namespace Game {

void ResetCoreForTests() {
    Framework::instance = nullptr;
    Framework::baseComponent = nullptr;
    Framework::sceneComponent = nullptr;
    Framework::resourceComponent = nullptr;
    Framework::eventComponent = nullptr;
    Framework::entityComponent = nullptr;
    Framework::uiComponent = nullptr;
    Framework::procedureComponent = nullptr;
    Framework::isApplicationQuitting = false;
    SystemEntry::instance = nullptr;
    // Dropping the lists also deletes the pooled objects, and Release rejects a class until its
    // next Get.
    CommonReferencePool::Pools().clear();
    CommonUtility::utcStart.reset();
}

}  // namespace Game
