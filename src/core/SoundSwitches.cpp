/*
 * Flips a sound flag on the sound manager first, so that the calls after it act on the new state,
 * then copies that state into the game options before they are saved.
 */
#include "core/SoundSwitches.h"

#include "core/GameData.h"
#include "core/SoundManager.h"

namespace m3
{

bool SoundSwitches::EffectSoundSetting(SoundManager& sound, GameData& data, SecurityPlayerPrefs* prefs)
{
    sound.isEffect = !sound.isEffect;
    if (sound.isEffect) sound.PlayEffect("button_click"); // after the switch, or it could not be heard
    data.gameOption.Effect_Snd = sound.isEffect;
    if (prefs) (void)data.SaveData(*prefs);
    return sound.isEffect;
}

bool SoundSwitches::BGSoundSetting(SoundManager& sound, GameData& data, SecurityPlayerPrefs* prefs, float stopFade,
                                   std::string_view onTrack)
{
    sound.isBGM = !sound.isBGM;
    sound.PlayEffect("button_click");
    if (sound.isBGM)
        sound.PlayBGM(onTrack, true, true);
    else
        sound.StopBGM(stopFade > 0.0f, stopFade);
    data.gameOption.Bg_Snd = sound.isBGM;
    // The result of the save is dropped: the switch keeps its new state for this run even when
    // nothing was written.
    if (prefs) (void)data.SaveData(*prefs);
    return sound.isBGM;
}

} // namespace m3
