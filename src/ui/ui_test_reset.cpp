/*
 * Sets UIUtility's static gray material to null, dropping its shared reference.
 */
#include "ui/ui_test_reset.h"

#include "ui/ui_utility.h"

namespace Game {

void ResetUiForTests() {
    UIUtility::grayMaterial = nullptr;
}

}  // namespace Game
