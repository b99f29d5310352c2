/*
 * Drives tweens, sequences and delayed calls through counted time and compares values, callback
 * counts and the frames on which callbacks fire. Tests that need scene objects step a whole
 * eng::Engine, where a step is 1/60 s; tests of timing alone mostly advance a bare TweenRunner by
 * amounts they choose. A tween is built by a factory, set up by chained calls and handed to Play,
 * whose id can later query, change or kill it. The callbacks write to locals of the test by
 * reference, and the checks read those locals between steps.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/Engine.h"
#include "engine/scene/Tweens.h"

namespace
{

using eng::Object;

struct Host final : eng::ComponentT<Host>
{
};

// Gives an object a colour that tweens can read and write. AlphaTo and ColorTo are handed only the
// object, so they depend on such a component being on it.
struct Tint final : eng::ComponentT<Tint>, eng::IColorTarget
{
    eng::Color color;
    [[nodiscard]] eng::Color GetColor() const override { return color; }
    void SetColor(eng::Color c) override { color = c; }
};

TEST(Tween, MoveReachesEndAndCompletesOnce)
{
    eng::Engine engine;
    Object& o = engine.GetScene().Create("o");
    int done = 0;
    engine.GetScene().Tweens().Play(eng::MoveTo(o, {6, 0, 0}, 0.5f).OnComplete([&] { ++done; }));
    // 15 steps are 0.25 s, half of the tween, so a linear move from 0 to 6 stands at 3.
    for (int i = 0; i < 15; ++i)
        engine.Step();
    EXPECT_NEAR(o.WorldPosition().x, 3.0f, 1e-3f);
    // The move needs 15 more steps; the 5 beyond them would show a second completion or a tween
    // that never leaves the runner.
    for (int i = 0; i < 20; ++i)
        engine.Step();
    EXPECT_FLOAT_EQ(o.WorldPosition().x, 6.0f);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(engine.GetScene().Tweens().Count(), 0u);
}

// At a look rate of 20 a second a value is held for three frames of 1/60 s, while the passes keep their exact
// times: the yoyo turns and the completion come on the same frames as at the full rate.
TEST(Tween, LookRateHoldsValuesButKeepsPassTimes)
{
    eng::Engine engine;
    Object& slow = engine.GetScene().Create("slow");
    Object& full = engine.GetScene().Create("full");
    std::vector<int> slowDone;
    std::vector<int> fullDone;
    // The callbacks capture this counter by reference, and the loop below uses it as its variable,
    // so each finished pass is logged with the step it ended in.
    int frame = 0;
    auto& tweens = engine.GetScene().Tweens();
    tweens.Play(eng::ScaleTo(slow, 2.0f, 0.5f)
                    .SetLoops(2, eng::LoopType::Yoyo)
                    .SetLookRate(20.0f)
                    .OnStepComplete([&] { slowDone.push_back(frame); }));
    tweens.Play(eng::ScaleTo(full, 2.0f, 0.5f)
                    .SetLoops(2, eng::LoopType::Yoyo)
                    .OnStepComplete([&] { fullDone.push_back(frame); }));
    int changes = 0;
    float last = slow.LocalScale().x;
    // Two passes of 0.5 s take 60 steps; the other 10 leave room for the last completion and would
    // show any change after it.
    for (frame = 1; frame <= 70; ++frame)
    {
        engine.Step();
        // An exact comparison is right here: a held value is the same float again, so only a fresh
        // look counts as a change.
        if (slow.LocalScale().x != last) ++changes;
        last = slow.LocalScale().x;
        // The scale moves by 1 in 0.5 s, so a twentieth of a second is worth 0.1, and the bound
        // allows about two of those.
        EXPECT_NEAR(slow.LocalScale().x, full.LocalScale().x, 0.21f) << "frame " << frame; // at most a step behind
    }
    EXPECT_EQ(slowDone, fullDone);
    ASSERT_EQ(slowDone.size(), 2u);
    EXPECT_LE(changes, 21); // one a twentieth of a second over 1 s, not one a frame
    EXPECT_GE(changes, 18);
    EXPECT_FLOAT_EQ(slow.LocalScale().x, 1.0f); // the yoyo ends where it began, exactly
}

TEST(Tween, KillByTargetFiresNoCompletion)
{
    eng::Engine engine;
    Object& o = engine.GetScene().Create("o");
    Object& other = engine.GetScene().Create("other");
    int done = 0;
    auto& tweens = engine.GetScene().Tweens();
    tweens.Play(eng::ScaleTo(o, 2.0f, 1.0f).OnComplete([&] { ++done; }));
    tweens.Play(eng::LocalRotateTo(o, {0, 0, 720}, 1.0f).OnComplete([&] { ++done; }));
    // Aimed at another object, so killing the tweens of `o` must leave it running to its end.
    const eng::TweenId kept = tweens.Play(eng::MoveTo(other, {1, 0, 0}, 1.0f));
    engine.Step();
    tweens.KillTarget(o.Key());
    // 90 steps are 1.5 s, longer than any of the tweens, so one that outlived the kill would have
    // completed and counted.
    for (int i = 0; i < 90; ++i)
        engine.Step();
    EXPECT_EQ(done, 0);
    // One step ran before the kill, which brings the scale to about 1.017. A kill leaves the value
    // there and does not jump to the end.
    EXPECT_LT(o.LocalScale().x, 1.1f);
    EXPECT_FALSE(tweens.IsPlaying(kept));
    EXPECT_FLOAT_EQ(other.WorldPosition().x, 1.0f);
}

TEST(Tween, RotationGoesBeyond360)
{
    eng::Engine engine;
    Object& o = engine.GetScene().Create("o");
    engine.GetScene().Tweens().Play(eng::LocalRotateTo(o, {0, 0, 720}, 1.0f));
    // Half of 720 degrees is 360. A tween that took the shortest way would not turn at all, as 720
    // and 0 are the same orientation.
    for (int i = 0; i < 30; ++i)
        engine.Step();
    EXPECT_NEAR(o.LocalEuler().z, 360.0f, 0.5f);
}

TEST(Sequence, InsertAtTimeAppendCallbackAndIntervalFireInOrder)
{
    eng::Engine engine;
    std::vector<std::string> log;
    // Makes a callback that logs its label. The label is captured by value because the parameter
    // is gone by the time the callback runs.
    auto at = [&](const char* what) { return [&log, what] { log.push_back(what); }; };
    eng::Tween seq = eng::Sequence();
    // Append places a child at the current end, while Insert takes a time from the start and
    // leaves that end alone. The interval fills 0 to 0.5 s, "quarter" sits inside it at 0.25 s,
    // and the delay runs from 0.5 to 0.75 s: frames 15, 30 and 45.
    seq.AppendInterval(0.5f).AppendCallback(at("half")).Insert(0.25f, eng::Call(at("quarter")));
    seq.Append(eng::Delay(0.25f).OnComplete(at("delay"))).OnComplete(at("end"));
    engine.GetScene().Tweens().Play(std::move(seq));
    std::vector<std::pair<int, std::string>> frames;
    for (int f = 1; f <= 60; ++f)
    {
        const std::size_t before = log.size();
        engine.Step();
        // Pairs each new entry with its step; the log alone would prove the order but not the
        // times.
        for (std::size_t i = before; i < log.size(); ++i)
            frames.emplace_back(f, log[i]);
    }
    // The last child and the sequence end on the same frame, and the child's completion comes
    // first.
    const std::vector<std::pair<int, std::string>> expected{{15, "quarter"}, {30, "half"}, {45, "delay"}, {45, "end"}};
    EXPECT_EQ(frames, expected);
}

TEST(Sequence, LargeStepRunsSkippedChildrenToTheirEndInOrder)
{
    eng::TweenRunner runner;
    std::vector<int> log;
    float value = 0.0f;
    eng::Tween seq = eng::Sequence();
    seq.AppendCallback([&] { log.push_back(1); });
    seq.Append(eng::FloatTo([&] { return value; }, [&](float v) { value = v; }, 5.0f, 0.2f));
    seq.AppendCallback([&] { log.push_back(2); });
    runner.Play(std::move(seq));
    // One advance passes the whole 0.2 s sequence. The float tween is never seen midway, yet its
    // setter must still receive the end value, and each callback runs once.
    runner.Advance(10.0f);
    EXPECT_EQ(log, (std::vector<int>{1, 2}));
    EXPECT_FLOAT_EQ(value, 5.0f);
}

TEST(Sequence, LoopsRestartAndYoyo)
{
    eng::TweenRunner runner;
    float v = 0.0f;
    int passes = 0, done = 0;
    // Three yoyo passes go 0 to 1, 1 to 0 and 0 to 1, so an odd count ends at the far value.
    runner.Play(eng::FloatTo([&] { return 0.0f; }, [&](float x) { v = x; }, 1.0f, 1.0f)
                    .SetLoops(3, eng::LoopType::Yoyo)
                    .OnStepComplete([&] { ++passes; })
                    .OnComplete([&] { ++done; }));
    runner.Advance(1.5f);
    EXPECT_NEAR(v, 0.5f, 1e-4f); // on its way back
    runner.Advance(1.0f);
    EXPECT_NEAR(v, 0.5f, 1e-4f); // forward again in pass 3
    runner.Advance(1.0f);
    EXPECT_FLOAT_EQ(v, 1.0f);
    EXPECT_EQ(passes, 3);
    EXPECT_EQ(done, 1);

    // Incremental passes go on from where the last one ended: 2 -> 5, then 5 -> 8, then 8 -> 11.
    float inc = 0.0f;
    // The setter's argument goes on past 1 in later passes: at 1.5 s it is 1.5, giving 2 + 3 * 1.5
    // = 6.5, and at the end it is 3, giving 11.
    runner.Play(eng::Leaf(
                    1.0f, [] { return -1.0f; }, [&](float e) { inc = 2.0f + 3.0f * e; })
                    .SetLoops(3, eng::LoopType::Incremental));
    runner.Advance(1.5f);
    EXPECT_NEAR(inc, 6.5f, 1e-4f);
    runner.Advance(5.0f);
    EXPECT_FLOAT_EQ(inc, 11.0f); // and it stops at the end of the last pass

    // A restarted sequence fires its callbacks again every pass.
    int calls = 0;
    eng::Tween seq = eng::Sequence();
    seq.AppendInterval(0.1f).AppendCallback([&] { ++calls; }).SetLoops(4, eng::LoopType::Restart);
    runner.Play(std::move(seq));
    // 0.5 s in all, while four passes of 0.1 s need 0.4 s, so a fifth call would have had time to
    // show.
    for (int i = 0; i < 30; ++i)
        runner.Advance(1.0f / 60.0f);
    EXPECT_EQ(calls, 4);

    // Endless loops keep going until killed.
    int endless = 0;
    eng::Tween forever = eng::Sequence();
    forever.AppendInterval(0.1f).AppendCallback([&] { ++endless; }).SetLoops(-1);
    const eng::TweenId id = runner.Play(std::move(forever));
    runner.Advance(0.35f);
    // With the 0.35 s before, this makes 1.35 s, or about 13 passes; the check asks for 10 so that
    // rounding cannot decide it.
    for (int i = 0; i < 10; ++i)
        runner.Advance(0.1f);
    EXPECT_GE(endless, 10);
    EXPECT_TRUE(runner.IsPlaying(id));
    runner.Kill(id);
    EXPECT_FALSE(runner.IsPlaying(id));
}

TEST(Tween, FloatEndCanChangeWhileRunningAndEasingAndCurvesApply)
{
    eng::TweenRunner runner;
    float v = 0.0f;
    const eng::TweenId id = runner.Play(eng::FloatTo([] { return 0.0f; }, [&](float x) { v = x; }, 10.0f, 1.0f));
    runner.Advance(0.5f);
    EXPECT_NEAR(v, 5.0f, 1e-4f);
    // Only the end changes; start and elapsed time stay. At 0.75 s the value is 0.75 * 20 = 15,
    // where a fresh run from 5 over the time left would give 12.5.
    EXPECT_TRUE(runner.ChangeEnd(id, 20.0f));
    runner.Advance(0.25f);
    EXPECT_NEAR(v, 15.0f, 1e-4f);

    // The first tween still has 0.25 s to go and writes `v` in the same advance. The check relies
    // on the tween played later writing last: 0.5 squared is 0.25.
    runner.Play(eng::FloatTo([] { return 0.0f; }, [&](float x) { v = x; }, 1.0f, 1.0f).SetEase(eng::Ease::InQuad));
    runner.Advance(0.5f);
    EXPECT_NEAR(v, 0.25f, 1e-4f);
    // The InQuad tween is only half done and would go on writing `v` beside the next one.
    runner.KillAll();

    // Each key begins with its time and value. The curve replaces the easing: at 0.5 it gives 1,
    // so the tween shows its full end value halfway and is back at its start when it finishes.
    eng::Curve<float> curve =
        eng::EaseCurve({{0.0f, 0.0f, 0.0f, 0.0f}, {0.5f, 1.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f, 0.0f}});
    runner.Play(eng::FloatTo([] { return 0.0f; }, [&](float x) { v = x; }, 2.0f, 1.0f).SetEase(curve));
    runner.Advance(0.5f);
    EXPECT_NEAR(v, 2.0f, 1e-4f); // the curve's peak
}

TEST(Ease, NamesRoundTripAndEndsAreFixed)
{
    for (const char* name : {"Linear", "InSine", "OutQuad", "InOutCubic", "OutQuart", "InQuint", "InOutExpo", "OutCirc",
                             "OutBack", "InOutElastic", "OutBounce", "InOutBounce"})
    {
        const auto e = eng::EaseFromName(name);
        // ASSERT leaves the test on failure, so the lines below never dereference an empty result.
        ASSERT_TRUE(e) << name;
        EXPECT_EQ(eng::EaseName(*e), name);
        EXPECT_NEAR(eng::Evaluate(*e, 0.0f), 0.0f, 1e-5f) << name;
        EXPECT_NEAR(eng::Evaluate(*e, 1.0f), 1.0f, 1e-5f) << name;
    }
    // Names are matched with their case.
    EXPECT_FALSE(eng::EaseFromName("outquad"));
    EXPECT_GT(eng::Evaluate(eng::Ease::OutBack, 0.7f), 1.0f); // overshoots
}

TEST(Tween, ColorAndAlphaActOnTheColourTarget)
{
    eng::Engine engine;
    Object& o = engine.GetScene().Create("o");
    Tint& tint = o.Add<Tint>();
    engine.GetScene().Tweens().Play(eng::AlphaTo(o, 0.0f, 0.5f));
    for (int i = 0; i < 30; ++i)
        engine.Step();
    EXPECT_FLOAT_EQ(tint.color.a, 0.0f);
    // Alpha is 0 from the tween before, so ending at 1 shows that ColorTo drives alpha together
    // with the other channels.
    engine.GetScene().Tweens().Play(eng::ColorTo(o, {0, 0, 1, 1}, 0.5f));
    for (int i = 0; i < 30; ++i)
        engine.Step();
    EXPECT_EQ(tint.color, (eng::Color{0, 0, 1, 1}));
}

TEST(Tween, TweenOfADestroyedObjectStopsQuietly)
{
    eng::Engine engine;
    Object& o = engine.GetScene().Create("o");
    int done = 0;
    engine.GetScene().Tweens().Play(eng::ShakePosition(o, 0.5f, {1, 1, 0}).OnComplete([&] { ++done; }));
    engine.Step();
    // Nobody kills the tween by hand: it has to leave the runner by itself, and without reporting
    // completion.
    engine.GetScene().Destroy(o);
    for (int i = 0; i < 40; ++i)
        engine.Step();
    EXPECT_EQ(done, 0);
    EXPECT_EQ(engine.GetScene().Tweens().Count(), 0u);
}

struct Caller final : eng::ComponentT<Caller>
{
};

TEST(DelayedCall, NeverFiresAfterDeactivationAndReuse)
{
    eng::Engine engine;
    Object& o = engine.GetScene().Create("pooled");
    Caller& c = o.Add<Caller>();
    int fired = 0;
    c.Invoke(0.5f, [&] { ++fired; });
    engine.Step();
    o.SetActive(false); // back to the pool
    o.SetActive(true);  // handed out again for another use
    // One second, twice the delay, so a call that survived the deactivation would have fired.
    for (int i = 0; i < 60; ++i)
        engine.Step();
    EXPECT_EQ(fired, 0);

    const eng::InvokeId id = c.Invoke(0.1f, [&] { ++fired; });
    // Adds 10 and not 1, so the sum names the call that ran: 10 for this one, 1 for the cancelled
    // one, 11 for both.
    c.Invoke(0.1f, [&] { fired += 10; });
    c.CancelInvoke(id);
    EXPECT_TRUE(c.IsInvoking());
    for (int i = 0; i < 10; ++i)
        engine.Step();
    EXPECT_EQ(fired, 10);
    EXPECT_FALSE(c.IsInvoking());
}

// Calls are kept per component: one component cancelling its own leaves its neighbours' calls, and whatever
// fired or was cancelled before, deactivation still cancels every call left.
TEST(DelayedCall, EachComponentsCallsAreCancelledApart)
{
    eng::Engine engine;
    Object& o = engine.GetScene().Create("o");
    Caller& a = o.Add<Caller>();
    Caller& b = o.Add<Caller>();
    std::vector<std::string> fired;
    a.Invoke(0.0f, [&] { fired.push_back("a now"); });
    a.Invoke(0.5f, [&] { fired.push_back("a later"); });
    b.Invoke(0.5f, [&] { fired.push_back("b later"); });
    engine.Step();
    EXPECT_EQ(fired, std::vector<std::string>{"a now"});
    a.CancelInvokes();
    EXPECT_FALSE(a.IsInvoking());
    EXPECT_TRUE(b.IsInvoking());
    b.Invoke(0.1f, [&] { fired.push_back("b soon"); });
    o.SetActive(false);
    EXPECT_FALSE(b.IsInvoking());
    o.SetActive(true);
    a.Invoke(0.1f, [&] { fired.push_back("a again"); });
    // Runs past every delay used above, so a cancelled call that came back with the reactivation
    // would appear in the list.
    for (int i = 0; i < 60; ++i)
        engine.Step();
    EXPECT_EQ(fired, (std::vector<std::string>{"a now", "a again"}));
    EXPECT_FALSE(a.IsInvoking());
}

} // namespace
