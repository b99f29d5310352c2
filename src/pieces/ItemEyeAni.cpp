/*
 * Makes a piece's eyes blink by showing one of two child pictures in turn. OnActivated starts
 * Blink, which waits a random time and flips the state through Show; SetColor changes both
 * pictures, draws a new state and restarts the wait.
 */
#include "pieces/ItemEyeAni.h"

#include "board/PlayContext.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SpriteRenderer.h"

namespace m3
{

namespace
{

eng::SpriteRenderer* Part(eng::Object& root, const char* name, const std::vector<std::string>& sprites)
{
    eng::Object* o = root.FindChild(name);
    eng::SpriteRenderer* r = o ? o->Get<eng::SpriteRenderer>() : nullptr;
    if (r) r->ReserveFor(sprites); // a colour change then never allocates
    return r;
}

void Pick(eng::SpriteRenderer* r, const std::vector<std::string>& sprites, int idx)
{
    if (!r || sprites.empty()) return;
    // An index outside the list falls back to the first picture: 7 with five sprites gives 0.
    const std::size_t i =
        idx >= 0 && static_cast<std::size_t>(idx) < sprites.size() ? static_cast<std::size_t>(idx) : 0;
    r->sprite = sprites[i];
}

} // namespace

void ItemEyeAni::OnCreated()
{
    m_open = Part(GetObject(), "open", m_openSprite);
    m_close = Part(GetObject(), "close", m_closeSprite);
    Show(m_isOpen); // never both pictures at once
}

void ItemEyeAni::OnActivated() { m_blink = StartRoutine(Blink()); }

void ItemEyeAni::Show(bool open)
{
    m_isOpen = open;
    if (m_open) m_open->visible = open;
    if (m_close) m_close->visible = !open;
}

void ItemEyeAni::SetColor(int idx)
{
    Pick(m_open, m_openSprite, idx);
    Pick(m_close, m_closeSprite, idx);
    // A random start state keeps neighbouring pieces from blinking in step.
    Show(PlayContext::For(GetScene()).EffectRandom().Range(0, 2) == 0);
    // A wait drawn for the look before would hold these eyes for the other look's time (closed for 3 to 5 s).
    StopRoutine(m_blink);
    m_blink = StartRoutine(Blink());
}

eng::Routine ItemEyeAni::Blink()
{
    eng::IRandom& random = PlayContext::For(GetScene()).EffectRandom();
    for (;;)
    {
        if (m_isOpen)
        {
            // The close times bound the wait before closing, that is, how long the eyes stay open;
            // the open times below work the other way round.
            co_await eng::WaitSeconds{random.Range(m_closeMinTime, m_closeMaxTime)};
            Show(false);
        }
        else
        {
            co_await eng::WaitSeconds{random.Range(m_openMinTime, m_openMaxTime)};
            Show(true);
        }
    }
}

} // namespace m3
