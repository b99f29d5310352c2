/*
 * Passes the named events of a star's clip on to the result window; with no window set, a known
 * event does nothing but still counts as handled.
 */
#include "ui/windows/ResultStarAni.h"

#include "ui/windows/GameResultWindow.h"

namespace m3
{

void ResultStarAni::NextSartAni()
{
    if (m_gameresultpop) m_gameresultpop->ResultStarNext();
}

void ResultStarAni::GoldPlusAni()
{
    if (m_gameresultpop) m_gameresultpop->RewardGoldSetting(false);
}

void ResultStarAni::starEffect()
{
    if (m_gameresultpop) m_gameresultpop->starEffect();
}

bool ResultStarAni::OnAnimationEvent(std::string_view function, std::string_view)
{
    // Names must match letter for letter, NextSartAni included.
    if (function == "NextSartAni")
        NextSartAni();
    else if (function == "GoldPlusAni")
        GoldPlusAni();
    else if (function == "starEffect")
        starEffect();
    else
        return false;
    return true;
}

} // namespace m3
