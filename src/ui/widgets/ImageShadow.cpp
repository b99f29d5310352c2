/*
 * Keeps a sibling shadow glued to its object and makes it drop and return whenever the object is
 * shown. OnActivated finds the shadow and starts Hop, whose tween changes only m_moveHeight;
 * LateUpdate turns that number into a position, so both paths meet in this one field.
 * OnDeactivated ends the tween and hides the shadow.
 */
#include "ui/widgets/ImageShadow.h"

#include "engine/scene/Scene.h"

namespace m3
{

ImageShadow::ImageShadow(const ImageShadow& other)
    : eng::ComponentT<ImageShadow>(other), m_shadowName(other.m_shadowName), m_height(other.m_height),
      m_size(other.m_size), m_fadeIn(other.m_fadeIn), m_fadeOut(other.m_fadeOut)
{
}

void ImageShadow::OnActivated()
{
    if (!GetScene().Get(m_shadow) && !m_shadowName.empty())
        if (eng::Object* parent = GetObject().Parent())
            if (eng::Object* shadow = parent->FindChild(m_shadowName)) m_shadow = shadow->GetHandle();
    if (eng::Object* shadow = GetScene().Get(m_shadow)) shadow->SetActive(true);
    // No leftover drop from a hop cut short shows before the new one starts.
    m_moveHeight = 0.0f;
    StartRoutine(Hop());
}

void ImageShadow::OnDeactivated()
{
    GetScene().Tweens().Kill(m_tween);
    if (eng::Object* shadow = GetScene().Get(m_shadow)) shadow->SetActive(false);
}

eng::Routine ImageShadow::Hop()
{
    co_await eng::NextFrame{}; // the object is placed by then
    eng::TweenRunner& tweens = GetScene().Tweens();
    tweens.Kill(m_tween);
    const auto get = [this] { return m_moveHeight; };
    const auto set = [this](float v) { m_moveHeight = v; };
    m_tween = tweens.Play(eng::Sequence()
                              .Append(eng::FloatTo(get, set, m_height, m_fadeIn))
                              .Append(eng::FloatTo(get, set, 0.0f, m_fadeOut)));
}

void ImageShadow::LateUpdate(const eng::FrameTime&)
{
    eng::Object* shadow = GetScene().Get(m_shadow);
    if (!shadow || !shadow->ActiveInHierarchy()) return;
    eng::Object& o = GetObject();
    const eng::Vec3 p = o.WorldPosition();
    shadow->SetWorldPosition({p.x, p.y - m_moveHeight, p.z});
    // These are local values, right for a shadow under the same parent; a scale of 2 gives 1.8 by
    // default.
    const eng::Vec3 s = o.LocalScale();
    shadow->SetLocalScale({s.x * m_size, s.y * m_size, s.z * m_size});
    shadow->SetLocalEuler(o.LocalEuler());
}

} // namespace m3
