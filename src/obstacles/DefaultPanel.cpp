/*
 * Picks the tile picture from the stage's defence and answers hits with false. Init calls
 * SetSprite after Panel::Init.
 */
#include "obstacles/DefaultPanel.h"

#include "board/Board.h"
#include "engine/scene/SpriteRenderer.h"

namespace m3
{

void DefaultPanel::Init(Board* board, PanelType type, int def, int val, const std::string& addInfo)
{
    Panel::Init(board, type, def, val, addInfo);
    SetSprite(def);
}

void DefaultPanel::Brust(Board* arroundRoot, PanelBrustCallback Complete)
{
    (void)arroundRoot;
    if (Complete) Complete(false, this);
}

void DefaultPanel::SetSprite(int def)
{
    if (!m_SpriteRender || List_Sprite.empty()) return;
    if (def < 0)
    {
        // The remainder keeps its sign in C++, so 2 is added: X 0, Y 3 gives -1, then 1.
        const int parity = m_Board ? ((m_Board->X - m_Board->Y) % 2 + 2) % 2 : 0;
        if (parity < static_cast<int>(List_Sprite.size())) m_SpriteRender->sprite = List_Sprite[parity];
        return;
    }
    if (def < static_cast<int>(List_Sprite.size())) m_SpriteRender->sprite = List_Sprite[def];
}

} // namespace m3
