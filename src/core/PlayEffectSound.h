#pragma once
#include <string>

#include "engine/scene/Component.h"

namespace m3
{

// On a pooled template: each time its object is enabled, plays the effect clip m_Clip once.
class PlayEffectSound final : public eng::ComponentT<PlayEffectSound>
{
public:
    std::string m_Clip; // an effect clip name, set on the template

    void OnActivated() override;
};

} // namespace m3
