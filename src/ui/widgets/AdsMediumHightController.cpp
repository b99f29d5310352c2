/*
 * Polls the banner height each update and places the object by it only when the height changes, so
 * ad-free status is reread at activation and at those changes.
 */
#include "ui/widgets/AdsMediumHightController.h"

#include "core/GameManager.h"
#include "engine/scene/Object.h"

namespace m3
{

bool AdsMediumHightController::AdFree() const
{
    if (isAdFree) return isAdFree();
    const GameManager* game = GameManager::Instance();
    return game && game->m_GameData.IsAdFree();
}

void AdsMediumHightController::OnActivated()
{
    if (AdFree()) GetObject().SetLocalPosition({});
}

void AdsMediumHightController::Update(const eng::FrameTime&)
{
    const float height = bannerMediumHeight ? bannerMediumHeight() : 0.0f;
    if (height == defult) return;
    defult = height;
    eng::Object& o = GetObject();
    if (height <= 0.0f)
    {
        o.SetLocalPosition({});
        return;
    }
    // With height 500, heightHalf 200 and offset 20, y is 500 - 568 + 200 + 20 = 152.
    const float y = height - kHalfScreen + heightHalf + offset;
    if (y < -kHalfScreen || AdFree())
        o.SetLocalPosition({});
    else
        o.SetLocalPosition({0.0f, y, 0.0f});
}

} // namespace m3
