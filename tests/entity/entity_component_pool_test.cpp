#include "entity/entity_component_pool.h"

#include <gtest/gtest.h>

#include <memory>

#include "entity/entity_component_base.h"

namespace {

// Counts the living ones, so a reservation that leaves components behind shows.
class Tally : public Game::EntityComponentBase {
public:
    Tally() { ++alive; }
    ~Tally() override { --alive; }
    int ID() const override { return 1; }

    static inline int alive = 0;
    int value = 7;
};

using Pool = Game::EntityComponentPool<Tally>;

// Two entities reserve one block each: components made and dropped again and again take no new block,
// each starts as freshly constructed, a third alive at once adds a block, and everything goes with the
// reservations.
TEST(EntityComponentPoolTest, ReservedBlocksServeEveryComponentAndGoWithTheirReservations) {
    ASSERT_EQ(Pool::Blocks(), 0u);
    {
        Game::ComponentBlockReservation<Tally> first;
        Game::ComponentBlockReservation<Tally> second;
        EXPECT_EQ(Pool::Blocks(), 2u);
        EXPECT_EQ(Pool::FreeBlocks(), 2u);
        EXPECT_EQ(Tally::alive, 0);

        for (int round = 0; round < 3; ++round) {
            std::shared_ptr<Tally> a = Pool::Make();
            std::shared_ptr<Tally> b = Pool::Make();
            EXPECT_EQ(a->value, 7);
            a->value = b->value = round;
            EXPECT_EQ(Pool::Blocks(), 2u);
            EXPECT_EQ(Pool::FreeBlocks(), 0u);
        }
        EXPECT_EQ(Tally::alive, 0);

        {
            std::shared_ptr<Tally> a = Pool::Make();
            std::shared_ptr<Tally> b = Pool::Make();
            std::weak_ptr<Tally> c = Pool::Make();  // its counts outlive it: the block waits for them
            EXPECT_EQ(Pool::Blocks(), 3u);
            EXPECT_EQ(Pool::FreeBlocks(), 0u);
        }
        EXPECT_EQ(Pool::FreeBlocks(), 3u);
    }
    EXPECT_EQ(Pool::Blocks(), 0u);
    EXPECT_EQ(Tally::alive, 0);
}

}  // namespace
