/*
 * Spins a handle each time AddAction is called and answers hits with false. OnCreated finds the
 * handle and mask; Init then places the mask.
 */
#include "obstacles/CreatorPanel.h"

#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Tweens.h"

namespace m3
{

void CreatorPanel::OnCreated()
{
    Panel::OnCreated();
    m_handle = GetObject().FindChild("sr_handle");
    ui_mask = FindMask();
}

void CreatorPanel::Init(Board* board, PanelType type, int def, int val, const std::string& addInfo)
{
    Panel::Init(board, type, def, val, addInfo);
    PlaceCornerMask(ui_mask);
}

void CreatorPanel::Brust(Board* arroundRoot, PanelBrustCallback Complete)
{
    (void)arroundRoot;
    if (Complete) Complete(false, this);
}

void CreatorPanel::AddAction()
{
    if (!m_handle) return;
    // A turn still running is dropped and the angle reset, so quick spawns each start from zero.
    GetScene().Tweens().KillTarget(m_handle->Key(), eng::Complete::No);
    m_handle->SetLocalEuler({});
    GetScene().Tweens().Play(eng::LocalRotateTo(*m_handle, rotation, 0.5f).SetEase(eng::Ease::OutQuart));
}

} // namespace m3
