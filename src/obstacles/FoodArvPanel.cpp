#include "obstacles/FoodArvPanel.h"

#include "board/Board.h"
#include "pieces/Item.h"

namespace m3
{

void FoodArvPanel::Init(Board* board, PanelType type, int def, int val, const std::string& addInfo)
{
    Panel::Init(board, type, def, val, addInfo);
    SetSprite(def);
}

void FoodArvPanel::Brust(Board* arroundRoot, PanelBrustCallback Complete)
{
    (void)arroundRoot;
    if (Complete) Complete(false, this);
}

void FoodArvPanel::PlaySpriteAni(float interval)
{
    (void)interval; // without a frame animation the exit pops with no pause
    Panel::PlaySpriteAni(0.0f);
    if (m_Board)
        if (Item* item = m_Board->GetItem())
        {
            eng::Object& o = item->GetObject();
            o.SetLocalPosition(o.LocalPosition() - eng::Vec3{0.0f, 0.0f, 0.2f});
        }
}

} // namespace m3
