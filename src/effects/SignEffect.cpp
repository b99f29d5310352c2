/*
 * Lays a flashing copy over a target, as a sprite or, when the target has a skeleton, through a
 * SkeletonClone. Play attaches the object to its target, starts an endless colour tween and sets a
 * scene timer; Update keeps the sprite matched to a piece; ReStore ends the tweens and gives the
 * object back. skeletonAnimation, set anew at each sprite play, tells which of the two forms is in
 * use.
 */
#include "effects/SignEffect.h"

#include "core/ObjectPool.h"
#include "effects/SkeletonClone.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SpriteRenderer.h"
#include "engine/scene/Tweens.h"
#include "engine/skeleton/ISkeletonSource.h"
#include "pieces/Item.h"

namespace m3
{

namespace
{

// The animated skeleton on the object or below it; null when there is none.
eng::ISkeletonSource* FindSkeleton(eng::Object& target)
{
    eng::ISkeletonSource* found = nullptr;
    target.ForEachInChildren<eng::Component>(
        [&found](eng::Component& c)
        {
            // The first match is kept; later ones in the visit are ignored.
            if (!found) found = dynamic_cast<eng::ISkeletonSource*>(&c);
        });
    return found;
}

} // namespace

void SignEffect::OnCreated() { m_Sr = GetObject().Get<eng::SpriteRenderer>(); }

void SignEffect::Play(eng::SpriteRenderer& sprite, float time, float size)
{
    eng::Object& self = GetObject();
    eng::Object& target = sprite.GetObject();
    eng::TweenRunner& tweens = GetScene().Tweens();
    self.SetParent(&target, false);
    const eng::Vec3 at = target.WorldPosition();
    // The slightly smaller z puts the blink in front of its target.
    self.SetWorldPosition({at.x, at.y, at.z - 0.01f});
    self.SetLocalScale({size, size, size});
    self.SetLocalEuler({});

    skeletonAnimation = FindSkeleton(target);
    if (skeletonAnimation)
    {
        // The skeleton copy does the blinking here, so the sprite, which an earlier play may have
        // left set, is emptied and hidden.
        if (m_Sr)
        {
            m_Sr->sprite.clear();
            m_Sr->visible = false;
        }
        if (!skeletonClone) skeletonClone = self.Get<SkeletonClone>();
        if (!skeletonClone) skeletonClone = &self.Add<SkeletonClone>();
        // Must come before the colour is set: it creates the renderer that SetMatColor writes to,
        // and without one that call does nothing.
        skeletonClone->Initialize(skeletonAnimation, &target, true);
        skeletonClone->SetMatColor({0.0f, 0.0f, 0.0f, 1.0f});
        tweens.Kill(tweener);
        SkeletonClone* clone = skeletonClone;
        // Runs from black to white in 0.1 seconds and back in the next 0.1, without end; ReStore
        // is what stops it. Setting this object's key as the target lets KillTarget find it.
        tweener = tweens.Play(eng::FloatTo([] { return 0.0f; },
                                           [clone](float v) {
                                               clone->SetMatColor({v, v, v, 1.0f});
                                           },
                                           1.0f, kBlinkHalf)
                                  .SetLoops(-1, eng::LoopType::Yoyo)
                                  .SetTarget(self.Key()));
    }
    else if (m_Sr)
    {
        ShowSprite(sprite);
        m_Sr->color = {0.0f, 0.0f, 0.0f, 1.0f};
        tweens.Play(eng::ColorTo(self, {1.0f, 1.0f, 1.0f, 1.0f}, kBlinkHalf).SetLoops(-1, eng::LoopType::Yoyo));
    }
    ReturnLater(time);
}

void SignEffect::ReturnLater(float time)
{
    // Not a delayed call of this component: the blink sits under its target, whose return to the pool would
    // cancel it. The timer is the scene's and checks that the blink was not reused meanwhile.
    eng::Scene* scene = &GetScene();
    // The timer captures a handle and the scene, not this component, because the blink may be gone
    // by the time it fires.
    const eng::ObjectHandle handle = GetObject().GetHandle();
    const std::uint32_t use = GetObject().Use();
    scene->Tweens().Play(eng::Delay(time).OnComplete(
        [scene, handle, use]
        {
            eng::Object* o = scene->Get(handle);
            if (!o || o->Use() != use) return;
            if (auto* sign = o->Get<SignEffect>()) sign->ReStore();
        }));
}

void SignEffect::Play(Item& item, float time, float size)
{
    // Set before the sprite overload runs, which leaves it alone, so Update can follow the piece.
    // A piece without a sprite shows no blink, but the object is still returned after the time.
    m_Item = &item;
    if (item.m_SpriteRender)
        Play(*item.m_SpriteRender, time, size);
    else
        ReturnLater(time);
}

void SignEffect::ShowSprite(const eng::SpriteRenderer& source)
{
    m_Sr->sprite = source.sprite;
    m_Sr->uv = source.uv;
    // The size is one cell whatever the source measures; the scale set in Play adjusts it.
    m_Sr->size = {kCell, kCell};
    m_Sr->visible = true;
    // Remembered so that Update copies the picture again only when the piece's sprite differs from
    // it.
    m_lastSprite = source.sprite;
}

void SignEffect::Update(const eng::FrameTime& time)
{
    (void)time;
    // A piece that changes its picture during the blink shows the new one from the next frame.
    if (skeletonAnimation || !m_Sr) return;
    if (Item* item = m_Item.Get(); item && item->m_SpriteRender && item->m_SpriteRender->sprite != m_lastSprite)
        ShowSprite(*item->m_SpriteRender);
}

void SignEffect::ReStore()
{
    eng::TweenRunner& tweens = GetScene().Tweens();
    // The colour loops have no end of their own, so they are killed before the object goes back;
    // otherwise they would go on tinting it in the pool.
    tweens.KillTarget(GetObject().Key());
    m_Item.Reset();
    tweens.Kill(tweener);
    tweener = {};
    // Removes the copied skeleton but keeps the component for the next play.
    if (skeletonClone) skeletonClone->Cleanup();
    skeletonAnimation = nullptr;
    if (m_Sr) m_Sr->visible = false;
    if (ObjectPool* pool = ObjectPool::Instance())
        pool->Restore(&GetObject());
    else
        GetObject().SetActive(false);
}

} // namespace m3
