#include "support/BoardSoundness.h"

#include <map>
#include <set>

#include "board/Board.h"
#include "board/MatchManager.h"
#include "board/PlayContext.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SpriteRenderer.h"
#include "pieces/Item.h"
#include "support/PlayHarness.h"

namespace test
{

using m3::Board;
using m3::ItemType;
using m3::LiveKind;

::testing::AssertionResult BoardIsSound(PlayHarness& h)
{
    m3::MatchManager& mm = h.Match();
    std::set<const m3::Item*> inCells;
    std::map<LiveKind, int> kinds;
    for (Board* b : mm.m_ListBoard)
    {
        if (b->IsBusy())
            return ::testing::AssertionFailure() << "cell " << b->Index() << " still busy\n" << h.DumpBoard();
        // The swap test asks only the piece, so a caged piece reports the runs beside it; a cell whose layers
        // keep its piece from matching is in no match.
        if (b->IsNowItemMatch() && !b->FindMatchesAround().empty())
            return ::testing::AssertionFailure() << "a match left at cell " << b->Index() << "\n" << h.DumpBoard();
        const m3::Item* i = b->GetItem();
        if (!i) continue;
        if (!inCells.insert(i).second) return ::testing::AssertionFailure() << "a piece in two cells";
        if (i->m_Board != b)
            return ::testing::AssertionFailure() << "cell " << b->Index() << "'s piece links elsewhere";
        switch (i->m_ItemType)
        {
        case ItemType::Donut:
            ++kinds[LiveKind::Donut];
            break;
        case ItemType::Spiral:
            ++kinds[LiveKind::Spiral];
            break;
        case ItemType::TimeBomb:
            ++kinds[LiveKind::TimeBomb];
            break;
        case ItemType::Mystery:
            ++kinds[LiveKind::Mystery];
            break;
        case ItemType::Chameleon:
            ++kinds[LiveKind::Chameleon];
            break;
        case ItemType::Key:
            ++kinds[LiveKind::Key];
            break;
        case ItemType::JellyBear:
            ++kinds[LiveKind::JellyBear];
            break;
        default:
            break;
        }
    }
    // Every live piece object stands in exactly one cell: none is lost, none is left over.
    for (eng::Object* o : h.Scene().Objects())
    {
        if (!o || o->Destroyed() || !o->ActiveInHierarchy()) continue;
        const m3::Item* i = o->Get<m3::Item>();
        // A hidden piece in no cell is on its way back to the pool (a landed butterfly's flying copy).
        const bool returning = i && i->m_SpriteRender && &i->m_SpriteRender->GetObject() != o &&
                               !i->m_SpriteRender->GetObject().ActiveSelf();
        if (i && !inCells.count(i) && !returning)
            return ::testing::AssertionFailure() << "a live piece " << o->Name() << " in no cell\n" << h.DumpBoard();
    }
    auto& ctx = m3::PlayContext::For(h.Scene());
    for (LiveKind k : {LiveKind::Donut, LiveKind::Spiral, LiveKind::TimeBomb, LiveKind::Mystery, LiveKind::Chameleon,
                       LiveKind::Key, LiveKind::JellyBear})
        if (ctx.LiveCount(k) != kinds[k])
            return ::testing::AssertionFailure() << "live count " << static_cast<int>(k) << " is " << ctx.LiveCount(k)
                                                 << ", the board holds " << kinds[k];
    return ::testing::AssertionSuccess();
}

} // namespace test
