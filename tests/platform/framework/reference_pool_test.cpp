/*
 * Tests rt::ReferencePool, which keeps released objects for reuse. Record counts its live
 * instances and its Clear calls, so the tests can tell an object that was pooled from one that was
 * freed, and pointer comparisons show which object Acquire returned. The pool is static, so the
 * fixture empties it before and after each test, and tests release what they acquired.
 */
#include "platform/framework/reference_pool.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// Counts live instances so tests can see what the pool frees.
class Record : public rt::IReference {
public:
    Record() { ++alive; }
    ~Record() override { --alive; }
    void Clear() override {
        value = 0;
        // Not reset by Clear itself, so it adds up over the object's whole life and would reveal a
        // second clearing.
        ++clears;
    }

    static inline int alive = 0;
    int value = 0;
    int clears = 0;
};

class OtherRecord : public rt::IReference {
public:
    void Clear() override {}
};

class ReferencePoolTest : public ::testing::Test {
protected:
    void SetUp() override { rt::ReferencePool::ClearAll(); }
    void TearDown() override { rt::ReferencePool::ClearAll(); }
};

TEST_F(ReferencePoolTest, HandsBackTheLastReleasedObjectFirstThenMakesNewOnes) {
    Record* a = rt::ReferencePool::Acquire<Record>();
    Record* b = rt::ReferencePool::Acquire<Record>();
    ASSERT_NE(a, b);
    rt::ReferencePool::Release(a);
    rt::ReferencePool::Release(b);

    // The free list works as a stack: a was released first and b last, so b comes out before a.
    // The third Acquire finds it empty and allocates.
    EXPECT_EQ(rt::ReferencePool::Acquire<Record>(), b);
    EXPECT_EQ(rt::ReferencePool::Acquire<Record>(), a);
    Record* fresh = rt::ReferencePool::Acquire<Record>();
    EXPECT_NE(fresh, a);
    EXPECT_NE(fresh, b);
    for (Record* r : {a, b, fresh}) rt::ReferencePool::Release(r);
}

TEST_F(ReferencePoolTest, ReleaseClearsTheObjectOnce) {
    Record* r = rt::ReferencePool::Acquire<Record>();
    r->value = 42;
    rt::ReferencePool::Release(r);
    // The object can still be read after its release because the pool keeps it allocated.
    EXPECT_EQ(r->value, 0);
    EXPECT_EQ(r->clears, 1);
    EXPECT_EQ(rt::ReferencePool::Acquire<Record>(), r);
    EXPECT_EQ(r->clears, 1);  // acquiring does not clear again
    rt::ReferencePool::Release(r);
}

TEST_F(ReferencePoolTest, ObjectsGoToTheListOfTheirDynamicType) {
    rt::IReference* other = rt::ReferencePool::Acquire<OtherRecord>();
    rt::ReferencePool::Release(other);  // released through the base pointer

    Record* r = rt::ReferencePool::Acquire<Record>();
    // Had the object been filed under its static type IReference, the OtherRecord request below
    // could not find it again.
    EXPECT_NE(static_cast<rt::IReference*>(r), other);
    EXPECT_EQ(rt::ReferencePool::Acquire<OtherRecord>(), other);
    rt::ReferencePool::Release(r);
    rt::ReferencePool::Release(other);
}

TEST_F(ReferencePoolTest, CountsFollowAcquireAndRelease) {
    Record* a = rt::ReferencePool::Acquire<Record>();
    Record* b = rt::ReferencePool::Acquire<Record>();
    rt::ReferencePool::Release(a);
    rt::ReferencePoolInfo info = rt::ReferencePool::GetInfo<Record>();
    // Two acquired and one released leaves one object in use and one free. The acquire and release
    // counts are running totals, so reusing `a` below raises acquireCount to 3.
    EXPECT_EQ(info.unusedCount, 1);
    EXPECT_EQ(info.usingCount, 1);
    EXPECT_EQ(info.acquireCount, 2);
    EXPECT_EQ(info.releaseCount, 1);

    rt::ReferencePool::Acquire<Record>();  // the recycled `a`
    info = rt::ReferencePool::GetInfo<Record>();
    EXPECT_EQ(info.unusedCount, 0);
    EXPECT_EQ(info.usingCount, 2);
    EXPECT_EQ(info.acquireCount, 3);
    EXPECT_EQ(rt::ReferencePool::GetInfo<OtherRecord>().acquireCount, 0);
    rt::ReferencePool::Release(a);
    rt::ReferencePool::Release(b);
}

TEST_F(ReferencePoolTest, ClearAllFreesEveryFreeObjectAndLeavesObjectsInUse) {
    Record* kept = rt::ReferencePool::Acquire<Record>();
    rt::ReferencePool::Release(rt::ReferencePool::Acquire<Record>());
    // Reuses the object released on the line before, so these two rounds allocate only one Record
    // between them.
    rt::ReferencePool::Release(rt::ReferencePool::Acquire<Record>());
    ASSERT_EQ(Record::alive, 2);  // `kept` and one free object

    rt::ReferencePool::ClearAll();
    // The free object is gone and only `kept` remains, since the pool does not free objects that
    // are in use.
    EXPECT_EQ(Record::alive, 1);
    EXPECT_EQ(rt::ReferencePool::GetInfo<Record>().unusedCount, 0);
    EXPECT_EQ(rt::ReferencePool::GetInfo<Record>().acquireCount, 0);
    kept->value = 7;  // still ours
    rt::ReferencePool::Release(kept);
    // An object acquired before ClearAll can still be released after it and is handed out again as
    // usual.
    EXPECT_EQ(rt::ReferencePool::Acquire<Record>(), kept);
    rt::ReferencePool::Release(kept);
}

TEST_F(ReferencePoolTest, ReleasingNullIsAnError) {
    // The inner catch checks the message and then rethrows, so that EXPECT_THROW still sees the
    // exception and can check its type.
    EXPECT_THROW(
        {
            try {
                rt::ReferencePool::Release(nullptr);
            } catch (const std::invalid_argument& e) {
                EXPECT_STREQ(e.what(), "Reference is invalid.");
                throw;
            }
        },
        std::invalid_argument);
}

}  // namespace
