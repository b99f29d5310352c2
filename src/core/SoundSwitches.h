#pragma once
#include <string_view>

namespace m3
{

class SecurityPlayerPrefs;
class SoundManager;
struct GameData;

// The two sound switches as the menu and the pause window flip them: the switch changes, the click confirms it
// (where effects can be heard), the music follows and the new value is stored in the options and saved.
class SoundSwitches
{
public:
    // Effects on -> off (silently); off -> on, then "button_click". Returns the new state. prefs may be null
    // (nothing is saved then).
    static bool EffectSoundSetting(SoundManager& sound, GameData& data, SecurityPlayerPrefs* prefs);
    // Music on -> off: "button_click", then the music stops, at once when stopFade is 0, else fading over
    // stopFade seconds. Off -> on: "button_click", then onTrack starts looping with its fade. Returns the new
    // state; prefs may be null.
    static bool BGSoundSetting(SoundManager& sound, GameData& data, SecurityPlayerPrefs* prefs, float stopFade,
                               std::string_view onTrack);

    static constexpr float kPauseStopFade = 0.5f; // the pause window fades the music out; the menu stops it at once
};

} // namespace m3
