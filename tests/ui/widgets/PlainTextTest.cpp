#include "ui/widgets/PlainText.h"

#include <gtest/gtest.h>

#include "core/SceneContext.h"
#include "engine/render/DrawList.h"
#include "engine/render/null/NullRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/text/TextEngine.h"

namespace
{

int Quads(eng::Scene& scene)
{
    eng::DrawList list;
    eng::DrawContext ctx{list, {}, 100.0f};
    scene.Draw(ctx);
    return static_cast<int>(list.Commands().size());
}

// A text draws with the text engine and renderer of its own scene's context: never with another scene's, and
// its texture goes back to the renderer that made it.
TEST(PlainText, DrawsWithItsScenesContextAndFreesThroughTheRendererThatMadeIt)
{
    eng::TextEngine text;
    ASSERT_TRUE(text.IsReady());
    eng::NullRenderer first;
    eng::NullRenderer second;
    eng::Scene scene;
    m3::SceneContext context{scene};
    {
        m3::PlainText& label = scene.Create("label").Add<m3::PlainText>();
        label.SetText("m3");
        m3::SceneContext::Bind bound{context};
        EXPECT_EQ(Quads(scene), 0); // a context without a text engine draws nothing
        context.text = &text;
        context.renderer = &first;
        EXPECT_EQ(Quads(scene), 1);
        EXPECT_EQ(first.LiveTextureCount(), 1);

        // Another scene's context is bound: this scene's text does not draw with its services.
        eng::Scene other;
        m3::SceneContext otherContext{other};
        otherContext.text = &text;
        otherContext.renderer = &second;
        {
            m3::SceneContext::Bind inner{otherContext};
            EXPECT_EQ(Quads(scene), 0);
        }
        EXPECT_EQ(second.LiveTextureCount(), 0);

        // The scene's renderer is replaced: the text is made again there and the old texture is given back.
        context.renderer = &second;
        EXPECT_EQ(Quads(scene), 1);
        EXPECT_EQ(first.LiveTextureCount(), 0);
        EXPECT_EQ(second.LiveTextureCount(), 1);
    }
    scene.Destroy(*scene.Objects().front());
    scene.CommitPending();
    EXPECT_EQ(second.LiveTextureCount(), 0);
}

} // namespace
