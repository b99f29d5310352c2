/*
 * Bursts like a plain piece, with a coloured effect and a sound that are switched separately.
 * Neither is needed for PlainBrust, which takes the completion in every case.
 */
#include "pieces/ChameleonItem.h"

#include "abilities/SpecialPieces.h"
#include "board/Board.h"
#include "board/MatchManager.h"
#include "board/PlayContext.h"
#include "effects/EffectManager.h"
#include "engine/particles/ParticleEmitter.h"
#include "pieces/ItemManager.h"

namespace m3
{

void ChameleonItem::OnCreated()
{
    Item::OnCreated();
    eng::Object* light = SpecialPieces::FindNamed(GetObject(), "Light");
    Light = light ? light->Get<eng::ParticleEmitter>() : nullptr;
}

void ChameleonItem::Brust(ItemCallback Complete)
{
    // The effect takes the colour value less one: a colour of value 3 is passed as 2.
    if (m_BrustEffect && m_Board)
        if (EffectManager* fx = EffectManager::Instance())
            fx->ChameleonEffect(m_Board->GetBoardPos(), static_cast<int>(m_Color) - 1);
    if (m_BrustSound)
        if (const MatchManager* mm = Ctx().Match()) mm->PlayEffectSound("combo1");
    PlainBrust(std::move(Complete));
}

void ChameleonItem::SetColor(ColorType color)
{
    Item::SetColor(color);
    // The base has already taken the colour, so a piece without a glow is still recoloured.
    if (!Light) return;
    const ItemManager* items = Ctx().Items();
    SpecialPieces::TintLight(*Light, items ? items->GetColor(color) : eng::Color{}, color, true);
}

} // namespace m3
