#include "obstacles/FoodArvPanel.h"

#include "board/Board.h"
#include "engine/scene/Object.h"
#include "engine/ui/FrameAnimator.h"
#include "pieces/Item.h"

namespace m3
{

void FoodArvPanel::OnCreated()
{
    Panel::OnCreated();
    eng::Object* anim = GetObject().FindChild("anim");
    m_SpriteAnim = anim ? anim->Get<eng::FrameAnimator>() : nullptr;
}

void FoodArvPanel::Init(Board* board, PanelType type, int def, int val, const std::string& addInfo)
{
    Panel::Init(board, type, def, val, addInfo);
    SetSprite(def);
    if (m_SpriteAnim) m_SpriteAnim->Stop();
}

void FoodArvPanel::Brust(Board* arroundRoot, PanelBrustCallback Complete)
{
    (void)arroundRoot;
    if (Complete) Complete(false, this);
}

void FoodArvPanel::PlaySpriteAni(float interval)
{
    (void)interval; // the exit's own animation sets its pace
    if (m_SpriteAnim)
    {
        eng::FrameAnimator* anim = m_SpriteAnim;
        anim->ResetToBeginning();
        anim->Play([anim] { anim->Stop(); }); // once, gone at its end
        return;
    }
    // Without a frame animation the exit pops with no pause.
    Panel::PlaySpriteAni(0.0f);
    if (m_Board)
        if (Item* item = m_Board->GetItem())
        {
            eng::Object& o = item->GetObject();
            o.SetLocalPosition(o.LocalPosition() - eng::Vec3{0.0f, 0.0f, 0.2f});
        }
}

} // namespace m3
