#include "engine/scene/SpriteRenderer.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/render/DrawList.h"
#include "engine/scene/Scene.h"

namespace
{

struct Asked
{
    std::string name;
    int w;
    int h;
};

// 100 sprites drawn frame after frame, with a resolver that records what it was asked.
class SpriteRendererTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (int i = 0; i < 100; ++i)
        {
            auto& s = scene.Create("piece").Add<eng::SpriteRenderer>();
            s.sprite = "pieces/" + std::to_string(i % 6);
            s.size = {0.5f, 0.5f};
            sprites.push_back(&s);
        }
    }
    void Draw(float pixelScale = 1.0f)
    {
        list.Clear();
        eng::DrawContext ctx{list,
                             [this](std::string_view name, int w, int h)
                             {
                                 asked.push_back({std::string(name), w, h});
                                 return static_cast<std::uint32_t>(asked.size());
                             },
                             100.0f, pixelScale};
        scene.Draw(ctx);
    }

    eng::Scene scene;
    eng::DrawList list;
    std::vector<eng::SpriteRenderer*> sprites;
    std::vector<Asked> asked;
};

TEST_F(SpriteRendererTest, ResolvesItsTextureOnceNotOnEveryDraw)
{
    Draw();
    Draw();
    Draw();
    EXPECT_EQ(asked.size(), 100u);
    ASSERT_EQ(list.Commands().size(), 100u);
    EXPECT_EQ(list.Commands()[7].texture, 8u); // the id of the first answer, kept

    sprites[3]->sprite = "pieces/bomb"; // a new name is asked for once
    Draw();
    Draw();
    ASSERT_EQ(asked.size(), 101u);
    EXPECT_EQ(asked.back().name, "pieces/bomb");
    EXPECT_EQ(list.Commands()[3].texture, 101u);
}

TEST_F(SpriteRendererTest, RastersForTheOutputsPixels)
{
    Draw(1.0f);
    ASSERT_FALSE(asked.empty());
    EXPECT_EQ(asked.back().w, 56); // 0.5 units at 100 px per unit, in steps of 8 px
    asked.clear();
    Draw(2.0f); // a window twice the logical size: every sprite again, at twice the pixels
    ASSERT_EQ(asked.size(), 100u);
    EXPECT_EQ(asked.back().w, 104);
    EXPECT_EQ(asked.back().h, 104);
    Draw(2.0f);
    EXPECT_EQ(asked.size(), 100u);
}

TEST_F(SpriteRendererTest, APrefetchAsksForWhatTheDrawWillAskFor)
{
    eng::DrawContext ctx{list,
                         [this](std::string_view name, int w, int h)
                         {
                             asked.push_back({std::string(name), w, h});
                             return static_cast<std::uint32_t>(asked.size());
                         },
                         100.0f, 2.0f};
    sprites[0]->size = {0.64f, 1.3f};
    EXPECT_EQ(sprites[0]->Prefetch(ctx, "pieces/line_x_yellow"), 1u);
    EXPECT_EQ(sprites[0]->Prefetch(ctx, ""), 0u); // nothing asked for no name
    sprites[0]->sprite = "pieces/line_x_yellow";
    Draw(2.0f);
    ASSERT_GT(asked.size(), 1u);
    EXPECT_EQ(asked[1].name, "pieces/line_x_yellow"); // the first draw's first sprite
    EXPECT_EQ(asked[1].w, asked[0].w);
    EXPECT_EQ(asked[1].h, asked[0].h);
    EXPECT_EQ(asked[0].w, 128);
    EXPECT_EQ(asked[0].h, 264);
}

} // namespace
