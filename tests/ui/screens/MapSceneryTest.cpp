#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "engine/scene/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollGrid.h"
#include "engine/ui/UiImage.h"
#include "ui/screens/MapPath.h"
#include "ui/screens/MapRoad.h"
#include "ui/screens/MapScenery.h"

namespace m3
{
namespace
{

constexpr float kPitch = 150.0f;

// Every stage's scenery stands clear of the road (and so of the buttons and their stars), inside the map and
// out of the sea, and every region grows some.
TEST(MapPath, SceneryStaysClearOfTheRoadOverEveryStage)
{
    std::set<std::string> seenPerRegion[6];
    for (int stage = 1; stage <= 300; ++stage)
    {
        std::array<MapPath::Placed, 3> placed{};
        const int n = MapPath::SceneryFor(stage, kPitch, placed);
        ASSERT_LE(n, 3);
        const MapRegion& region = MapPath::RegionOf(stage);
        const float side = MapPath::kHalfWidth - (region.sea ? MapPath::kSeaWidth : 0.0f);
        for (int i = 0; i < n; ++i)
        {
            const MapPath::Placed& p = placed[static_cast<std::size_t>(i)];
            SCOPED_TRACE("stage " + std::to_string(stage) + " " + std::string(p.decor.sprite));
            seenPerRegion[MapPath::RegionIndexOf(stage)].insert(std::string(p.decor.sprite));
            EXPECT_LE(std::fabs(p.x) + p.decor.size.x * 0.5f, side);
            const float half = p.decor.size.y * 0.5f / kPitch;
            for (float u = stage + p.du - half; u <= stage + p.du + half; u += 0.02f)
                EXPECT_GE(std::fabs(p.x - MapPath::RoadX(u)), MapPath::kClearance + p.decor.size.x * 0.5f - 0.01f)
                    << "at u " << u;
            for (int j = 0; j < i; ++j)
            {
                const MapPath::Placed& o = placed[static_cast<std::size_t>(j)];
                const bool apart = std::fabs(o.x - p.x) * 2.0f >= o.decor.size.x + p.decor.size.x ||
                                   std::fabs(o.du - p.du) * kPitch * 2.0f >= o.decor.size.y + p.decor.size.y;
                EXPECT_TRUE(apart) << "overlaps " << o.decor.sprite;
            }
        }
        // The same stage always looks the same.
        std::array<MapPath::Placed, 3> again{};
        ASSERT_EQ(MapPath::SceneryFor(stage, kPitch, again), n);
        for (int i = 0; i < n; ++i)
            EXPECT_EQ(again[static_cast<std::size_t>(i)].x, placed[static_cast<std::size_t>(i)].x);
        // The road runs through the button.
        EXPECT_NEAR(MapPath::RoadX(static_cast<float>(stage)), MapPath::NodeX(stage), 0.01f);
    }
    for (const auto& seen : seenPerRegion)
        EXPECT_GE(seen.size(), 2u);
}

// A list of 300 stages over the scenery, as the world map has them.
class SceneryFixture : public ::testing::Test
{
protected:
    SceneryFixture()
    {
        eng::Object& view = scene.Create("List", &canvas.GetObject());
        view.Add<eng::RectTransform>(eng::RectLayout{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {540, 800}});
        view.Add<eng::UiImage>();
        grid = &view.Add<eng::ScrollGrid>();
        grid->itemSize = {540, kPitch};
        grid->paddingTop = 40;
        eng::Object& templ = scene.Create("Item");
        templ.Add<eng::UiImage>();
        grid->AddTemplate(templ);
        eng::Object& holder = scene.Create("Scenery", &view);
        holder.SetSiblingIndex(0);
        scenery = &holder.Add<MapScenery>();
        scenery->grid = grid;
        grid->Init(300, [](eng::ScrollGrid& g, int, int, int) { return g.NewItem(); });
        engine.Step();
    }
    float ItemWorldY(int stage) const { return grid->GetShownItem(stage - 1)->WorldPosition().y; }
    // A scenery piece's top and bottom in content units (down from the list's top).
    static std::pair<float, float> ContentSpan(const eng::Object& o)
    {
        const auto* rt = o.Get<eng::RectTransform>();
        return {-rt->AnchoredPosition().y, -rt->AnchoredPosition().y + rt->SizeDelta().y};
    }

    eng::Engine engine;
    eng::Scene& scene = engine.GetScene();
    eng::Canvas& canvas = scene.Create("Canvas").Add<eng::Canvas>();
    eng::ScrollGrid* grid = nullptr;
    MapScenery* scenery = nullptr;
};

TEST_F(SceneryFixture, SceneryMovesWithTheButtonsAndOnlyTheStretchInViewIsMade)
{
    ASSERT_FALSE(scenery->ShownDecor().empty());
    const eng::Object* tree = scenery->ShownDecor().front();
    const float treeY = tree->WorldPosition().y, itemY = ItemWorldY(2);
    grid->SetScrollOffset(97.0f);
    engine.Step();
    EXPECT_GT(ItemWorldY(2) - itemY, 0.0f);
    EXPECT_NEAR(tree->WorldPosition().y - treeY, ItemWorldY(2) - itemY, 1e-4f);

    int most = 0;
    std::set<std::string> sprites;
    for (float offset = 0.0f; offset <= grid->MaxScroll(); offset += 230.0f)
    {
        grid->SetScrollOffset(offset);
        engine.Step();
        for (const eng::Object* d : scenery->ShownDecor())
        {
            // Laid out only near the view: a stretch beyond it would cost draws for nothing.
            const auto [top, bottom] = ContentSpan(*d);
            EXPECT_GT(bottom, grid->ScrollOffset() - 600.0f) << offset;
            EXPECT_LT(top, grid->ScrollOffset() + grid->ViewportHeight() + 600.0f) << offset;
            sprites.insert(d->Get<eng::UiImage>()->sprite);
        }
        most = std::max(most, scenery->MadeObjectCount());
    }
    EXPECT_LE(most, 140);           // a pool bounded by the view, never a few objects per stage (over 2000)
    EXPECT_GE(sprites.size(), 12u); // the regions show on the way down
    ASSERT_NE(scenery->Road(), nullptr);
    EXPECT_GT(scenery->Road()->VertexCount(), 0u);
    EXPECT_LT(scenery->Road()->VertexCount(), 4u * 12u * 12u); // the road in view only
}

// What a view can take at once is made at the first layout: gliding down the whole map, in small steps and in
// jumps, makes nothing more.
TEST_F(SceneryFixture, TheFirstLayoutMakesThePoolsAWholeScrollNeeds)
{
    const int made = scenery->MadeObjectCount();
    EXPECT_GT(made, 0);
    for (const float step : {13.0f, 610.0f})
        for (float offset = 0.0f; offset <= grid->MaxScroll(); offset += step)
        {
            grid->SetScrollOffset(offset);
            engine.Step();
        }
    EXPECT_EQ(scenery->MadeObjectCount(), made);
}

// Each region's ground lies under its stages, in plain opaque pieces without a gap, cut where the next one begins.
TEST_F(SceneryFixture, TheGroundTakesEachRegionsColourWithoutAGap)
{
    for (int stage : {10, 50, 51, 120, 170, 230, 280})
    {
        SCOPED_TRACE(stage);
        grid->SetScrollOffset(grid->ItemCentreY(stage - 1) - 400.0f);
        engine.Step();
        const eng::Object* ground = scenery->GetObject().FindChild("Ground/Base");
        ASSERT_NE(ground, nullptr);
        std::vector<std::pair<float, float>> spans;
        const float y = grid->ItemCentreY(stage - 1);
        int under = 0;
        for (const eng::Object* base : ground->Children())
        {
            if (!base->ActiveSelf()) continue;
            const auto span = ContentSpan(*base);
            spans.push_back(span);
            const eng::UiImage* img = base->Get<eng::UiImage>();
            EXPECT_TRUE(img->sprite.empty());
            EXPECT_EQ(img->color.a, 1.0f); // opaque, so nothing beneath it is drawn
            if (y < span.first || y >= span.second) continue;
            ++under;
            const eng::Color want = MapPath::RegionOf(stage).ground;
            EXPECT_FLOAT_EQ(img->color.r, want.r);
            EXPECT_FLOAT_EQ(img->color.g, want.g);
            EXPECT_FLOAT_EQ(img->color.b, want.b);
        }
        EXPECT_EQ(under, 1);
        std::sort(spans.begin(), spans.end());
        ASSERT_FALSE(spans.empty());
        EXPECT_LE(spans.front().first, grid->ScrollOffset());
        EXPECT_GE(spans.back().second, grid->ScrollOffset() + grid->ViewportHeight());
        for (std::size_t i = 1; i < spans.size(); ++i)
            EXPECT_NEAR(spans[i].first, spans[i - 1].second, 0.01f) << "pieces " << i - 1 << " and " << i;
    }
}

} // namespace
} // namespace m3
