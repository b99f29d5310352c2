#pragma once
#include <functional>
#include <string>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace eng
{
class IRenderer;
class TextEngine;
} // namespace eng

namespace m3
{

// One line of text drawn in the UI space at its object's position: the plain read-out that the screens show
// until their full layouts exist. Rasterised again only when the text changes, with the text engine and renderer
// of its scene's context; without them it draws nothing.
class PlainText final : public eng::ComponentT<PlainText>
{
public:
    int sizePx = 28;
    eng::Color color{1.0f, 1.0f, 1.0f, 1.0f};
    float z = -50.0f; // UI lies in front of the board

    PlainText() = default;
    PlainText(const PlainText& o); // a copy makes its own texture
    ~PlainText() override;
    void SetText(std::string text);
    [[nodiscard]] const std::string& Text() const { return m_text; }
    void Draw(eng::DrawContext& ctx) override;

private:
    std::string m_text;
    bool m_dirty = false;
    std::uint32_t m_texture = 0;
    eng::IRenderer* m_textureOwner = nullptr; // the renderer that made m_texture, which frees it
    eng::Vec2 m_size;                         // logical pixels
    float m_scale = 1.0f;                     // output pixels per logical pixel the texture was made for
};

} // namespace m3
