#pragma once

#include "core/core_test_reset.h"
#include "data/save/save_test_reset.h"
#include "data/setting_utility.h"
#include "data/tables/table_test_reset.h"
#include "platform/analytics/analytics_services.h"
#include "platform/app_facts/app_facts_test_reset.h"
#include "platform/debug_console.h"
#include "platform/input/pointer_input.h"
#include "platform/physics.h"
#include "platform/tasks.h"
#include "procedure/procedure_test_reset.h"
#include "ui/ui_test_reset.h"

namespace test {

// Class-wide state of the game's modules goes back to a fresh run: between tests, and between the
// worlds a benchmark builds one after another in one process.
inline void ResetClassWideState() {
    Game::ResetCoreForTests();
    Game::VisualProcedure::ResetProcedureForTests();
    Game::ResetResourcesForTests();
    Game::ResetSaveForTests();
    Game::ResetUiForTests();
    Table::ResetTablesForTests();
    rt::ResetApplicationForTests();
    rt::Physics::ResetForTests();
    rt::ResetAnalyticsForTests();
    rt::ResetDebugConsoleForTests();
    rt::PointerInput::Get().Reset();
    rt::SetUnobservedErrorHandler({});
}

}  // namespace test
