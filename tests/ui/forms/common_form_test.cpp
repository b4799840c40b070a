/*
 * Opens one form from its asset and closes it, checking that closing both unregisters the form and
 * deactivates its object.
 */
#include "ui/forms/common_form.h"

#include <gtest/gtest.h>

#include "home_form_world.h"

namespace {

using CommonFormTest = test::HomeFormWorld;

TEST_F(CommonFormTest, OpensFromItsAssetIntoTheCommonLayerAndCloses) {
    Game::CommonForm* form = Open<Game::CommonForm>();
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->gameObject()->activeSelf());
    // Integer division keeps the layer number and drops the form's order within that layer's
    // thousand.
    EXPECT_EQ(form->SortingOrder() / 1000, Game::UiDepth::Common);
    Game::UIUtility::CloseForm(Game::CommonForm::UniqueId());
    EXPECT_FALSE(Game::UIUtility::IsFormOpened(Game::CommonForm::UniqueId()));
    EXPECT_FALSE(form->gameObject()->activeSelf());
}

}  // namespace
