/*
 * Queues components and delays on one entity and checks that they run strictly in turn. The
 * fixture shows the entity by hand and hands out probes with ids of their own, so the entity can
 * tell which one is attached. Time passes only through Run; the first queued component is tried
 * within its enqueue call, and later steps begin during updates.
 */
#include "entity/sequence_component_executor.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/core_world.h"
#include "entity/component_probe.h"
#include "entity/game_entity_logic.h"

namespace {

using test::ComponentProbe;

class SequenceComponentExecutorTest : public test::CoreWorld {
protected:
    void SetUp() override {
        CoreWorld::SetUp();
        entity = Spawn("Npc")->AddComponent<Game::GameEntityLogic>();
        entity->OnInit(nullptr);
        entity->OnShow(nullptr);
    }
    std::shared_ptr<ComponentProbe> Probe(const std::string& name) {
        return std::make_shared<ComponentProbe>(name, nextId++, &journal);
    }
    // Runs the executor, answering isComplete.
    bool Run(Game::SequenceComponentExecutor& executor, float seconds) {
        // Starts true, so a false answer can only have been written by Update.
        bool isComplete = true;
        executor.Update(seconds, isComplete);
        return isComplete;
    }

    Game::GameEntityLogic* entity = nullptr;
    std::vector<std::string> journal;
    int nextId = 2000;
};

TEST_F(SequenceComponentExecutorTest, RunsAComponentADelayAndAnotherComponentInTurn) {
    Game::SequenceComponentExecutor executor(entity);
    auto a = Probe("a");
    auto b = Probe("b");
    executor.EnqueueComponent(a);
    executor.EnqueueDelay(2);
    executor.EnqueueComponent(b);
    EXPECT_TRUE(entity->ContainComponent(a->ID()));  // the first step starts at once
    EXPECT_FALSE(Run(executor, 0.5f));               // a still attached

    a->RemoveSelf();
    EXPECT_FALSE(Run(executor, 0.5f));  // the delay starts with its full 2 s
    int updates = 0;
    // The cap of 100 ends the loop if b is never attached, so the count below fails instead of the
    // test hanging.
    while (!entity->ContainComponent(b->ID()) && updates < 100) {
        EXPECT_FALSE(Run(executor, 0.25f));
        ++updates;
    }
    // The 0.5 s update that noticed a's removal is not charged to the delay; otherwise 1.5 s would
    // remain and b would attach after 6 updates.
    EXPECT_EQ(updates, 8);  // 2 s of 0.25 s updates
    EXPECT_FALSE(Run(executor, 0.25f));

    b->RemoveSelf();
    EXPECT_TRUE(Run(executor, 0.25f));
    EXPECT_TRUE(Run(executor, 0.25f));
}

TEST_F(SequenceComponentExecutorTest, AnEmptyExecutorIsCompleteAtOnce) {
    Game::SequenceComponentExecutor executor(entity);
    EXPECT_TRUE(Run(executor, 0));
}

TEST_F(SequenceComponentExecutorTest, AComponentRefusedByAHiddenEntityIsSkippedAtTheFirstUpdate) {
    // Hidden before anything is queued, because the first step is tried as soon as it is enqueued.
    entity->OnHide(false, nullptr);
    Game::SequenceComponentExecutor executor(entity);
    auto refused = Probe("refused");
    executor.EnqueueComponent(refused);
    executor.EnqueueDelay(1);
    EXPECT_FALSE(refused->Available());
    EXPECT_FALSE(Run(executor, 0.1f));  // moved on to the delay
    EXPECT_FALSE(Run(executor, 0.5f));
    EXPECT_TRUE(Run(executor, 0.5f));
}

TEST_F(SequenceComponentExecutorTest, StepsQueuedAfterTheQueueRanOutDoNotStart) {
    Game::SequenceComponentExecutor executor(entity);
    executor.EnqueueDelay(0.1f);
    EXPECT_TRUE(Run(executor, 0.2f));
    auto late = Probe("late");
    executor.EnqueueComponent(late);
    EXPECT_FALSE(late->Available());
    EXPECT_TRUE(Run(executor, 0.2f));
}

TEST_F(SequenceComponentExecutorTest, RemovingAllComponentsEndsTheRunningStepAtTheNextUpdate) {
    Game::SequenceComponentExecutor executor(entity);
    auto a = Probe("a");
    auto b = Probe("b");
    executor.EnqueueComponent(a);
    executor.EnqueueComponent(b);
    // At this point a is attached and b still waits. The call detaches a at once, but completion
    // is only reported by the next update.
    executor.RemoveAllSequenceComponents();
    EXPECT_FALSE(a->Available());
    EXPECT_TRUE(Run(executor, 0.1f));
    EXPECT_FALSE(b->Available());
}

}  // namespace
