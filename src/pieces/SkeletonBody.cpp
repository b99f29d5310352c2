/*
 * Gives the skeletal creatures their common body handling without keeping any state. SetSkin
 * builds on ColourSkin, and the calls that take a body do nothing when it is null, so callers can
 * pass on a failed Find result unchecked.
 */
#include "pieces/SkeletonBody.h"

#include <array>

#include "abilities/SpecialPieces.h"
#include "engine/scene/Object.h"
#include "engine/skeleton/SkeletonRenderer.h"

namespace m3
{

eng::SkeletonRenderer* SkeletonBody::Find(const eng::Object& root, std::string_view part)
{
    eng::Object* o = SpecialPieces::FindNamed(root, part);
    return o ? o->Get<eng::SkeletonRenderer>() : nullptr;
}

std::string_view SkeletonBody::ColourSkin(ColorType color)
{
    static constexpr std::array<std::string_view, 6> kSkins = {"red", "yellow", "green", "blue", "purple", "orange"};
    // Colour values count from 1 while the array counts from 0: 1 gives "red" and 6 gives
    // "orange", whereas 0 turns into -1 and 7 into 6, both out of range and so an empty name.
    const int i = static_cast<int>(color) - 1;
    return i >= 0 && i < static_cast<int>(kSkins.size()) ? kSkins[static_cast<std::size_t>(i)] : std::string_view{};
}

void SkeletonBody::SetSkin(eng::SkeletonRenderer* body, std::string_view base, ColorType color)
{
    if (!body) return;
    const std::string_view colour = ColourSkin(color);
    eng::Skeleton& skeleton = body->GetSkeleton();
    // A skeleton that lacks the colour's skin is treated like no colour and wears the base alone.
    if (!colour.empty() && skeleton.HasSkin(colour))
    {
        const std::array<std::string_view, 2> names = {base, colour};
        skeleton.SetCombinedSkin(names);
    }
    else
    {
        skeleton.SetSkin(base);
    }
    skeleton.SetToSetupPose();
    skeleton.UpdateWorldTransform();
}

void SkeletonBody::Rest(eng::SkeletonRenderer* body)
{
    if (!body) return;
    body->SetColor({1.0f, 1.0f, 1.0f, 1.0f});
    body->ClearToSetupPose();
}

void SkeletonBody::Show(eng::SkeletonRenderer* body, bool on)
{
    if (body) body->GetObject().SetActive(on);
}

} // namespace m3
