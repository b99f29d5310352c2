// Sections: binding - start and unlocks - showing a page - the swap gate - buttons - ending and clearing -
// layer geometry - what is shown

#include "ui/tutorial/TutorialManager.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "board/Board.h"
#include "board/MatchManager.h"
#include "board/PlayContext.h"
#include "engine/core/Log.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/OverlayHole.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "pieces/Item.h"
#include "ui/hud/IHudServices.h"
#include "ui/hud/UI_ThreeMatch.h"

namespace m3
{
namespace
{

constexpr const char* kTag = "tutorial";
constexpr float kTalkBoxIn = 700.0f;     // the talk box starts this far to the side
constexpr float kTalkBoxDrop = -1000.0f; // and leaves downwards
// Sideways distance of a button from the middle when Next and Skip stand side by side.
constexpr float kButtonX = 120.0f;

// Looks at the object's own flag only, so a part can count as shown while a parent is hidden. Null
// counts as hidden.
bool IsShown(const eng::Object* o) { return o && o->ActiveSelf(); }

// The rectangle with two opposite corners p and q.
eng::Rect Spanning(eng::Vec2 p, eng::Vec2 q)
{
    // The order of the corners does not matter, so callers need not care whether a conversion
    // turned an axis round: (10, 40) and (30, 20) give x 10, y 20, width 20, height 20.
    return {std::min(p.x, q.x), std::min(p.y, q.y), std::fabs(q.x - p.x), std::fabs(q.y - p.y)};
}

void Show(eng::Object* o, bool on)
{
    // Touches the object only on a real change, so showing a part that is already shown does not
    // activate it again. Null is passed over, which lets callers use parts the layout lacks.
    if (o && o->ActiveSelf() != on) o->SetActive(on);
}

eng::UiText* LabelOf(eng::Object* o)
{
    // Null at any step (no object, no "Label" child, no text on it) gives null, so callers test
    // just the result.
    if (!o) return nullptr;
    eng::Object* label = o->FindChild("Label");
    return label ? label->Get<eng::UiText>() : nullptr;
}

float XOf(const eng::Object* o)
{
    if (!o) return 0.0f;
    // Interface elements are measured by their anchored position, others by their local one; SetX
    // and SetXY write the same pair, so a value read here can be compared with one set there.
    if (const auto* rt = o->Get<eng::RectTransform>()) return rt->AnchoredPosition().x;
    return o->LocalPosition().x;
}

void SetX(eng::Object& o, float x)
{
    if (auto* rt = o.Get<eng::RectTransform>())
        rt->SetAnchoredPosition({x, rt->AnchoredPosition().y});
    else
        o.SetLocalPosition({x, o.LocalPosition().y, o.LocalPosition().z});
}

void SetXY(eng::Object& o, eng::Vec2 p)
{
    if (auto* rt = o.Get<eng::RectTransform>())
        rt->SetAnchoredPosition(p);
    else
        o.SetLocalPosition({p.x, p.y, o.LocalPosition().z});
}

// A run of three in a row or column, or a 2 x 2 square, through cell (x, y) in the colour of its piece.
bool FormsMatch(const MatchManager& match, int x, int y)
{
    // Gives None for a missing cell, an empty one and any piece that is not Normal, so each of
    // these breaks a run or a square.
    auto colour = [&match](int cx, int cy) -> ColorType
    {
        const Board* b = match.GetBoard(cx, cy);
        const Item* it = b ? b->GetItem() : nullptr;
        return it && it->m_ItemType == ItemType::Normal ? it->m_Color : ColorType::None;
    };
    const ColorType c = colour(x, y);
    // The run loops rely on this exit: with None as the colour they would go on matching None with
    // None beyond the board.
    if (c == ColorType::None) return false;
    auto run = [&](int dx, int dy)
    {
        // Counts the cell itself, then walks both ways until the colour changes. With red at x 3,
        // 4 and 5, asking from x 4 gives 1 + 1 + 1 = 3, a match, wherever in the run the cell
        // lies.
        int n = 1;
        for (int k = 1; colour(x + dx * k, y + dy * k) == c; ++k)
            ++n;
        for (int k = 1; colour(x - dx * k, y - dy * k) == c; ++k)
            ++n;
        return n >= 3;
    };
    if (run(1, 0) || run(0, 1)) return true;
    // (ox, oy) shifts the first corner of the square, which covers the four squares that contain
    // the cell. For cell (4, 4) the shift (-1, -1) tests columns 3 to 4 and rows 3 to 4.
    for (int ox = -1; ox <= 0; ++ox)
        for (int oy = -1; oy <= 0; ++oy)
            if (colour(x + ox, y + oy) == c && colour(x + ox + 1, y + oy) == c && colour(x + ox, y + oy + 1) == c &&
                colour(x + ox + 1, y + oy + 1) == c)
                return true;
    return false;
}

} // namespace

// ---- binding ---------------------------------------------------------------------------------------------------

TutorialManager::TutorialManager(const TutorialManager& other)
    : eng::ComponentT<TutorialManager>(other), ITutorialManager(other), IStageTutorial(other), localize(other.localize),
      sound(other.sound), List_TutoInfo(other.List_TutoInfo), TutorialItemUnlockStage(other.TutorialItemUnlockStage),
      List_Tutorial_Target(other.List_Tutorial_Target)
{
}

// Finds the parts by their paths below root and hooks up the buttons. A part that is not there
// stays null, and the other methods test for that. Call it once per layout, since each call
// subscribes to the clicks.
void TutorialManager::Build(eng::Object& root)
{
    Root = root.FindChild("Root");
    m_layer = root.FindChild("Root/Layer");
    Finger = root.FindChild("Root/Finger");
    Arrow = root.FindChild("Root/Arrow");
    TalkBox = root.FindChild("Root/TalkBox");
    if (eng::Object* t = root.FindChild("Root/TalkBox/Text")) m_talkText = t->Get<eng::UiText>();
    Char_Left = root.FindChild("Root/TalkBox/Char_Left");
    Char_Right = root.FindChild("Root/TalkBox/Char_Right");
    Btn_Next = root.FindChild("Root/Next");
    Btn_Skip = root.FindChild("Root/Skip");
    m_nextLabel = LabelOf(Btn_Next);
    m_skipLabel = LabelOf(Btn_Skip);
    // The y from the layout is kept because PlaceButtons moves the buttons; pages without a talk
    // box go back to it.
    if (const auto* rt = Btn_Next ? Btn_Next->Get<eng::RectTransform>() : nullptr) m_buttonY = rt->AnchoredPosition().y;
    PF_Mask = root.FindChild("Templates/PF_Mask");
    if (eng::Button* b = Btn_Next ? Btn_Next->Get<eng::Button>() : nullptr)
        b->onClick.Subscribe([this] { OnClick_Next(); });
    if (eng::Button* b = Btn_Skip ? Btn_Skip->Get<eng::Button>() : nullptr)
        b->onClick.Subscribe([this] { OnClick_Skip(); });
    Show(Root, false);
}

// Takes the book over. A tutorial that is running is not disturbed: its pages and its current page
// are copies.
void TutorialManager::SetBook(TutorialBook book)
{
    List_TutoInfo = std::move(book.List_TutoInfo);
    // Stage 0 is the default of m_Stage, so a page that names no stage is dropped here together
    // with negative ones.
    std::erase_if(List_TutoInfo, [](const TutorialInfo& p) { return p.m_Stage <= 0; });
    TutorialItemUnlockStage = std::move(book.TutorialItemUnlockStage);
    List_Tutorial_Target = std::move(book.List_Tutorial_Target);
}

std::string TutorialManager::Text(int id) const { return localize ? localize(id) : std::string{}; }

void TutorialManager::Sound(std::string_view clip) const
{
    if (sound) sound(clip);
}

// ---- start and unlocks -----------------------------------------------------------------------------------------

bool TutorialManager::Tutorial_Start(int stage, int start_page, int end_page)
{
    // Runs before the pages are looked up, so a stage unlocks its boosters even when it has no
    // page in the range.
    ApplyItemCover(stage, true, true);
    // A tutorial left half-way (the stage was quit) must not start the next one part-way through.
    CurrentInfoIndex = 0;
    List_CurrentInfo.clear();
    // The page numbers only filter; the pages are shown in list order, not sorted by number.
    for (const TutorialInfo& p : List_TutoInfo)
        if (p.m_Stage == stage && p.m_Page >= start_page && p.m_Page <= end_page) List_CurrentInfo.push_back(p);
    if (List_CurrentInfo.empty())
    {
        // No page will be shown, so the clean-up in Tutorial_Init that repeats the display part of
        // the unlock will not run for this stage; it is done here instead.
        ApplyItemCover(stage, false, true);
        return false;
    }
    // A copy is handed over because Tutorial_Set can reach Tutorial_Init(false), which clears
    // List_CurrentInfo.
    const std::vector<TutorialInfo> pages = List_CurrentInfo;
    Tutorial_Set(pages);
    return true;
}

void TutorialManager::ApplyItemCover(int stage, bool data, bool effect)
{
    // No early exit, since one stage may unlock several boosters: with the entries {9, 12, 9},
    // stage 9 gives boosters 0 and 2. The data part saves the unlock, the effect part only
    // refreshes the display.
    for (std::size_t i = 0; i < TutorialItemUnlockStage.size(); ++i)
    {
        if (TutorialItemUnlockStage[i] != stage) continue;
        if (data && services) services->SetItemCover(static_cast<int>(i), false); // saved for good
        if (effect && hud) hud->TutorialCashItemInit(static_cast<int>(i));
    }
}

// ---- showing a page --------------------------------------------------------------------------------------------

void TutorialManager::Tutorial_Set(const std::vector<TutorialInfo>& list)
{
    // Past the last page the tutorial is over. Co_Tutorial_End relies on this: it asks for the
    // next page without checking that there is one.
    if (CurrentInfoIndex >= static_cast<int>(list.size()))
    {
        Tutorial_Init(false);
        return;
    }
    // The page is copied, so it outlives the list passed in. The reference below stays good until
    // Tutorial_Init(false) resets m_current.
    m_current = list[static_cast<std::size_t>(CurrentInfoIndex)];
    const TutorialInfo& page = *m_current;
    m_isTutorial = true;
    // Counted up before the page is built: from here on it is the number of pages shown, this one
    // included, and also the index of the next.
    ++CurrentInfoIndex;
    Show(Root, true);
    // The layer has to fit the screen before anything is placed: the targets below go through the
    // inverse of its matrix, the finger and the arrow through the matrix itself.
    FitLayer();
    Paint(page);

    // Talk box.
    if (TalkBox)
    {
        // A page without a text id shows no talk box and plays no pop-up sound.
        if (page.m_TextTableIndex < 1)
            Show(TalkBox, false);
        else
        {
            Show(TalkBox, true);
            Sound("popup");
            Show(Char_Left, false);
            Show(Char_Right, false);
            // The box comes in from the right unless the guide stands on the left; with None it
            // also comes from the right, with both characters hidden.
            float x = kTalkBoxIn;
            if (page.CharacterPosition == TutorialCharacterPosition::Left)
            {
                x = -kTalkBoxIn;
                Show(Char_Left, true);
            }
            else if (page.CharacterPosition == TutorialCharacterPosition::Right)
                Show(Char_Right, true);
            // A slide still running on the box would overwrite the position set next.
            GetScene().Tweens().KillTarget(TalkBox->Key());
            SetXY(*TalkBox, {x, page.m_TalkBox_Hight});
            // Never above the top bar's lower edge: the goals stay readable.
            if (const eng::Object* top = hud ? hud->TopAnchor() : nullptr)
            {
                const eng::Vec3 w = TalkBox->WorldPosition();
                const float limit = top->WorldPosition().y;
                if (w.y > limit) TalkBox->SetWorldPosition({w.x, limit, w.z});
            }
            // Read after the limit was applied, so the slide to x 0 keeps the corrected height.
            const eng::Vec3 lp = TalkBox->LocalPosition();
            GetScene().Tweens().Play(eng::LocalMoveTo(*TalkBox, {0.0f, lp.y, lp.z}, 0.15f)
                                         .SetEase(eng::Ease::OutSine)
                                         .SetTarget(TalkBox->Key()));
            if (m_talkText) m_talkText->SetText(Text(page.m_TextTableIndex));
        }
    }
    // Has to follow the talk box's placing, since it reads the height the box has just been given.
    PlaceButtons(page.m_TextTableIndex >= 1);

    m_touchPoints.clear();
    std::vector<Item*> focus;
    // Board cells still to be swapped on this page. SwitchingApply counts it down, and
    // Co_Tutorial_End goes on to the next page only when none is left.
    TouchedCount = 0;
    if (m_skipLabel) m_skipLabel->SetText(Text(kTextSkip));

    const eng::Vec3 field = MatchMgr && MatchMgr->m_gameField ? MatchMgr->m_gameField->WorldPosition() : eng::Vec3{};
    // A nine-wide board is seen zoomed out a little to fit the screen: its cells, and so their holes, look smaller.
    const float zoom = MatchMgr ? MatchMgr->BoardZoom() : 1.0f;
    const float cell = kCell * zoom;
    const float halfCell = kHalfCell * zoom;
    // The field's world position counted in cells, then turned into layer units of the zoomed
    // cell. Without a board the field lies at the origin and the zoom is 1.
    const float gx = field.x / kWorldCell * cell;
    const float gy = field.y / kWorldCell * cell;
    // The corner of a cell with the smallest x and y in the layer. Rows count downwards while the
    // layer's y grows upwards, hence the minus. If a cell were 100 units and the field at the
    // origin, cell (2, 1) would have its centre at (200, -100) and this corner at (150, -150).
    auto cornerOf = [gx, gy, cell, halfCell](float cx, float cy) -> eng::Vec2 {
        return {gx + cx * cell - halfCell, gy - cy * cell - halfCell};
    };
    auto addFocus = [this, &focus](const BoardInfo& b)
    {
        // Pieces are only gathered here; they go to the board together at the end of the page. A
        // marked cell without a piece adds nothing.
        if (!b.focus) return;
        if (Board* board = CellOf(b); board && board->GetItem()) focus.push_back(board->GetItem());
    };
    // In this mode the holes come from the board's own cells. The page's listed cells open no hole
    // of their own, so their addSize has no effect; they only give finger points and focus.
    if (page.m_MaskAll)
    {
        for (int y = 0; y < 9; ++y)
            for (int x = 0; x < 9; ++x)
            {
                const Board* board = MatchMgr ? MatchMgr->GetBoard(x, y) : nullptr;
                // Skips places without a cell in use, so the dark overlay stays closed around the
                // board's shape.
                if (!board || board->IsEmptyPanel()) continue;
                const eng::Vec2 c = cornerOf(static_cast<float>(x), static_cast<float>(y));
                AddHole({c.x, c.y, 0.0f}, {cell, cell});
            }
        for (const BoardInfo& b : page.List_MaskBoard)
        {
            const eng::Vec2 c = cornerOf(static_cast<float>(b.X()), static_cast<float>(b.Y()));
            if (b.touch)
            {
                // The middle of the cell's lower edge, moved by addPos. The subtraction is there
                // because addPos counts y downwards.
                m_touchPoints.push_back({c.x + b.addPos.x + halfCell, c.y - b.addPos.y, -10.0f});
                ++TouchedCount;
            }
            addFocus(b);
        }
    }
    else
    {
        for (const BoardInfo& b : page.List_MaskBoard)
        {
            const eng::Vec2 c = cornerOf(static_cast<float>(b.X()), static_cast<float>(b.Y()));
            // An addPos of (10, 5) moves the hole 10 to the right and 5 down. addSize then
            // stretches it from this corner, to the right and upwards.
            const eng::Vec3 corner{c.x + b.addPos.x, c.y - b.addPos.y, 0.0f};
            AddHole(corner, {cell + b.addSize.x, cell + b.addSize.y});
            if (b.touch)
            {
                // Half a plain cell from the corner, whatever addSize is: widening a hole does not
                // move the finger.
                m_touchPoints.push_back({corner.x + halfCell, corner.y, corner.z - 10.0f});
                ++TouchedCount;
            }
            addFocus(b);
        }
    }

    // Display targets.
    for (const TargetInfo& t : page.List_MaskTarget)
    {
        // Targets of the other screens are left out, as are those whose anchor or canvas cannot be
        // found; the rest of the page still shows.
        if (t.type != UIType::ThreeMatch) continue;
        const eng::Object* anchor = FindTarget(page.m_Stage, page.m_Page, t.index);
        if (!anchor || !m_layer) continue;
        // The anchor's place in the layer: through the screen, as the canvas draws both.
        const eng::Canvas* canvas = eng::Canvas::Of(*Root);
        const eng::Canvas* anchorCanvas = eng::Canvas::Of(*anchor);
        if (!canvas || !anchorCanvas) continue;
        // The anchor may be drawn by another canvas, so its origin goes to the screen first, from
        // there into Root's space, and then back through the layer's matrix into layer units.
        const eng::Vec2 inRoot = canvas->ScreenToLocal(*Root, anchorCanvas->LocalToScreen(*anchor, {0.0f, 0.0f}));
        const eng::Vec3 local = m_layer->LocalMatrix().Inverse().Apply({inRoot.x, inRoot.y, 0.0f});
        // pos leads from the anchor to the hole's centre, with y upwards here. An anchor at (0,
        // 300) with pos (0, 10) and bound (80, 60) gives the corner (-40, 280) and the centre (0,
        // 310).
        const eng::Vec3 corner{local.x + t.pos.x - t.bound.x * 0.5f, local.y + t.pos.y - t.bound.y * 0.5f, 0.0f};
        AddHole(corner, t.bound);
        const eng::Vec3 centre{corner.x + t.bound.x * 0.5f, corner.y + t.bound.y * 0.5f, corner.z - 10.0f};
        // Gives the finger a place but leaves TouchedCount alone, which counts board cells only.
        if (t.touch) m_touchPoints.push_back(centre);
        if (t.arrow && Arrow)
        {
            Show(Arrow, true);
            // Measured from the centre, so the arrow clears the hole's edge by 50 units: a hole 60
            // high puts it 80 above or below the centre.
            const float off = t.bound.y * 0.5f + 50.0f;
            const eng::Vec3 at{centre.x, centre.y + (page.m_ArrowBottom ? -off : off), centre.z};
            PlaceOnLayer(*Arrow, at);
            // The picture carries the arrow's direction: a turned interface picture is drawn as a mirror image of
            // it, which would point the arrow away from its target.
            Arrow->SetLocalEuler({0.0f, 0.0f, 0.0f});
            if (auto* img = Arrow->Get<eng::UiImage>())
                img->sprite = page.m_ArrowBottom ? "ui/sprites/tutorial/arrow_up" : "ui/sprites/tutorial/arrow_down";
            const eng::Vec3 lp = Arrow->LocalPosition();
            // Bobs 20 units away from the target and back without end, until StopArrow kills it by
            // the arrow's key.
            GetScene().Tweens().Play(
                eng::LocalMoveTo(*Arrow, {lp.x, lp.y + (page.m_ArrowBottom ? -20.0f : 20.0f), lp.z}, 0.4f)
                    .SetEase(eng::Ease::InOutQuad)
                    .SetLoops(-1, eng::LoopType::Yoyo)
                    .SetTarget(Arrow->Key()));
        }
    }

    // Finger.
    if (Finger && !m_touchPoints.empty())
    {
        Show(Finger, true);
        // The finger uses the first two points only, board cells before display targets. With a
        // single point it stands still.
        PlaceOnLayer(*Finger, m_touchPoints[0]);
        if (m_touchPoints.size() >= 2)
        {
            eng::Object& f = *Finger;
            const eng::Vec3 from = f.LocalPosition();
            // Finds the end of the movement by putting the finger there for a moment and reading
            // its local position, so both ends are in the space the tween works in. It is put back
            // before the sequence starts.
            PlaceOnLayer(f, m_touchPoints[1]);
            const eng::Vec3 to = f.LocalPosition();
            f.SetLocalPosition(from);
            Finger_Seq = GetScene().Tweens().Play(eng::Sequence()
                                                      .AppendCallback(
                                                          [&f, from]
                                                          {
                                                              // Runs at the start of each round: the round before
                                                              // left the finger at the second point and faded out.
                                                              // One round is a second of movement and 0.2 seconds
                                                              // of fading.
                                                              f.SetLocalPosition(from);
                                                              if (auto* c = f.Get<eng::UiImage>()) c->color.a = 1.0f;
                                                          })
                                                      .Append(eng::LocalMoveTo(f, to, 1.0f).SetEase(eng::Ease::Linear))
                                                      .Insert(1.0f, eng::AlphaTo(f, 0.0f, 0.2f))
                                                      .SetLoops(-1, eng::LoopType::Restart)
                                                      .SetTarget(f.Key()));
        }
    }

    // Buttons.
    const int n = static_cast<int>(List_CurrentInfo.size());
    // Already counts this page, so k == n means the last one: of three pages the first has k 1 and
    // the third k 3.
    const int k = CurrentInfoIndex;
    auto next = [this](int index, int text)
    {
        Show(Btn_Next, true);
        if (Btn_Next) SetBtnPostion(*Btn_Next, index);
        if (m_nextLabel) m_nextLabel->SetText(Text(text));
    };
    const bool touches = !m_touchPoints.empty();
    // Nothing is left to skip on the last page, so Next stands alone in the middle with the
    // closing text, even when the page asks for a swap.
    if (n == 1 || k == n)
    {
        next(-1, kTextLast);
        Show(Btn_Skip, false);
    }
    else if (!touches)
    {
        // Nothing to touch, so Next is the way on. Skip joins it at the side unless the page
        // forbids skipping.
        if (page.m_DisableSkipBtn)
        {
            next(-1, kTextNext);
            Show(Btn_Skip, false);
        }
        else
        {
            next(0, kTextNext);
            Show(Btn_Skip, true);
            if (Btn_Skip) SetBtnPostion(*Btn_Skip, 1);
        }
    }
    else if (page.m_DisableSkipBtn)
    {
        // The page may not be skipped but asks for a swap: Next stays, and OnClick_Next makes the
        // swap for the player.
        Show(Btn_Skip, false);
        next(-1, kTextNext);
    }
    else
    {
        // Without Next the player goes on by making the swap, or leaves the tutorial with Skip.
        Show(Btn_Next, false);
        Show(Btn_Skip, true);
        if (Btn_Skip) SetBtnPostion(*Btn_Skip, -1);
    }

    if (!focus.empty() && MatchMgr) MatchMgr->FocusShow(focus);
    // A page that opens the whole board of a stage with its own fall directions is about them: the arrows that
    // show them play while it talks, not only after it.
    if (page.m_MaskAll && MatchMgr && !MatchMgr->Ctx().UseDefaultGravity) MatchMgr->ShowGravity();
    if (!page.List_Seed.empty() && MatchMgr)
    {
        // Pages without seeds do not touch the context, so they leave an earlier page's seeds as
        // they are.
        PlayContext& ctx = MatchMgr->Ctx();
        ctx.IsTutorialSeed = true;
        ctx.ListSeed = page.List_Seed;
    }
    // Tells Tutorial_Init that there is a page on the screen to clear.
    isDirty = true;
}

// Works in two steps: it first colours the listed cells, then changes plain pieces elsewhere that
// stand in a match. Matches are judged by FormsMatch on the board as it is at that moment.
void TutorialManager::Paint(const TutorialInfo& page)
{
    if (page.List_Paint.empty() || !MatchMgr) return;
    std::vector<int> painted;
    for (const PaintInfo& p : page.List_Paint)
    {
        // Coordinates are cut to whole numbers, as BoardInfo does with its own.
        const int x = static_cast<int>(p.coordinate.x);
        const int y = static_cast<int>(p.coordinate.y);
        Board* cell = MatchMgr->GetBoard(x, y);
        Item* piece = cell ? cell->GetItem() : nullptr;
        // Plain pieces and the coloured kinds a match sets off (specials, time bombs, mystery pieces, chameleons).
        const bool colours = piece && piece->m_Color != ColorType::None && piece->m_ItemType != ItemType::Rainbow &&
                             piece->m_ItemType != ItemType::Ghost && piece->m_ItemType != ItemType::JellyMon;
        if (!colours)
        {
            eng::LogWarn(kTag, "stage " + std::to_string(page.m_Stage) + " page " + std::to_string(page.m_Page) +
                                   " colours cell " + std::to_string(x) + "," + std::to_string(y) +
                                   ", which holds no coloured piece; left as it is");
            continue;
        }
        piece->SetColor(p.color);
        // Column and row as one number, 9 cells to a row: cell (3, 2) becomes 3 + 18 = 21. The
        // second step looks the cells up by it.
        painted.push_back(x + 9 * y);
    }
    // The random pieces around the coloured ones must not make a match of their own before the player moves:
    // each one that does takes another colour the stage uses.
    const auto& appear = MatchMgr->m_CSD.appearColor;
    // A new colour can complete a match for a piece this pass has already gone by, so the board is
    // walked again until a pass changes nothing. The limit of four ends it when colours keep
    // chasing each other.
    for (int pass = 0; pass < 4; ++pass)
    {
        bool changed = false;
        for (int y = 0; y < 9; ++y)
            for (int x = 0; x < 9; ++x)
            {
                // The listed cells keep the colour the page gave them, even if they stand in a
                // match; their neighbours have to give way.
                if (std::find(painted.begin(), painted.end(), x + 9 * y) != painted.end()) continue;
                Board* cell = MatchMgr->GetBoard(x, y);
                Item* piece = cell ? cell->GetItem() : nullptr;
                if (!piece || piece->m_ItemType != ItemType::Normal || !FormsMatch(*MatchMgr, x, y)) continue;
                const ColorType before = piece->m_Color;
                // Takes the first colour in use that makes no match here. When none does, the
                // piece keeps the last one tried.
                for (std::size_t c = 0; c < appear.size(); ++c)
                {
                    if (!appear[c]) continue;
                    // Entry 0 belongs to the colour with the value 1, hence the shift by one.
                    piece->SetColor(static_cast<ColorType>(c + 1));
                    if (!FormsMatch(*MatchMgr, x, y)) break;
                }
                // Compared with the colour before the search, since the loop can end on the colour
                // the piece already had.
                changed = changed || piece->m_Color != before;
            }
        if (!changed) break;
    }
}

void TutorialManager::PlaceButtons(bool underTalkBox)
{
    // The buttons sit on the talk box's lower edge, so what the guide says and how to go on are read together
    // and the rest of the screen stays free for what the page shows.
    float y = m_buttonY;
    const auto* box = TalkBox ? TalkBox->Get<eng::RectTransform>() : nullptr;
    const auto* root = Root ? Root->Get<eng::RectTransform>() : nullptr;
    // Moves the box's lower edge from a height counted from Root's middle to one counted from its
    // bottom edge. With Root 1280 high and a box 200 high at y 100, that is 100 + 640 - 100 = 640.
    if (underTalkBox && box && root) y = box->AnchoredPosition().y + root->Size().y * 0.5f - box->Size().y * 0.5f;
    for (eng::Object* b : {Btn_Next, Btn_Skip})
        if (auto* rt = b ? b->Get<eng::RectTransform>() : nullptr)
            rt->SetAnchoredPosition({rt->AnchoredPosition().x, y});
}

// Goes from the page's target index to an object of the display. The first entry with the three
// numbers wins, and null comes back when there is no display root or no entry.
eng::Object* TutorialManager::FindTarget(int stage, int page, int index) const
{
    if (!hudRoot) return nullptr;
    for (const TutorialTarget& t : List_Tutorial_Target)
        if (t.Stage == stage && t.Page == page && t.Index == index) return hudRoot->FindChild(t.Obj);
    return nullptr;
}

Board* TutorialManager::CellOf(const BoardInfo& b) const
{
    return MatchMgr ? MatchMgr->GetBoard(b.X(), b.Y()) : nullptr;
}

// ---- the swap gate ---------------------------------------------------------------------------------------------

bool TutorialManager::TrySwitchingApply(const Item* a, const Item* b) const
{
    // Refuses the swap when no page is up, when the page lists no board cell, or when a piece is
    // missing or lies on no cell.
    if (!m_current || m_current->List_MaskBoard.empty() || !a || !b || !a->m_Board || !b->m_Board) return false;
    auto touched = [this](const Board* cell)
    {
        for (const BoardInfo& info : m_current->List_MaskBoard)
            if (info.touch && CellOf(info) == cell) return true;
        return false;
    };
    // Both pieces have to lie on touch cells, in either order; one right cell is not enough.
    return touched(a->m_Board) && touched(b->m_Board);
}

// Takes note of a swap on the board and moves the page on. With two touch cells, a swap of both
// brings TouchedCount from 2 to 0, and the ending then leads to the next page; any left over makes
// it close the whole tutorial.
void TutorialManager::SwitchingApply(const Item* a, const Item* b)
{
    // The page asked for no board swap, so one made now ends the tutorial at once instead of
    // turning the page.
    if (TouchedCount <= 0)
        Tutorial_Init(false);
    else if (m_current)
    {
        for (const BoardInfo& info : m_current->List_MaskBoard)
        {
            if (!info.touch) continue;
            const Board* cell = CellOf(info);
            if (a && cell == a->m_Board) --TouchedCount;
            if (b && cell == b->m_Board) --TouchedCount;
        }
        Tutorial_End();
    }
    // Tutorial_Init may have hidden the finger already. Otherwise it goes now, while the ending
    // routine still waits.
    if (IsShown(Finger))
    {
        StopFinger();
        Show(Finger, false);
    }
}

// ---- buttons ---------------------------------------------------------------------------------------------------

void TutorialManager::OnClick_Next()
{
    // On a page that may not be skipped, Next does what the page teaches and swaps the first two
    // touch pieces. The page is not ended here then; only without two such pieces does the click
    // end it directly.
    if (m_current && m_current->m_DisableSkipBtn && MatchMgr)
    {
        const std::vector<Item*> pieces = TouchPieces();
        if (pieces.size() >= 2)
            MatchMgr->Switching(pieces[0], pieces[1]);
        else
            Tutorial_End();
    }
    else
        Tutorial_End();
    Sound("play_click");
}

void TutorialManager::OnClick_Skip()
{
    // Drops all remaining pages, not just this one.
    Tutorial_Init(false);
    Sound("play_click");
}

void TutorialManager::SetBtnPostion(eng::Object& obj, int index)
{
    // -1 is the middle, for a button that stands alone; 0 is the right side, and other values the
    // left. The height is kept.
    SetX(obj, index == -1 ? 0.0f : index == 0 ? kButtonX : -kButtonX);
}

std::vector<Item*> TutorialManager::TouchPieces() const
{
    // The pieces of the page's touch cells in page order; a cell without a piece is passed over.
    std::vector<Item*> pieces;
    if (!m_current) return pieces;
    for (const BoardInfo& info : m_current->List_MaskBoard)
        if (Board* cell = info.touch ? CellOf(info) : nullptr; cell && cell->GetItem())
            pieces.push_back(cell->GetItem());
    return pieces;
}

// The pointer leads into List_TutoInfo and holds only until SetBook replaces that list. Null when
// the stage has no such page.
const TutorialInfo* TutorialManager::GetTutorialInfo(int stage, int page) const
{
    for (const TutorialInfo& p : List_TutoInfo)
        if (p.m_Stage == stage && p.m_Page == page) return &p;
    return nullptr;
}

// Takes the step a player would take on this page: the swap when there are two touch pieces,
// otherwise Next. It can be called again and again, since it does nothing without a page, during
// an ending, or while the board is busy.
void TutorialManager::AutoPlay()
{
    if (!m_isTutorial || !m_current || m_ending || !MatchMgr) return;
    if (MatchMgr->m_StepType != StepType::Wait || MatchMgr->isSwitching) return;
    if (MatchMgr->m_MatchState != MatchState::Playing) return;
    const std::vector<Item*> pieces = TouchPieces();
    if (pieces.size() >= 2)
        MatchMgr->Switching(pieces[0], pieces[1]);
    else
        OnClick_Next();
}

// ---- ending and clearing ---------------------------------------------------------------------------------------

void TutorialManager::Tutorial_End()
{
    if (m_ending) return; // one ending at a time: the page is already on its way out
    // The id is kept so that Tutorial_Init(false) can stop the ending when the tutorial is closed
    // from outside.
    m_endRoutine = StartRoutine(Co_Tutorial_End());
}

// Sends the talk box away, clears the page, waits for the board to come to rest and then asks for
// the next page. While m_ending is set, further calls of Tutorial_End do nothing.
eng::Routine TutorialManager::Co_Tutorial_End()
{
    m_ending = true;
    if (IsShown(TalkBox))
    {
        // The slide-in may still be running and would pull against the way out.
        GetScene().Tweens().KillTarget(TalkBox->Key());
        const eng::Vec3 lp = TalkBox->LocalPosition();
        GetScene().Tweens().Play(eng::LocalMoveTo(*TalkBox, {lp.x, kTalkBoxDrop, lp.z}, 0.1f)
                                     .SetEase(eng::Ease::Linear)
                                     .SetTarget(TalkBox->Key()));
    }
    // Longer than the 0.1 second slide, so the box has left before the page is cleared.
    co_await eng::WaitSeconds{0.2f};
    // The page was left with cells still to swap, for example by Next on a last page that asks for
    // a swap. That closes the whole tutorial.
    if (TouchedCount > 0)
    {
        // Has to be cleared first: with it set, Tutorial_Init(false) would stop this very routine
        // while it is running.
        m_ending = false;
        Tutorial_Init(false);
        co_return;
    }
    // Clears the screen only; the page list and the index stay for the next page.
    Tutorial_Init(true);
    for (;;)
    {
        // The stage is being cleared or there is no board, so the remaining pages have nothing to
        // be shown on.
        if (!MatchMgr || MatchMgr->m_StepType == StepType::Clear)
        {
            m_ending = false;
            Tutorial_Init(false);
            co_return;
        }
        // The next page places its holes and colours pieces by what lies on the board, so it waits
        // until no step and no swap is going on.
        if (MatchMgr->m_StepType == StepType::Wait && !MatchMgr->isSwitching) break;
        co_await eng::NextFrame{};
    }
    // Cleared before Tutorial_Set, which calls Tutorial_Init(false) after the last page and would
    // otherwise stop this routine from within.
    m_ending = false;
    const std::vector<TutorialInfo> pages = List_CurrentInfo;
    Tutorial_Set(pages);
}

// With pageinit true it clears one page's picture and keeps the tutorial going; with false it also
// forgets the pages and stops an ending under way.
void TutorialManager::Tutorial_Init(bool pageinit)
{
    // Read before m_current is reset, because the last step below still needs the stage. Without a
    // page it is -1.
    const int stage = m_current ? m_current->m_Stage : -1;
    if (!pageinit)
    {
        List_CurrentInfo.clear();
        m_current.reset();
        CurrentInfoIndex = 0;
        m_isTutorial = false;
        TouchedCount = 0;
        // A tutorial stopped from outside (Skip, the back key, leaving the stage) takes its ending with it.
        if (m_ending && m_endRoutine != eng::RoutineId{}) StopRoutine(m_endRoutine);
        m_ending = false;
        // Comes before the isDirty test, so a full ending shows the fall directions even when no
        // page is on the screen.
        if (MatchMgr && !MatchMgr->Ctx().UseDefaultGravity) MatchMgr->ShowGravity();
    }
    // The rest undoes what Tutorial_Set put on the screen; a second call in a row ends here.
    if (!isDirty) return;
    Show(Root, false);
    Show(Btn_Skip, false);
    Show(Btn_Next, false);
    StopArrow();
    Show(Arrow, false);
    if (IsShown(Finger)) StopFinger();
    Show(Finger, false);
    // Returns the holes to the pool, so the next page starts with an empty list and does not add
    // to this one's.
    ClearHoles();
    ApplyItemCover(stage, false, true);
    isDirty = false;
}

void TutorialManager::StopFinger()
{
    if (!Finger) return;
    GetScene().Tweens().KillTarget(Finger->Key());
    Finger_Seq = {};
    // The loop may have been cut off in the middle of its fade. A later page with one touch point
    // starts no sequence to restore the alpha, and its finger would stay faint.
    if (auto* c = Finger->Get<eng::UiImage>()) c->color.a = 1.0f;
}

void TutorialManager::StopArrow()
{
    if (Arrow) GetScene().Tweens().KillTarget(Arrow->Key());
}

// ---- layer geometry --------------------------------------------------------------------------------------------

void TutorialManager::FitLayer()
{
    if (!Root || !m_layer) return;
    // One board cell is kCell layer units and the layer's origin is the world origin: the canvas says where the
    // world's origin and its unit steps fall in Root's space, whatever the screen and the camera.
    const eng::Canvas* canvas = eng::Canvas::Of(*Root);
    // Without a canvas the layer keeps the place and scale it had.
    if (!canvas) return;
    const eng::Vec2 o = canvas->WorldToLocal(*Root, {0.0f, 0.0f});
    const eng::Vec2 ux = canvas->WorldToLocal(*Root, {1.0f, 0.0f});
    const eng::Vec2 uy = canvas->WorldToLocal(*Root, {0.0f, 1.0f});
    // World units per layer unit. If a world cell were 1 unit, kCell 100, and a world unit 80 of
    // Root's units wide, the scale would come to 80 * 0.01 = 0.8.
    const float s = kWorldCell / kCell;
    m_layer->SetLocalScale({(ux.x - o.x) * s, (uy.y - o.y) * s, 1.0f});
    m_layer->SetLocalPosition({o.x, o.y, 0.0f});
}

eng::Vec3 TutorialManager::LayerToWorld(eng::Vec3 p) const
{
    // The inverse ratio of layer units to world units applies to x and y only; z passes through
    // unchanged.
    return {p.x * kWorldCell / kCell, p.y * kWorldCell / kCell, p.z};
}

eng::Vec3 TutorialManager::LayerToRoot(eng::Vec3 p) const { return m_layer ? m_layer->LocalMatrix().Apply(p) : p; }

void TutorialManager::PlaceOnLayer(eng::Object& o, eng::Vec3 layerPoint) const
{
    // The point's z is dropped, so the -10 in the touch points does not reach the finger or the
    // arrow. The result is in Root's space, where both have their place.
    const eng::Vec3 local = LayerToRoot({layerPoint.x, layerPoint.y, 0.0f});
    SetXY(o, {local.x, local.y});
}

// Opens one hole in the overlay, with its lowest corner at localCorner in layer units. It takes an
// idle hole first, then a copy of the template, and builds a bare one when the layout has no
// template.
void TutorialManager::AddHole(eng::Vec3 localCorner, eng::Vec2 size)
{
    if (!m_layer) return;
    eng::Object* hole = nullptr;
    if (!m_freeMasks.empty())
    {
        hole = m_freeMasks.back();
        m_freeMasks.pop_back();
    }
    else if (PF_Mask)
        hole = &GetScene().Instantiate(*PF_Mask, m_layer);
    else
    {
        hole = &GetScene().Create("Mask", m_layer);
        hole->Add<eng::OverlayHole>();
    }
    // An idle hole still carries the place and size of its last page, so each of these is set
    // anew.
    hole->SetLocalScale({1.0f, 1.0f, 1.0f});
    hole->SetLocalPosition(localCorner);
    if (auto* h = hole->Get<eng::OverlayHole>())
    {
        h->size = size;
        // With the pivot in the corner, the position is that corner and the size grows right and
        // up, as the page's calculations assume.
        h->pivot = {0.0f, 0.0f};
    }
    hole->SetActive(true);
    List_Mask.push_back(hole);
}

void TutorialManager::ClearHoles()
{
    for (eng::Object* hole : List_Mask)
    {
        // Hidden and kept for the next page, not destroyed, so new holes are made only when a page
        // needs more than there are.
        hole->SetActive(false);
        m_freeMasks.push_back(hole);
    }
    List_Mask.clear();
}

// ---- what is shown ---------------------------------------------------------------------------------------------

std::vector<eng::Rect> TutorialManager::HoleRects() const
{
    // In layer units and in the order the page opened them; the screen version below builds on
    // this list.
    std::vector<eng::Rect> out;
    for (const eng::Object* hole : List_Mask)
        if (const auto* h = hole->Get<eng::OverlayHole>())
            out.push_back({hole->LocalPosition().x, hole->LocalPosition().y, h->size.x, h->size.y});
    return out;
}

std::vector<eng::Rect> TutorialManager::HoleScreenRects() const
{
    std::vector<eng::Rect> out;
    const eng::Canvas* canvas = Root ? eng::Canvas::Of(*Root) : nullptr;
    if (!canvas) return out;
    for (const eng::Rect& r : HoleRects())
    {
        // Two opposite corners go through Root's space to the screen. Spanning puts them in order
        // again, since the screen's y may run the other way.
        const eng::Vec3 a = LayerToRoot({r.x, r.y, 0.0f});
        const eng::Vec3 b = LayerToRoot({r.x + r.w, r.y + r.h, 0.0f});
        const eng::Vec2 p = canvas->LocalToScreen(*Root, {a.x, a.y});
        const eng::Vec2 q = canvas->LocalToScreen(*Root, {b.x, b.y});
        out.push_back(Spanning(p, q));
    }
    return out;
}

std::vector<eng::Rect> TutorialManager::TalkScreenRects() const
{
    std::vector<eng::Rect> out;
    const eng::Canvas* canvas = Root ? eng::Canvas::Of(*Root) : nullptr;
    if (!canvas) return out;
    for (const eng::Object* o : {TalkBox, Char_Left, Char_Right, Btn_Next, Btn_Skip})
    {
        // Asks the whole hierarchy, not the part's own flag: a character can still be switched on
        // below a hidden talk box and must not count.
        const auto* rt = o && o->ActiveInHierarchy() ? o->Get<eng::RectTransform>() : nullptr;
        if (!rt) continue;
        eng::Vec3 c[4];
        rt->GetCanvasCorners(c);
        // Corners 0 and 2 lie opposite each other, which is what Spanning needs.
        const eng::Vec2 p = canvas->CanvasToScreen({c[0].x, c[0].y});
        const eng::Vec2 q = canvas->CanvasToScreen({c[2].x, c[2].y});
        out.push_back(Spanning(p, q));
    }
    return out;
}

bool TutorialManager::RootShown() const { return IsShown(Root); }
bool TutorialManager::NextShown() const { return IsShown(Btn_Next); }
bool TutorialManager::SkipShown() const { return IsShown(Btn_Skip); }
bool TutorialManager::FingerShown() const { return IsShown(Finger); }
bool TutorialManager::ArrowShown() const { return IsShown(Arrow); }
// Tells the box's own flag. Tutorial_Init hides Root but not the box, so ask RootShown as well to
// know whether it can be seen.
bool TutorialManager::TalkBoxShown() const { return IsShown(TalkBox); }
float TutorialManager::NextX() const { return XOf(Btn_Next); }
float TutorialManager::SkipX() const { return XOf(Btn_Skip); }
std::string TutorialManager::NextText() const { return m_nextLabel ? m_nextLabel->Text() : std::string{}; }
std::string TutorialManager::TalkText() const { return m_talkText ? m_talkText->Text() : std::string{}; }

} // namespace m3
