/*
 * Keeps an ordered table of templates by panel type and builds panels from it through the object
 * pool. AddTemplate must have added a type before CreatePanel or GetPanelInfo can find it; both
 * search from the front, so the first row of a repeated type wins.
 */
#include "obstacles/PanelManager.h"

#include "board/PlayContext.h"
#include "core/ObjectPool.h"
#include "core/Singleton.h"
#include "obstacles/Panel.h"

namespace m3
{

PanelManager* PanelManager::Instance()
{
    PlayContext* ctx = PlayContext::Current();
    return ctx ? ctx->panelManager.Get(*SceneContext::CurrentScene()) : nullptr;
}

void PanelManager::OnCreated()
{
    PlayContext& ctx = PlayContext::For(GetScene());
    // A manager already registered for the scene keeps its place; a later one does not displace
    // it.
    if (!ctx.panelManager.Get(GetScene())) ctx.panelManager.Set(this);
}

void PanelManager::AddTemplate(PanelType type, eng::Object* templ)
{
    if (!templ) return;
    List_Panel.push_back({type, templ});
    if (Panel* p = templ->Get<Panel>()) Dic_PanelInfo.emplace(type, p);
}

eng::Object* PanelManager::CreatePanel(PanelType type, eng::Object* parent)
{
    ObjectPool* pool = ObjectPool::Instance();
    if (!pool) return nullptr;
    for (const PanelObj& row : List_Panel)
        if (row.m_PanelType == type) return pool->GetObject(row.m_PanelObj, parent);
    return nullptr;
}

Panel* PanelManager::GetPanelInfo(PanelType type) const
{
    for (const PanelObj& row : List_Panel)
        if (row.m_PanelType == type) return row.m_PanelObj ? row.m_PanelObj->Get<Panel>() : nullptr;
    return nullptr;
}

} // namespace m3
