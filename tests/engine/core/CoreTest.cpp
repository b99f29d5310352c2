#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"

namespace
{

TEST(Event, ChangesDuringDispatchAreSafe)
{
    eng::Event<int> ev;
    std::vector<std::string> calls;
    eng::Event<int>::Token second = 0;
    ev.Subscribe(
        [&](int v)
        {
            calls.push_back("a" + std::to_string(v));
            ev.Unsubscribe(second); // removed before its turn: not called
            ev.Subscribe([&](int w) { calls.push_back("late" + std::to_string(w)); }); // waits for the next dispatch
        });
    second = ev.Subscribe([&](int v) { calls.push_back("b" + std::to_string(v)); });
    ev(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"a1"}));
    ev.Unsubscribe(12345); // harmless when absent
    calls.clear();
    ev(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"a2", "late2"}));
    ev.Clear();
    EXPECT_EQ(ev.Count(), 0u);
}

TEST(Random, SameSeedSameSequenceAndRangesHold)
{
    eng::SeededRandom a(42), b(42), c(43);
    std::vector<int> va, vb, vc;
    for (int i = 0; i < 200; ++i)
    {
        va.push_back(a.Range(-3, 7));
        vb.push_back(b.Range(-3, 7));
        vc.push_back(c.Range(-3, 7));
    }
    EXPECT_EQ(va, vb);
    EXPECT_NE(va, vc);
    for (int v : va)
    {
        EXPECT_GE(v, -3);
        EXPECT_LT(v, 7);
    }
    EXPECT_EQ(a.Range(5, 5), 5); // empty range gives its minimum
    for (int i = 0; i < 100; ++i)
    {
        const float f = a.Range(0.25f, 0.5f);
        EXPECT_GE(f, 0.25f);
        EXPECT_LE(f, 0.5f);
    }
}

TEST(Random, PinnedSequenceStaysTheSameAcrossBuilds)
{
    eng::SeededRandom r(1);
    std::vector<int> got;
    for (int i = 0; i < 6; ++i)
        got.push_back(r.Range(0, 6));
    // mt19937(1) starts 1791095845, 4282876139, 3093770124, 4005303368 (fixed by the standard); times 6 over 2^32.
    EXPECT_EQ(got, (std::vector<int>{2, 5, 4, 5, 0, 0}));
}

TEST(Random, ScriptedGivesQueuedValuesClamped)
{
    eng::ScriptedRandom r;
    r.PushInt(3);
    r.PushInt(99);
    r.PushFloat(0.75f);
    EXPECT_EQ(r.Range(0, 6), 3);
    EXPECT_EQ(r.Range(0, 6), 5);
    EXPECT_EQ(r.Range(0, 6), 0); // empty queue: the minimum
    EXPECT_FLOAT_EQ(r.Range(0.0f, 1.0f), 0.75f);
}

TEST(Log, SwitchesGateLinesAndSinkCapturesThem)
{
    std::vector<std::string> lines;
    eng::ScopedLogSink sink([&](eng::LogLevel, std::string_view tag, std::string_view msg)
                            { lines.push_back(std::string(tag) + ":" + std::string(msg)); });
    const eng::LogSwitches saved = eng::Switches();
    eng::Switches().warning = false;
    eng::LogWarn("t", "dropped");
    eng::LogError("t", "kept");
    eng::Switches() = saved;
    EXPECT_EQ(lines, (std::vector<std::string>{"t:kept"}));
}

} // namespace

#include <array>

#include "engine/core/BlockPool.h"

namespace
{

TEST(BlockPool, AFreedBlockServesTheNextRequestOfItsSize)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the pool hands every request to the heap under AddressSanitizer";
#else
    void* a = eng::BlockPool::Allocate(100);
    eng::BlockPool::Free(a, 100);
    void* b = eng::BlockPool::Allocate(90); // same 128-byte class
    EXPECT_EQ(a, b);
    void* c = eng::BlockPool::Allocate(300); // another class: a new block
    EXPECT_NE(c, b);
    eng::BlockPool::Free(b, 90);
    eng::BlockPool::Free(c, 300);
    void* big = eng::BlockPool::Allocate(1 << 20); // beyond the pooled sizes: straight from the heap
    ASSERT_NE(big, nullptr);
    eng::BlockPool::Free(big, 1 << 20);
#endif
}

TEST(BlockPool, AReserveMakesBlocksUpToItsCountOnceAndTheyServeTheNextRequests)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the pool hands every request to the heap under AddressSanitizer";
#else
    constexpr std::size_t kSize = 1500; // a class no other test of this run uses
    const std::size_t before = eng::BlockPool::Made(kSize);
    eng::BlockPool::Reserve(kSize, before + 3);
    EXPECT_EQ(eng::BlockPool::Made(kSize), before + 3);
    eng::BlockPool::Reserve(kSize, before + 2); // already holds that many: nothing made
    EXPECT_EQ(eng::BlockPool::Made(kSize), before + 3);
    std::array<void*, 4> blocks{};
    for (std::size_t i = 0; i < 3; ++i)
        blocks[i] = eng::BlockPool::Allocate(kSize);
    EXPECT_EQ(eng::BlockPool::Made(kSize), before + 3); // served by the reserved ones
    blocks[3] = eng::BlockPool::Allocate(kSize);
    EXPECT_EQ(eng::BlockPool::Made(kSize), before + 4); // past the reserve: a new one
    for (void* b : blocks)
        eng::BlockPool::Free(b, kSize);
    EXPECT_EQ(eng::BlockPool::Made(1 << 20), 0u); // beyond the pooled sizes nothing is counted
#endif
}

} // namespace

#include <array>
#include <functional>
#include <memory>
#include <stdexcept>

#include "engine/core/SmallFunction.h"

namespace
{

using Fn = eng::SmallFunction<int(int)>;

// One capture that fits inside the function, one that needs a pooled block: both must behave the same.
template <std::size_t Padding> Fn Adder(std::shared_ptr<int> owner, int add)
{
    std::array<char, Padding> pad{};
    return [owner, add, pad](int x) { return x + add + *owner + pad[0]; };
}

template <std::size_t Padding> void CheckCopiesMovesAndReleases()
{
    auto owner = std::make_shared<int>(100);
    {
        Fn f = Adder<Padding>(owner, 5);
        ASSERT_TRUE(f);
        EXPECT_EQ(f(1), 106);
        EXPECT_EQ(owner.use_count(), 2);

        Fn copy = f;
        EXPECT_EQ(owner.use_count(), 3);
        EXPECT_EQ(copy(2), 107);

        Fn moved = std::move(f);
        EXPECT_FALSE(f); // NOLINT: the moved-from function is empty on purpose
        EXPECT_EQ(owner.use_count(), 3);
        EXPECT_EQ(moved(0), 105);

        copy = moved; // copy-assign over a live target releases the old one
        EXPECT_EQ(owner.use_count(), 3);
        moved = nullptr;
        EXPECT_EQ(owner.use_count(), 2);
        EXPECT_THROW(moved(0), std::bad_function_call);

        Fn wrapper = [inner = copy](int x) { return inner(x) * 2; }; // a callback wrapping another
        EXPECT_EQ(wrapper(1), 212);
        EXPECT_EQ(owner.use_count(), 3);
    }
    EXPECT_EQ(owner.use_count(), 1); // every copy released its capture exactly once
}

TEST(SmallFunction, InlineAndPooledTargetsCopyMoveAndReleaseTheirCaptures)
{
    CheckCopiesMovesAndReleases<1>();   // fits inline
    CheckCopiesMovesAndReleases<200>(); // lives in a pooled block
}

TEST(SmallFunction, NullTargetsMakeAnEmptyFunction)
{
    int (*none)(int) = nullptr;
    EXPECT_FALSE(Fn(none));
    EXPECT_FALSE(Fn(std::function<int(int)>{}));
    EXPECT_TRUE(Fn(std::function<int(int)>([](int x) { return x; })));
    EXPECT_FALSE(Fn{});
}

} // namespace
