/*
 * Pins the behaviour of two object pools: one built per instance from callbacks and handing out
 * raw pointers, the other reached through static calls and keeping released objects by class. For
 * the first, the callbacks write short lines into a journal, so a test can see which callback ran
 * and in what order. For the second, unique_ptr ownership travels out through Get and back through
 * Release, and the shared state is reset around each test so that kept objects cannot change the
 * next result.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/common_reference_pool.h"
#include "core/core_test_reset.h"
#include "core/game_logic_exception.h"
#include "core/simple_object_pool.h"

namespace {

struct Item {
    int id = 0;
};

// A pool over items the test owns, journaling every callback as "<callback><id>".
class SimpleObjectPoolTest : public ::testing::Test {
protected:
    // Passing false hands over an empty Callback, which lets a test dispose a pool that has no
    // dispose hook. The lambdas capture the fixture, so the pool must not outlive it; the tests
    // keep it as a local.
    Game::SimpleObjectPool<Item> MakePool(bool withDispose = true) {
        return Game::SimpleObjectPool<Item>(
            [this] {
                // The size is read before the push, so the first item gets id 1 and the second id
                // 2.
                items.push_back(std::make_unique<Item>(Item{static_cast<int>(items.size()) + 1}));
                journal.push_back("new" + std::to_string(items.back()->id));
                return items.back().get();
            },
            [this](Item* item) { journal.push_back("get" + std::to_string(item->id)); },
            [this](Item* item) { journal.push_back("release" + std::to_string(item->id)); },
            withDispose ? Game::SimpleObjectPool<Item>::Callback(
                              [this](Item* item) { journal.push_back("dispose" + std::to_string(item->id)); })
                        : Game::SimpleObjectPool<Item>::Callback());
    }

    // Owns the items while the pool sees raw pointers. Each item has its own allocation, so those
    // pointers stay valid when the vector grows, and the size tells how often the factory ran.
    std::vector<std::unique_ptr<Item>> items;
    std::vector<std::string> journal;
};

using Lines = std::vector<std::string>;

TEST_F(SimpleObjectPoolTest, SpawnCreatesOnlyWhenNothingIsFree) {
    auto pool = MakePool();
    Item* first = pool.Spawn();
    EXPECT_EQ(journal, (Lines{"new1", "get1"}));
    pool.Release(first);
    journal.clear();
    EXPECT_EQ(pool.Spawn(), first);
    EXPECT_EQ(journal, (Lines{"get1"}));
    EXPECT_EQ(pool.ObtainedCount(), 1u);
    EXPECT_EQ(pool.FreeCount(), 0u);
}

TEST_F(SimpleObjectPoolTest, FreeObjectsComeBackLastInFirstOut) {
    auto pool = MakePool();
    Item* a = pool.Spawn();
    Item* b = pool.Spawn();
    pool.Release(a);
    pool.Release(b);
    EXPECT_EQ(pool.Spawn(), b);
    EXPECT_EQ(pool.Spawn(), a);
    EXPECT_EQ(items.size(), 2u);
}

TEST_F(SimpleObjectPoolTest, AnObjectReturnedTwiceSitsTwiceInTheFreeList) {
    auto pool = MakePool();
    Item* a = pool.Spawn();
    pool.Release(a);
    // The second return is accepted as well, so both later spawns give the same pointer and the
    // factory stays at one call.
    pool.Release(a);
    EXPECT_EQ(pool.FreeCount(), 2u);
    EXPECT_EQ(pool.Spawn(), a);
    EXPECT_EQ(pool.Spawn(), a);
    EXPECT_EQ(items.size(), 1u);
}

TEST_F(SimpleObjectPoolTest, ReleasingNullDoesNothing) {
    auto pool = MakePool();
    pool.Release(nullptr);
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(pool.FreeCount(), 0u);
}

TEST_F(SimpleObjectPoolTest, ReleaseAllReturnsEveryObtainedObject) {
    auto pool = MakePool();
    for (int i = 0; i < 3; ++i) pool.Spawn();
    journal.clear();
    pool.ReleaseAllObtainedObjects();
    // Sorting leaves the release order open; only the set of callbacks is pinned.
    std::sort(journal.begin(), journal.end());
    EXPECT_EQ(journal, (Lines{"release1", "release2", "release3"}));
    EXPECT_EQ(pool.FreeCount(), 3u);
    EXPECT_EQ(pool.ObtainedCount(), 0u);
}

TEST_F(SimpleObjectPoolTest, DisposeVisitsFreeObjectsBeforeObtainedOnesAndEmptiesBoth) {
    auto pool = MakePool();
    Item* a = pool.Spawn();
    pool.Spawn();
    pool.Release(a);
    journal.clear();
    pool.Dispose();
    // Item 1 was returned and is free while item 2 is still out, so this order shows the free list
    // going first.
    EXPECT_EQ(journal, (Lines{"dispose1", "dispose2"}));
    EXPECT_EQ(pool.FreeCount(), 0u);
    EXPECT_EQ(pool.ObtainedCount(), 0u);
}

TEST_F(SimpleObjectPoolTest, DisposeWithoutCallbackJustEmpties) {
    auto pool = MakePool(false);
    Item* a = pool.Spawn();
    pool.Spawn();
    pool.Release(a);
    journal.clear();
    pool.Dispose();
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(pool.FreeCount(), 0u);
    EXPECT_EQ(pool.ObtainedCount(), 0u);
    // The items vector still owns the two earlier objects, so a fresh factory call yields id 3.
    pool.Spawn();
    EXPECT_EQ(journal, (Lines{"new3", "get3"})) << "nothing free is left to reuse";
}

TEST_F(SimpleObjectPoolTest, AFactoryIsRequired) {
    EXPECT_THROW(Game::SimpleObjectPool<Item>(nullptr), std::invalid_argument);
}

namespace probe {
struct Record {
    int value = 0;
};
struct NeverRequested {};
}  // namespace probe

class CommonReferencePoolTest : public ::testing::Test {
protected:
    void SetUp() override { Game::ResetCoreForTests(); }
    void TearDown() override { Game::ResetCoreForTests(); }
};

TEST_F(CommonReferencePoolTest, ReleasedObjectsComeBackAsTheyWereMostRecentFirst) {
    auto first = Game::CommonReferencePool::Get<probe::Record>();
    auto second = Game::CommonReferencePool::Get<probe::Record>();
    EXPECT_EQ(first->value, 0) << "a class never seen gives a new object";
    first->value = 1;
    second->value = 2;
    // The addresses are taken now because the moves below leave both owners null.
    probe::Record* firstAddress = first.get();
    probe::Record* secondAddress = second.get();
    Game::CommonReferencePool::Release(std::move(first));
    Game::CommonReferencePool::Release(std::move(second));

    auto again = Game::CommonReferencePool::Get<probe::Record>();
    EXPECT_EQ(again.get(), secondAddress);
    EXPECT_EQ(again->value, 2) << "the caller resets, not the pool";
    // The temporary owner deletes this record at the end of the statement instead of releasing it,
    // so the list is empty for the next Get.
    EXPECT_EQ(Game::CommonReferencePool::Get<probe::Record>().get(), firstAddress);
    EXPECT_NE(Game::CommonReferencePool::Get<probe::Record>(), nullptr) << "an empty list gives a new object";
}

TEST_F(CommonReferencePoolTest, ReleasingAClassNeverRequestedFails) {
    try {
        Game::CommonReferencePool::Release(std::make_unique<probe::NeverRequested>());
        FAIL() << "expected a GameLogicException";
    } catch (const Game::GameLogicException& e) {
        EXPECT_STREQ(e.what(), "release object NeverRequested is not get from pool");
    }
    // One Get is enough to set up the class. The check is by class, not by object, so Release then
    // accepts an instance the pool never handed out.
    EXPECT_NE(Game::CommonReferencePool::Get<probe::NeverRequested>(), nullptr);
    EXPECT_NO_THROW(Game::CommonReferencePool::Release(std::make_unique<probe::NeverRequested>()))
        << "asked for once, the class has a list";
}

}  // namespace
