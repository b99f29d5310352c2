#pragma once
#include <string>
#include <string_view>

#include "engine/scene/Component.h"

namespace eng
{
class UiImage;
}

namespace m3
{

// A flying goal icon with an optional drop shadow that follows it a little below, smaller and dark.
class MissionItem final : public eng::ComponentT<MissionItem>
{
public:
    eng::UiImage* m_image = nullptr;
    eng::UiImage* m_shadow = nullptr;
    float m_height = 12.0f; // canvas units below the icon
    float m_size = 0.9f;
    float m_alpha = 0.5f;

    void Bind(); // Icon and Shadow below the object
    eng::UiImage* SetSprite(std::string_view spriteName);
    void LateUpdate(const eng::FrameTime&) override;

private:
    std::string m_spriteName; // the goal sprite shown now
};

} // namespace m3
