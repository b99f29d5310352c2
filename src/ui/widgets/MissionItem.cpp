/*
 * Dresses a reusable flying icon and its shadow with a goal sprite, then lets the shadow copy the
 * icon's movement each frame. Bind must come before SetSprite, since the name is remembered even
 * with no image bound and the same name is not looked up twice in a row. SetSprite returns the
 * icon image, null if there is none.
 */
#include "ui/widgets/MissionItem.h"

#include <string>

#include "engine/scene/Object.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "ui/widgets/AtlasManager.h"

namespace m3
{

void MissionItem::Bind()
{
    if (eng::Object* o = GetObject().FindChild("Icon")) m_image = o->Get<eng::UiImage>();
    if (eng::Object* o = GetObject().FindChild("Shadow")) m_shadow = o->Get<eng::UiImage>();
}

eng::UiImage* MissionItem::SetSprite(std::string_view spriteName)
{
    // A pooled icon mostly flies the same goal again: the look-up (and its text) is only made for a new one.
    if (spriteName != m_spriteName)
    {
        m_spriteName = spriteName;
        const std::string sprite = AtlasManager::GetSprite(spriteName);
        for (eng::UiImage* img : {m_image, m_shadow})
            if (img) img->sprite = sprite;
    }
    for (eng::UiImage* img : {m_image, m_shadow})
    {
        if (!img) continue;
        // Also reset for an unchanged sprite: the last flight may have left a scale or turn.
        img->GetObject().SetLocalScale({1.0f, 1.0f, 1.0f});
        img->GetObject().SetLocalEuler({0.0f, 0.0f, 0.0f});
    }
    if (m_shadow) m_shadow->color = {0.0f, 0.0f, 0.0f, m_alpha};
    return m_image;
}

void MissionItem::LateUpdate(const eng::FrameTime&)
{
    if (!m_image || !m_shadow) return;
    eng::Object& icon = m_image->GetObject();
    eng::Object& shadow = m_shadow->GetObject();
    const eng::Vec3 p = icon.LocalPosition();
    // By default an icon at y 100 has its shadow at 88; the small z step keeps them at different
    // depths.
    shadow.SetLocalPosition({p.x, p.y - m_height, p.z + 0.001f});
    const eng::Vec3 s = icon.LocalScale();
    shadow.SetLocalScale({s.x * m_size, s.y * m_size, 1.0f});
    shadow.SetLocalEuler(icon.LocalEuler());
}

} // namespace m3
