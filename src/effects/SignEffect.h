#pragma once
#include <string>

#include "board/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/tween/Tween.h"

namespace eng
{
class ISkeletonSource;
class SpriteRenderer;
} // namespace eng

namespace m3
{

class Item;

class SkeletonClone;

// The black-and-white warning blink put over a piece, a panel or a skeleton-animated piece before it fires: a
// dark copy of the sprite (or a flat copy of the skeleton) flashing to white every 0.1 s. Pooled; returns after
// the caller's time.
class SignEffect final : public eng::ComponentT<SignEffect>
{
public:
    static constexpr float kCell = 0.72f;     // the blink covers one cell
    static constexpr float kBlinkHalf = 0.1f; // seconds from dark to light

    eng::SpriteRenderer* m_Sr = nullptr; // its own sprite
    Ref<Item> m_Item;                    // the piece it follows, if any
    eng::ISkeletonSource* skeletonAnimation = nullptr;
    SkeletonClone* skeletonClone = nullptr; // added on first need and kept for later plays
    eng::TweenId tweener;                   // the skeleton tint's colour tween

    void OnCreated() override;
    void Play(eng::SpriteRenderer& sprite, float time, float size);
    void Play(Item& item, float time, float size);
    void Update(const eng::FrameTime& time) override;
    void ReStore();

private:
    void ShowSprite(const eng::SpriteRenderer& source);
    void ReturnLater(float time);
    std::string m_lastSprite;
};

} // namespace m3
