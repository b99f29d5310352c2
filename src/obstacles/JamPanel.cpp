#include "obstacles/JamPanel.h"

#include <string_view>

#include "board/Board.h"
#include "effects/EffectManager.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SpriteRenderer.h"
#include "engine/scene/Tweens.h"

namespace m3
{

void JamPanel::OnCreated()
{
    Panel::OnCreated();
    constexpr std::string_view names[] = {"edge_lt", "edge_tr", "edge_rb", "edge_bl"};
    for (eng::Object* child : GetObject().Children())
        for (std::size_t i = 0; i < 4; ++i)
            if (child && child->Name() == names[i]) List_SpriteEdge[i] = child;
}

void JamPanel::Init(Board* board, PanelType type, int def, int val, const std::string& addInfo)
{
    Panel::Init(board, type, def, val, addInfo);
    for (eng::Object* edge : List_SpriteEdge)
        if (edge) edge->SetActive(false);
    m_tile = -1;
    m_rotation = 0.0f;
    if (eng::Object* sprite = SpriteObject()) sprite->SetLocalEuler({});
    if (m_SpriteRender) m_SpriteRender->color = eng::Color{1.0f, 1.0f, 1.0f, 1.0f};
    SetSprite(def);
}

void JamPanel::Create()
{
    if (eng::Object* sprite = SpriteObject())
    {
        if (m_SpriteRender) m_SpriteRender->color.a = 0.0f;
        GetScene().Tweens().Play(eng::AlphaTo(*sprite, 1.0f, 0.5f).SetTarget(sprite->Key()));
    }
    if (EffectManager* fx = Effects()) fx->JamEffect(CellPos());
    PlaySound("icecream_grows");
    MissionApply();
}

void JamPanel::MissionApply() { ReportMission(MissionType::Jam, MissionKind::Jam); }

// The cell's jam mark is set with its jam layer and jam is never taken off during play: the flag answers without
// walking the layers, which every jam cell asks of its eight neighbours each frame.
bool JamPanel::IsPanel(const Board* cell) { return cell && cell->IsJamBoard; }

JamPanel::Tile JamPanel::PickTile(bool t, bool l, bool r, bool b, bool tl, bool tr, bool br, bool bl)
{
    // Corner k is filled when both its sides carry jam and its diagonal does not.
    const bool lt = t && l && !tl;
    const bool trc = t && r && !tr;
    const bool rb = r && b && !br;
    const bool blc = b && l && !bl;
    const int n = int(t) + int(l) + int(r) + int(b);
    Tile tile;
    if (n == 0) return tile;
    if (n == 1)
    {
        tile.sprite = 1;
        tile.rotation = b ? 0.0f : l ? -90.0f : t ? -180.0f : -270.0f;
        return tile;
    }
    if (n == 2 && ((t && b) || (l && r)))
    {
        tile.sprite = 3;
        tile.rotation = t ? 0.0f : -90.0f;
        return tile;
    }
    tile.setsCorners = true;
    if (n == 2)
    {
        tile.sprite = 2;
        tile.rotation = b && r ? 0.0f : l && b ? -90.0f : t && l ? -180.0f : -270.0f;
        tile.corners = {lt, trc, rb, blc}; // only the corner between the two jam sides can be on
        return tile;
    }
    if (n == 3)
    {
        tile.sprite = 4;
        tile.rotation = !l ? 0.0f : !t ? -90.0f : !r ? -180.0f : -270.0f;
        tile.corners = {lt, trc, rb, blc}; // a corner on the open side has a side without jam: off
        return tile;
    }
    tile.sprite = 5;
    tile.corners = {lt, trc, rb, blc};
    return tile;
}

void JamPanel::SetSprite(int def)
{
    (void)def;
    if (!m_Board) return;
    const Board& c = *m_Board;
    const Tile tile =
        PickTile(IsPanel(c.Top()), IsPanel(c.Left()), IsPanel(c.Right()), IsPanel(c.Bottom()), IsPanel(c.TopLeft()),
                 IsPanel(c.TopRight()), IsPanel(c.BottomRight()), IsPanel(c.BottomLeft()));
    if (tile.sprite != m_tile && m_SpriteRender && tile.sprite < static_cast<int>(List_Sprite.size()))
    {
        m_SpriteRender->sprite = List_Sprite[static_cast<std::size_t>(tile.sprite)];
        m_tile = tile.sprite;
    }
    if (eng::Object* sprite = SpriteObject(); sprite && tile.rotation != m_rotation)
    {
        sprite->SetLocalEuler({0.0f, 0.0f, tile.rotation});
        m_rotation = tile.rotation;
    }
    if (!tile.setsCorners) return;
    for (std::size_t i = 0; i < 4; ++i)
        if (List_SpriteEdge[i]) List_SpriteEdge[i]->SetActive(tile.corners[i]);
}

void JamPanel::Update(const eng::FrameTime& time)
{
    (void)time;
    SetSprite(Defence);
}

} // namespace m3
