#pragma once
#include <cstdint>

#include "engine/scene/Component.h"

namespace m3
{

// Bends a label's characters along an arc (the combo praise). The label must draw its glyph quads. Text with
// zero-width bounds stays flat.
class ArchedText final : public eng::ComponentT<ArchedText>
{
public:
    float bendUnits = 22.0f; // how far the middle rises above the ends

    void UpdateCurveMesh(); // bends now when the label was laid out again
    void LateUpdate(const eng::FrameTime&) override { UpdateCurveMesh(); }

private:
    std::uint32_t m_bentVersion = 0;
};

} // namespace m3
