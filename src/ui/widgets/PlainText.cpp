/*
 * Draws a line of text from a cached texture centred on the object's world position. SetText marks
 * the cache stale; Draw renders again when that mark is set or the renderer or pixel scale has
 * changed, and otherwise reuses the texture. The texture belongs to the renderer stored beside it,
 * and goes back to that one before a replacement is made and on destruction.
 */
#include "ui/widgets/PlainText.h"

#include <algorithm>
#include <cmath>

#include "core/SceneContext.h"
#include "engine/render/IRenderer.h"
#include "engine/render/Image.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "engine/text/TextEngine.h"

namespace m3
{

PlainText::PlainText(const PlainText& o)
    : eng::ComponentT<PlainText>(o), sizePx(o.sizePx), color(o.color), z(o.z), m_text(o.m_text), m_dirty(true)
{
}

PlainText::~PlainText()
{
    // The renderer is only borrowed, so it has to outlive this component's texture.
    if (m_texture && m_textureOwner) m_textureOwner->ReleaseTexture(m_texture);
}

void PlainText::SetText(std::string text)
{
    if (text == m_text) return;
    m_text = std::move(text);
    m_dirty = true;
}

void PlainText::Draw(eng::DrawContext& ctx)
{
    const SceneContext* context = SceneContext::Current();
    if (!context || context->scene != &GetScene()) return;
    eng::TextEngine* textEngine = context->text;
    eng::IRenderer* renderer = context->renderer;
    if (!textEngine || !renderer) return;
    // Rasterised for the output's pixels and drawn back at the logical size, so it stays sharp in a large window.
    const float scale = ctx.pixelScale > 0.0f ? ctx.pixelScale : 1.0f;
    // sizePx and color are baked into the texture, so a change to them alone shows only after the
    // next rasterising.
    if (m_dirty || renderer != m_textureOwner || scale != m_scale)
    {
        m_dirty = false;
        m_scale = scale;
        if (m_texture && m_textureOwner) m_textureOwner->ReleaseTexture(m_texture);
        m_texture = 0;
        m_textureOwner = renderer;
        if (!m_text.empty())
        {
            eng::TextStyle style;
            style.sizePx = std::max(1, static_cast<int>(std::lround(static_cast<float>(sizePx) * scale)));
            style.color = color;
            style.outlinePx = std::max(1, static_cast<int>(std::lround(2.0f * scale)));
            eng::RenderedText r = textEngine->Render(m_text, style);
            eng::Image image{r.image.width, r.image.height, std::move(r.image.rgba)};
            if (image.IsValid())
            {
                m_texture = renderer->TextureFromImage(image);
                // At scale 2 a size of 28 is rendered at 56, and an image 200 wide is drawn 100
                // wide.
                m_size = {static_cast<float>(image.width) / scale, static_cast<float>(image.height) / scale};
            }
        }
    }
    // Empty text or a failed render ends here.
    if (!m_texture) return;
    const eng::Vec3 c = GetObject().WorldPosition();
    const eng::Vec2 corners[4] = {{c.x - m_size.x / 2, c.y - m_size.y / 2},
                                  {c.x + m_size.x / 2, c.y - m_size.y / 2},
                                  {c.x + m_size.x / 2, c.y + m_size.y / 2},
                                  {c.x - m_size.x / 2, c.y + m_size.y / 2}};
    ctx.list.AddQuad(m_texture, eng::DrawSpace::Ui, z, corners, {1, 1, 1, 1});
}

} // namespace m3
