#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "PrefsFixture.h"
#include "core/GameData.h"
#include "core/GameOption.h"
#include "core/PlayEffectSound.h"
#include "core/SceneContext.h"
#include "core/SoundManager.h"
#include "core/SoundSwitches.h"
#include "core/Util.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioClips.h"
#include "engine/audio/null/VirtualAudioBackend.h"
#include "engine/audio/openal/OpenAlAudioBackend.h"
#include "engine/core/Log.h"
#include "engine/scene/Engine.h"

namespace
{

using m3::SoundManager;
using Strings = std::vector<std::string>;

std::unique_ptr<eng::AudioClip> Silence(const std::string& name, float seconds)
{
    constexpr int kRate = 8000;
    return eng::AudioClip::FromSamples(
        name, std::vector<std::int16_t>(static_cast<std::size_t>(seconds * static_cast<float>(kRate))), kRate, 1);
}

// Turns one of the game's debug switches on for a test and collects the lines.
struct DebugLines
{
    bool* sw;
    bool before;
    std::vector<std::string> lines;
    eng::ScopedLogSink sink{[this](eng::LogLevel, std::string_view, std::string_view m) { lines.emplace_back(m); }};
    explicit DebugLines(bool& s) : sw(&s), before(s) { s = true; }
    ~DebugLines() { *sw = before; }
};

struct SoundFixture : ::testing::Test
{
    eng::VirtualAudioBackend audio; // outlives the engine: the manager unsubscribes from it on teardown
    eng::AudioClips clips{[](std::string_view) -> std::optional<std::string> { return std::nullopt; }};
    eng::Engine engine;
    m3::SceneContext context{engine.GetScene()};
    m3::SceneContext::Bind bound{context};
    SoundManager* sound = nullptr;

    SoundFixture()
    {
        for (auto [name, seconds] : {std::pair{"hit", 0.5f},
                                     {"button_click", 0.2f},
                                     {"long_hit", 1.0f},
                                     {"box_open", 1.0f},
                                     {"intro_bgm", 10.0f},
                                     {"play_bgm1", 10.0f},
                                     {"play_bgm2", 10.0f}})
            EXPECT_TRUE(clips.Add(Silence(name, seconds)));
        engine.beforeInput = [this] { audio.Update(eng::kFrameDt); }; // as the app loop does
        sound = SoundManager::Instance();
        sound->Configure(audio, clips,
                         {"hit", "button_click", "long_hit", "box_open", "intro_bgm", "play_bgm1", "play_bgm2"});
    }
    ~SoundFixture() override = default;

    void Step(int frames = 1)
    {
        for (int i = 0; i < frames; ++i)
            engine.Step();
    }
    eng::AudioSourceId SourceOf(const char* clip) const { return sound->FindSound(clip)->m_playAudio; }
    float GainOf(const char* clip) const { return audio.Gain(SourceOf(clip)); }
    bool Plays(const char* clip) const
    {
        const eng::AudioSourceId id = SourceOf(clip);
        return id && audio.IsPlaying(id) && audio.Clip(id) && audio.Clip(id)->Name() == clip;
    }
};

TEST_F(SoundFixture, MakesThirtyInactiveSourcesAndFindsItsInstance)
{
    EXPECT_EQ(SoundManager::Instance(), sound);
    EXPECT_EQ(sound->SourceCount(), 30u);
    eng::Object& o = sound->GetObject();
    ASSERT_EQ(o.Children().size(), 30u);
    EXPECT_EQ(o.Children().front()->Name(), "AuidoSource0");
    EXPECT_EQ(o.Children().back()->Name(), "AuidoSource29");
    for (const eng::Object* c : o.Children())
        EXPECT_FALSE(c->ActiveSelf());
}

TEST_F(SoundFixture, AClipStartsOncePerFrameAndItsFirstPlayWorksAtTimeZero)
{
    ASSERT_EQ(engine.Time().time, 0.0); // nothing stepped yet: a never-played clip must still start
    sound->PlayEffect("hit");
    sound->PlayEffect("hit");
    EXPECT_EQ(audio.PlayedClips(), Strings{"hit"});
    EXPECT_EQ(sound->UsedSourceCount(), 1u);

    Step();
    sound->PlayEffect("hit");
    sound->PlayEffect("hit");
    sound->PlayEffect("long_hit"); // another clip in the same frame is its own matter
    EXPECT_EQ(audio.PlayedClips(), (Strings{"hit", "hit", "long_hit"}));
}

TEST_F(SoundFixture, OverlappingCopiesOfOneClipAreAttenuatedOldestQuietest)
{
    for (float volume : {1.0f, 0.5f})
    {
        SCOPED_TRACE(volume);
        std::vector<eng::AudioSourceId> ids;
        for (int i = 0; i < 3; ++i)
        {
            sound->PlayEffect("long_hit", false, 0.0f, volume);
            ids.push_back(SourceOf("long_hit"));
            Step();
        }
        EXPECT_NEAR(audio.Gain(ids[0]), 0.49f * volume, 1e-5f);
        EXPECT_NEAR(audio.Gain(ids[1]), 0.7f * volume, 1e-5f);
        EXPECT_NEAR(audio.Gain(ids[2]), volume, 1e-5f);

        Step(60); // all three have ended: the sweep frees them and disables their objects
        EXPECT_EQ(sound->UsedSourceCount(), 0u);
        for (const eng::Object* c : sound->GetObject().Children())
            EXPECT_FALSE(c->ActiveSelf());
    }
}

TEST_F(SoundFixture, WithEverySourceBusyAOneShotIsDroppedAndALoopGetsANewSource)
{
    for (int i = 0; i < 30; ++i)
    {
        sound->PlayEffect("intro_bgm"); // ten seconds long: all thirty still play at the end
        Step();
    }
    ASSERT_EQ(audio.PlayedClips().size(), 30u);

    DebugLines warn(m3::Util::Debug::bLogWarning);
    sound->PlayEffect("hit");
    EXPECT_EQ(audio.PlayedClips().size(), 30u);
    EXPECT_EQ(warn.lines, Strings{"AudioSource Max: hit"});
    EXPECT_EQ(sound->SourceCount(), 30u);

    sound->PlayEffect("box_open", true);
    EXPECT_EQ(sound->SourceCount(), 31u);
    EXPECT_EQ(sound->GetObject().Children().back()->Name(), "MaxSoundOver");
    EXPECT_TRUE(Plays("box_open"));
    EXPECT_TRUE(audio.Loop(SourceOf("box_open")));
    EXPECT_EQ(audio.PlayedClips().back(), "box_open");
}

TEST_F(SoundFixture, StopEffectStopsOnlyTheNewestStartAndNeverAReusedSource)
{
    sound->PlayEffect("long_hit");
    const eng::AudioSourceId first = SourceOf("long_hit");
    Step();
    sound->PlayEffect("long_hit");
    sound->StopEffect("long_hit");
    EXPECT_TRUE(audio.IsPlaying(first));
    EXPECT_FALSE(sound->FindSound("long_hit")->m_playAudio);

    // "hit" ends, the sweep frees its source and "box_open" takes it; a late stop of "hit" leaves it alone.
    sound->PlayEffect("hit");
    const eng::AudioSourceId hitSource = SourceOf("hit");
    Step(40);
    sound->PlayEffect("box_open");
    ASSERT_EQ(SourceOf("box_open"), hitSource);
    sound->StopEffect("hit");
    EXPECT_TRUE(Plays("box_open"));

    DebugLines error(m3::Util::Debug::bLogError);
    sound->StopEffect("nope");
    EXPECT_EQ(error.lines, Strings{"StopEffect not clipnope"});
}

TEST_F(SoundFixture, ATimedEffectFadesFromItsTimeToTheClipsEndAndALoopEndsAfterOnePass)
{
    sound->PlayEffect("box_open", true, 0.5f); // one second long
    const eng::AudioSourceId id = SourceOf("box_open");
    Step(30);
    EXPECT_NEAR(audio.Gain(id), 1.0f, 1e-4f);
    Step(15);
    EXPECT_NEAR(audio.Gain(id), 0.5f, 0.05f);
    Step(14);
    EXPECT_TRUE(audio.IsPlaying(id));
    Step(2);
    EXPECT_FALSE(audio.IsPlaying(id)); // stopped at the end of its first pass instead of looping on
}

// The fade starts from the source's volume times the asked volume: 0.5 plays at 0.5 and drops to 0.25 when the
// fade begins, then falls to 0 at the clip's end.
TEST_F(SoundFixture, ATimedFadeAtHalfVolumeStartsFromAQuarterAtItsTime)
{
    sound->PlayEffect("box_open", false, 0.5f, 0.5f); // one second long, fading from 0.5 s
    const eng::AudioSourceId id = SourceOf("box_open");
    EXPECT_FLOAT_EQ(audio.Gain(id), 0.5f);
    Step(29); // 0.48 s
    EXPECT_FLOAT_EQ(audio.Gain(id), 0.5f) << "the fade must not begin before its time";
    Step(2); // 0.52 s: just past the start
    EXPECT_NEAR(audio.Gain(id), 0.25f * (1.0f - 0.02f / 0.5f), 0.01f);
    Step(14); // 0.75 s: half way through the half second left
    EXPECT_NEAR(audio.Gain(id), 0.125f, 0.01f);
    Step(14); // 0.98 s
    EXPECT_NEAR(audio.Gain(id), 0.01f, 0.01f);
    EXPECT_TRUE(audio.IsPlaying(id));
}

TEST_F(SoundFixture, ATimedFadeLeavesASourceThatWentToAnotherClip)
{
    sound->PlayEffect("long_hit", false, 0.5f);
    const eng::AudioSourceId id = SourceOf("long_hit");
    Step(6);
    sound->StopEffect("long_hit");
    Step(); // the sweep frees the source
    sound->PlayEffect("box_open");
    ASSERT_EQ(SourceOf("box_open"), id);
    Step(45); // past the point where the first clip's fade would have begun
    EXPECT_EQ(audio.Gain(id), 1.0f);
    EXPECT_TRUE(Plays("box_open"));
}

TEST_F(SoundFixture, MusicSwitchedOffNeverStarts)
{
    sound->isBGM = false;
    sound->PlayBGM("intro_bgm");
    sound->PlayBGM("play_bgm1", true, true);
    Step(90);
    EXPECT_TRUE(audio.PlayedClips().empty());
    EXPECT_FALSE(sound->isBGMPlaying());

    // Switched off while a cross-fade is fading the old track out: the new one stays silent.
    sound->isBGM = true;
    sound->PlayBGM("intro_bgm");
    Step();
    sound->PlayBGM("play_bgm1", true, true);
    Step(10);
    sound->isBGM = false;
    Step(60);
    EXPECT_EQ(audio.PlayedClips(), Strings{"intro_bgm"});
    EXPECT_FALSE(sound->isBGMPlaying());
}

TEST_F(SoundFixture, PlayingTheCurrentTrackAgainChangesNothing)
{
    sound->PlayBGM("intro_bgm");
    Step(10);
    sound->PlayBGM("intro_bgm");
    sound->PlayBGM("intro_bgm", true, true);
    Step(60);
    EXPECT_EQ(audio.PlayedClips(), Strings{"intro_bgm"});
    EXPECT_TRUE(Plays("intro_bgm"));
    EXPECT_EQ(GainOf("intro_bgm"), 1.0f);
}

TEST_F(SoundFixture, CrossFadeFadesTheOldTrackOutThenTheNewOneIn)
{
    sound->PlayBGM("intro_bgm", true, false, 0.8f);
    Step();
    sound->PlayBGM("play_bgm1", true, true, 0.6f);
    Step(15);
    EXPECT_NEAR(GainOf("intro_bgm"), 0.4f, 0.03f);
    Step(16); // 0.52 s: the old track stopped, the new one started at volume 0
    EXPECT_FALSE(Plays("intro_bgm"));
    EXPECT_TRUE(Plays("play_bgm1"));
    EXPECT_EQ(sound->CurrentBGM(), sound->FindSound("play_bgm1"));
    EXPECT_TRUE(sound->isBGMPlaying());
    Step(35);
    EXPECT_NEAR(GainOf("play_bgm1"), 0.6f, 1e-4f);
    EXPECT_EQ(audio.PlayedClips(), (Strings{"intro_bgm", "play_bgm1"}));
}

TEST_F(SoundFixture, CrossFadeToAnUnknownNameFadesOutAndStartsNothing)
{
    sound->PlayBGM("intro_bgm");
    Step();
    DebugLines error(m3::Util::Debug::bLogError);
    sound->PlayBGM("nope", true, true);
    EXPECT_EQ(error.lines, Strings{"PlayBGM not clipnope"});
    Step(15);
    EXPECT_NEAR(GainOf("intro_bgm"), 0.5f, 0.03f);
    Step(30);
    EXPECT_FALSE(Plays("intro_bgm"));
    EXPECT_EQ(sound->CurrentBGM(), nullptr);
    EXPECT_FALSE(sound->isBGMPlaying());
    EXPECT_EQ(audio.PlayedClips(), Strings{"intro_bgm"});

    sound->PlayBGM("intro_bgm"); // and the music can come back afterwards
    EXPECT_TRUE(Plays("intro_bgm"));
}

TEST_F(SoundFixture, ANewerMusicChangeCancelsThePendingStepsOfACrossFade)
{
    sound->PlayBGM("intro_bgm");
    Step();
    sound->PlayBGM("play_bgm1", true, true);
    Step(12);
    sound->PlayBGM("play_bgm2"); // no fade: at once
    EXPECT_FALSE(Plays("intro_bgm"));
    Step(90);
    EXPECT_EQ(audio.PlayedClips(), (Strings{"intro_bgm", "play_bgm2"}));
    EXPECT_TRUE(Plays("play_bgm2"));
    EXPECT_EQ(GainOf("play_bgm2"), 1.0f);
    EXPECT_EQ(sound->CurrentBGM(), sound->FindSound("play_bgm2"));

    // A stop-fade cut short by a restart of the same track does not stop that track when it would have ended.
    sound->StopBGM(true, 1.0f);
    Step(30);
    sound->PlayBGM("play_bgm2");
    Step(60);
    EXPECT_TRUE(Plays("play_bgm2"));
    EXPECT_EQ(GainOf("play_bgm2"), 1.0f);
    EXPECT_TRUE(sound->isBGMPlaying());
}

TEST_F(SoundFixture, StopBGMFadesThenForgetsTheTrack)
{
    sound->PlayBGM("intro_bgm");
    Step();
    sound->StopBGM(true, 1.0f);
    EXPECT_FALSE(sound->isBGMPlaying());
    Step(30);
    EXPECT_NEAR(GainOf("intro_bgm"), 0.5f, 0.03f);
    Step(31);
    EXPECT_FALSE(Plays("intro_bgm"));
    EXPECT_EQ(sound->CurrentBGM(), nullptr);
}

TEST_F(SoundFixture, AfterADeviceChangeTheMusicResumesFromItsLastPosition)
{
    sound->PlayBGM("intro_bgm");
    sound->PlayEffect("box_open");
    Step(60);
    const float position = sound->BGMTime();
    EXPECT_NEAR(position, 1.0f, 0.02f);

    audio.SimulateConfigurationChange(true); // stops every source, then tells the listeners
    EXPECT_EQ(audio.ResetCount(), 1);
    EXPECT_EQ(audio.LastResetBufferFrames(), 512);
    EXPECT_TRUE(Plays("intro_bgm"));
    EXPECT_NEAR(audio.Time(SourceOf("intro_bgm")), position, 1e-4f);
    EXPECT_FALSE(audio.IsPlaying(SourceOf("box_open"))); // effects are not brought back

    // With music switched off nothing resumes; a change that keeps the device resets nothing.
    sound->isBGM = false;
    audio.SimulateConfigurationChange(true);
    EXPECT_FALSE(Plays("intro_bgm"));
    audio.SimulateConfigurationChange(false);
    EXPECT_EQ(audio.ResetCount(), 2);
}

TEST_F(SoundFixture, HeadlessRunsRecordTheClipsPlayedInOrder)
{
    m3::GameOption option;
    option.Effect_Snd = false;
    sound->ApplyOptions(option);
    sound->PlayEffect("hit"); // effects off
    sound->PlayBGM("intro_bgm");
    option.Effect_Snd = true;
    sound->ApplyOptions(option);
    Step();
    sound->PlayEffect("hit");
    sound->PlayEffect("not_a_clip");
    sound->PlayEffect("box_open", true);
    Step();
    EXPECT_EQ(audio.PlayedClips(), (Strings{"intro_bgm", "hit", "box_open"}));
}

TEST_F(SoundFixture, PlayEffectSoundPlaysItsClipEachTimeItsObjectIsEnabled)
{
    eng::Object& o = engine.GetScene().Create("popup");
    o.SetActive(false);
    o.Add<m3::PlayEffectSound>().m_Clip = "hit";
    EXPECT_TRUE(audio.PlayedClips().empty());
    o.SetActive(true);
    Step();
    o.SetActive(false);
    o.SetActive(true);
    EXPECT_EQ(audio.PlayedClips(), (Strings{"hit", "hit"}));
}

TEST_F(SoundFixture, ASceneThatEndsLeavesNothingSounding)
{
    sound->PlayBGM("intro_bgm");
    sound->PlayEffect("box_open", true);
    const eng::AudioSourceId music = SourceOf("intro_bgm");
    const eng::AudioSourceId loop = SourceOf("box_open");
    engine.GetScene().Destroy(sound->GetObject());
    Step(); // deleted at the end of the frame
    EXPECT_FALSE(audio.IsPlaying(music));
    EXPECT_FALSE(audio.IsPlaying(loop));
    audio.SimulateConfigurationChange(true); // no handler of the gone manager is left to run
    EXPECT_FALSE(audio.IsPlaying(music));
    EXPECT_EQ(audio.SourceCount(), 0u); // and its sources went back to the output
}

struct SwitchFixture : SoundFixture
{
    eng::MemoryKeyValueStore store;
    m3::SecurityPlayerPrefs prefs{store, m3::test::TestSecrets()};
    m3::GameData data;
    [[nodiscard]] m3::GameOption Stored() { return m3::GameData::LoadData(prefs)->gameOption; }
};

TEST_F(SwitchFixture, TheEffectSwitchClicksOnlyWhenItTurnsOnAndIsSaved)
{
    EXPECT_FALSE(m3::SoundSwitches::EffectSoundSetting(*sound, data, &prefs));
    EXPECT_FALSE(sound->isEffect);
    EXPECT_TRUE(audio.PlayedClips().empty()) << "no click while turning effects off";
    EXPECT_FALSE(data.gameOption.Effect_Snd);
    EXPECT_FALSE(Stored().Effect_Snd);
    Step();
    EXPECT_TRUE(m3::SoundSwitches::EffectSoundSetting(*sound, data, &prefs));
    EXPECT_EQ(audio.PlayedClips(), Strings{"button_click"});
    EXPECT_TRUE(Stored().Effect_Snd);
    EXPECT_TRUE(Stored().Bg_Snd) << "the music option is left alone";
}

// Off: a click, then the music stops (the menu at once, the pause window over half a second). On: a click, then
// the asked track rises from silence with its fade. Each time the option is stored and saved.
TEST_F(SwitchFixture, TheMusicSwitchStopsAtOnceOrFadesAndStartsItsTrackWithAFade)
{
    const struct
    {
        const char* who;
        float stopFade;
        int framesStillSounding; // after the switch, the old track still plays for this many frames
    } cases[] = {{"menu", 0.0f, 0}, {"pause window", m3::SoundSwitches::kPauseStopFade, 29}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.who);
        sound->isBGM = true;
        sound->PlayBGM("intro_bgm");
        Step();
        ASSERT_TRUE(Plays("intro_bgm"));
        const std::size_t before = audio.PlayedClips().size();

        EXPECT_FALSE(m3::SoundSwitches::BGSoundSetting(*sound, data, &prefs, c.stopFade, "play_bgm1"));
        EXPECT_FALSE(sound->isBGM);
        EXPECT_FALSE(sound->isBGMPlaying());
        EXPECT_EQ(audio.PlayedClips().back(), "button_click");
        EXPECT_EQ(audio.PlayedClips().size(), before + 1);
        EXPECT_FALSE(Stored().Bg_Snd);
        if (c.framesStillSounding == 0)
        {
            EXPECT_FALSE(Plays("intro_bgm")) << "the menu stops the music at once";
        }
        else
        {
            Step(15); // a quarter second in: half way down
            EXPECT_TRUE(Plays("intro_bgm"));
            EXPECT_NEAR(GainOf("intro_bgm"), 0.5f, 0.05f);
            Step(c.framesStillSounding - 15);
            EXPECT_TRUE(Plays("intro_bgm"));
        }
        Step(3);
        EXPECT_FALSE(Plays("intro_bgm"));
        EXPECT_EQ(sound->CurrentBGM(), nullptr);

        EXPECT_TRUE(m3::SoundSwitches::BGSoundSetting(*sound, data, &prefs, c.stopFade, "play_bgm1"));
        EXPECT_TRUE(Stored().Bg_Snd);
        EXPECT_EQ(audio.PlayedClips().back(), "button_click");
        Step(2); // started at volume 0 a hundredth of a second in
        ASSERT_TRUE(Plays("play_bgm1"));
        EXPECT_LT(GainOf("play_bgm1"), 0.1f);
        Step(35);
        EXPECT_NEAR(GainOf("play_bgm1"), 1.0f, 1e-4f);
        EXPECT_TRUE(sound->isBGMPlaying());
        sound->StopBGM();
        Step();
    }
}

// The real output has a few hundred sources for the whole process; a scene that kept its thirty made the ninth
// build silent.
TEST(SoundManagerScenes, TwentySceneReloadsOnTheOpenAlOutputStillPlay)
{
    setenv("ALSOFT_DRIVERS", "null", 0); // read once, at OpenAL's first call in the process
    std::unique_ptr<eng::OpenAlAudioBackend> audio = eng::OpenAlAudioBackend::Open();
    if (!audio) GTEST_SKIP() << "OpenAL cannot open even its null device here";
    eng::AudioClips clips{[](std::string_view) -> std::optional<std::string> { return std::nullopt; }};
    ASSERT_TRUE(clips.Add(Silence("hit", 0.5f)));
    eng::Engine engine;
    // A context for each scene, as the app builds them.
    std::unique_ptr<m3::SceneContext> context;
    std::optional<m3::SceneContext::Bind> bound;
    const auto build = [&](eng::Scene& scene)
    {
        bound.reset();
        context = std::make_unique<m3::SceneContext>(scene);
        bound.emplace(*context);
        SoundManager::Instance()->Configure(*audio, clips, {"hit"});
    };
    build(engine.GetScene());
    for (int reload = 0; reload < 20; ++reload)
    {
        engine.LoadScene(build);
        engine.Step();
        SoundManager* sound = SoundManager::Instance();
        ASSERT_EQ(sound->SourceCount(), 30u) << "reload " << reload;
        EXPECT_EQ(audio->SourceCount(), 30u) << "reload " << reload;
        sound->PlayEffect("hit");
        const eng::AudioSourceId id = sound->FindSound("hit")->m_playAudio;
        ASSERT_TRUE(id) << "reload " << reload;
        EXPECT_TRUE(audio->IsPlaying(id)) << "reload " << reload;
    }
}

} // namespace
