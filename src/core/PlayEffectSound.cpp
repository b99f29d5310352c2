/*
 * Asks the sound manager, when one exists, for one clip per activation.
 */
#include "core/PlayEffectSound.h"

#include "core/SoundManager.h"

namespace m3
{

void PlayEffectSound::OnActivated()
{
    if (SoundManager* sound = SoundManager::Instance()) sound->PlayEffect(m_Clip, false, 0.0f, 0.0f, 1.0f);
}

} // namespace m3
