/*
 * Runs the display over the board: moves, score with stars, goals, flying goal icons, score
 * popups, banners and the end-of-stage note. Build finds the parts by path and fills the object
 * pools, StartUI shows the display, UI_Init clears it for a new attempt and EndUI puts it away.
 * Short-lived objects leave a pool through Take and come back through Give, which also takes them
 * out of the popup list and the score groups. Banners and popups run on tweens that end in Give,
 * while goal icons are moved by StepFlights, which Update calls on a fixed step.
 */
#include "ui/hud/UI_ThreeMatch.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "board/MatchManager.h"
#include "core/GameManager.h"
#include "core/IAdManager.h"
#include "core/IAnalytics.h"
#include "core/PlayerAssetManager.h"
#include "engine/scene/Object.h"
#include "engine/scene/Pointer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Tweens.h"
#include "engine/text/TextFormat.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ModalDimmer.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "ui/hud/ComboText.h"
#include "ui/hud/HudBanner.h"
#include "ui/hud/IHudServices.h"
#include "ui/hud/IStageTutorial.h"
#include "ui/widgets/AtlasManager.h"
#include "ui/widgets/Bezier.h"
#include "ui/widgets/GoalItem.h"
#include "ui/widgets/MissionItem.h"
#include "ui/widgets/NumberText.h"
#include "ui/widgets/UIBlock.h"

namespace m3
{
namespace
{

// Text table rows the display shows.
constexpr int kTextMoves = 407;
constexpr int kTextStage = 39;
constexpr int kTextStageClear = 412;
constexpr int kTextFailed = 40;
constexpr int kTextComboFirst = 426; // six praises in combo-table order
constexpr int kTextShuffle = 432;
constexpr int kTextBonusTime = 433;
constexpr int kTextMovesLeft = 434;
constexpr int kTextTapToGoOn = 435;
constexpr int kTextSkip = 92;
constexpr int kTextJellyMonHint = 1100;
constexpr float kStageClearShown = 3.0f; // the clear banner without an animation of its own

template <class T> T* Find(eng::Object& root, std::string_view path)
{
    eng::Object* o = root.FindChild(path);
    return o ? o->Get<T>() : nullptr;
}

void SetTextOf(eng::Object* o, const std::string& text)
{
    if (!o) return;
    if (auto* t = o->Get<eng::UiText>()) t->SetText(text);
}

} // namespace

UI_ThreeMatch::UI_ThreeMatch()
{
    m_GameState = GAMESTATE::ThreeMatch;
    // Entry 0 for plain scores, then one per piece colour RED .. ORANGE: a light fill with a dark rim of its hue.
    m_ScoreTextSetting = {{
        {{1.0f, 1.0f, 1.0f, 1.0f}, {0.25f, 0.1f, 0.4f, 1.0f}},
        {{1.0f, 0.86f, 0.86f, 1.0f}, {0.72f, 0.08f, 0.12f, 1.0f}},
        {{1.0f, 0.98f, 0.78f, 1.0f}, {0.7f, 0.48f, 0.0f, 1.0f}},
        {{0.86f, 1.0f, 0.82f, 1.0f}, {0.1f, 0.5f, 0.1f, 1.0f}},
        {{0.84f, 0.93f, 1.0f, 1.0f}, {0.08f, 0.3f, 0.72f, 1.0f}},
        {{0.95f, 0.86f, 1.0f, 1.0f}, {0.45f, 0.12f, 0.65f, 1.0f}},
        {{1.0f, 0.92f, 0.8f, 1.0f}, {0.78f, 0.35f, 0.0f, 1.0f}},
    }};
}

UI_ThreeMatch::~UI_ThreeMatch() = default;

void UI_ThreeMatch::Build(eng::Object& root)
{
    m_threeMatchObject = root.FindChild("HUD");
    m_objPanel = root.FindChild("HUD/Panel");
    m_topPoint = root.FindChild("HUD/TopPoint");
    m_bottomPoint = root.FindChild("HUD/BottomPoint");
    m_topBar = root.FindChild("HUD/TopBar");
    if (const eng::RectTransform* rt = m_topBar ? m_topBar->Get<eng::RectTransform>() : nullptr)
        m_topBarY = rt->AnchoredPosition().y;
    if (const eng::RectTransform* rt = m_topPoint ? m_topPoint->Get<eng::RectTransform>() : nullptr)
        m_topPointY = rt->AnchoredPosition().y;
    m_moveCountText = Find<eng::UiText>(root, "HUD/TopBar/Moves/Count");
    m_movesLabel = Find<eng::UiText>(root, "HUD/TopBar/Moves/Label");
    m_movePlusAni = root.FindChild("HUD/TopBar/Moves/Plus");
    m_movePlusText = Find<eng::UiText>(root, "HUD/TopBar/Moves/Plus");
    m_scoreText = Find<eng::UiText>(root, "HUD/TopBar/ScoreText");
    // The score counts every frame while it runs: its label draws from one rasterised strip of digits.
    m_scoreNumber = m_scoreText ? &NumberText::On(*m_scoreText) : nullptr;
    m_stageText = Find<eng::UiText>(root, "HUD/TopBar/Stage");
    m_scoreBar = Find<eng::UiImage>(root, "HUD/TopBar/ScoreBar/Fill");
    for (int i = 0; i < 3; ++i)
    {
        m_score[static_cast<std::size_t>(i)] = root.FindChild("HUD/TopBar/ScoreBar/Score" + std::to_string(i + 1));
        m_star[static_cast<std::size_t>(i)] =
            root.FindChild("HUD/TopBar/ScoreBar/Score" + std::to_string(i + 1) + "/Star");
    }
    m_listGoalItem.clear();
    m_goalHome.clear();
    // The slots are numbered without gaps and the walk ends at the first missing one. m_goalHome
    // gets an entry per slot, even for a slot without a RectTransform, so both lists share an
    // index.
    for (int i = 0;; ++i)
    {
        eng::Object* slot = root.FindChild("HUD/TopBar/Goals/Goal" + std::to_string(i));
        if (!slot) break;
        GoalItem& g = slot->Get<GoalItem>() ? *slot->Get<GoalItem>() : slot->Add<GoalItem>();
        g.Bind();
        m_listGoalItem.push_back(&g);
        const eng::RectTransform* rt = slot->Get<eng::RectTransform>();
        m_goalHome.push_back(rt ? rt->AnchoredPosition() : eng::Vec2{});
    }
    m_StageClear = root.FindChild("HUD/StageClear");
    m_endNote = root.FindChild("HUD/EndNote");
    m_MatchPause = root.FindChild("HUD/MatchPause");
    m_Block = root.FindChild("HUD/Block");
    if (m_Block)
    {
        UIBlock& block = m_Block->Get<UIBlock>() ? *m_Block->Get<UIBlock>() : m_Block->Add<UIBlock>();
        block.Top_spr = m_Block->FindChild("Top");
        block.Bottom_spr = m_Block->FindChild("Bottom");
        // The lambdas look at the display's own members at the time of use, so fieldY and
        // emptyRows may be set after Build; until then they count as 0 and as no empty rows.
        block.fieldY = [this] { return fieldY ? fieldY() : 0.0f; };
        block.emptyRows = [this] { return emptyRows ? emptyRows() : std::pair<int, int>{0, 0}; };
    }
    if (m_MatchPause)
        if (auto* shade = m_MatchPause->Get<eng::ModalDimmer>())
            shade->onClick.Subscribe(
                [this]
                {
                    if (onMatchPauseTap) onMatchPauseTap();
                });
    if (m_movePlusText) m_movePlusText->SetText("+0");

    m_missionPool.templ = root.FindChild("Templates/MissionItem");
    m_scorePool.templ = root.FindChild("Templates/ScoreText");
    m_comboPool.templ = root.FindChild("Templates/ComboText");
    m_shufflePool.templ = root.FindChild("Templates/ShufflingText");
    m_bonusPool.templ = root.FindChild("Templates/BonusTime");
    m_warningPool.templ = root.FindChild("Templates/MoveWarning");
    // Score numbers of one colour share one strip of digits, so a popup's number rasterises nothing.
    const eng::UiText* popupText = m_scorePool.templ ? m_scorePool.templ->Get<eng::UiText>() : nullptr;
    // One strip per entry of m_ScoreTextSetting, found again by the same index in ScoreText.
    // Without a popup template or a panel the entries stay null.
    for (std::size_t i = 0; i < m_popupStrips.size(); ++i)
    {
        m_popupStrips[i] = nullptr;
        if (!popupText || !m_objPanel) continue;
        eng::UiText& strip = NumberText::MakeStrip(*popupText, *m_objPanel);
        strip.color = m_ScoreTextSetting[i].color;
        strip.style.outlineColor = m_ScoreTextSetting[i].effectColor;
        m_popupStrips[i] = &strip;
    }
    // The pools are filled before the reserves further down, which are sized from them, and
    // Prewarm needs the templates and m_objPanel set above.
    Prewarm(m_missionPool, 50);
    Prewarm(m_scorePool, 90);
    Prewarm(m_comboPool, 2);
    Prewarm(m_shufflePool, 1);
    Prewarm(m_bonusPool, 1);
    Prewarm(m_warningPool, 1);
    BuildBoosters(root);
    m_flights.reserve(m_missionPool.all.size());
    m_activePopups.reserve(m_scorePool.all.size() + 8);
    m_scoreGroups.reserve(m_scorePool.all.size() + 8);
    // Every group has a popup of its own at its head, so there are never more groups than popups.
    constexpr std::size_t kGroupRoom = 16; // the cells of a line or a bomb's burst side by side
    m_spareGroups.resize(m_scoreGroups.capacity());
    for (ScoreGroup& g : m_spareGroups)
    {
        g.members.reserve(kGroupRoom);
        g.cells.reserve(kGroupRoom);
    }
    if (m_threeMatchObject) m_threeMatchObject->SetActive(false); // shown by StartUI
}

std::string UI_ThreeMatch::Text(int id) const { return localize ? localize(id) : std::string{}; }

void UI_ThreeMatch::ApplyTexts()
{
    if (!localize) return;
    // The table loads during start-up, which a stage started from the command line overtakes: until it gives
    // a real text the display asks again each frame.
    const std::string probe = Text(kTextMoves);
    // One probe row decides for the whole table: a text that starts with NULL means not loaded
    // yet, so m_textsApplied stays false and Update calls this again while the display is shown.
    m_textsApplied = !probe.starts_with("NULL");
    if (m_stageText) m_stageText->SetText(Text(kTextStage) + " " + std::to_string(m_stageNumber));
    if (m_movesLabel) m_movesLabel->SetText(Text(kTextMoves));
    if (m_StageClear) SetTextOf(m_StageClear->FindChild("Text"), Text(kTextStageClear));
    if (m_MatchPause) SetTextOf(m_MatchPause->FindChild("Pill/Text"), Text(kTextSkip));
    if (m_jellyMonText) SetTextOf(m_jellyMonText->FindChild("Text"), Text(kTextJellyMonHint));
    // The banners say their line in the chosen language; they animate and give themselves back.
    const std::pair<Pool*, int> banners[] = {
        {&m_shufflePool, kTextShuffle}, {&m_bonusPool, kTextBonusTime}, {&m_warningPool, kTextMovesLeft}};
    for (const auto& [pool, id] : banners)
        for (eng::Object* o : pool->all)
            SetTextOf(o->FindChild("Text"), Text(id));
    // The praise rows are consecutive, so banner i shows row 426 + i, with the same index that
    // ComboFor returns.
    for (eng::Object* o : m_comboPool.all)
        for (int i = 0; i < 6; ++i)
            SetTextOf(o->FindChild("Banner" + std::to_string(i)), Text(kTextComboFirst + i));
}

// Makes count hidden copies of the pool's template and puts them in both lists: all names whatever
// was made, free those not in use. The kind is told by a child's name, tested in this order:
// Banner0 for praise, Ribbon for a banner, Icon for a goal icon; the score pool is known by its
// address. Without a template or a panel nothing is made.
void UI_ThreeMatch::Prewarm(Pool& pool, int count)
{
    if (!pool.templ || !m_objPanel) return;
    eng::Scene& scene = GetScene();
    for (int i = 0; i < count; ++i)
    {
        eng::Object& o = scene.Instantiate(*pool.templ, m_objPanel);
        o.SetActive(false);
        if (o.FindChild("Banner0"))
        {
            ComboText& c = o.Add<ComboText>();
            c.Bind();
            c.onDone = [this, p = &pool](eng::Object& self) { Give(*p, self); };
        }
        else if (o.FindChild("Ribbon"))
        {
            HudBanner& b = o.Add<HudBanner>();
            b.onDone = [this, p = &pool](eng::Object& self) { Give(*p, self); };
        }
        else if (o.FindChild("Icon"))
            o.Add<MissionItem>().Bind();
        else if (&pool == &m_scorePool)
            if (eng::UiText* t = o.Get<eng::UiText>())
            {
                // The number is drawn through NumberText from a shared strip, so the label's own
                // text is emptied to keep the template's wording from showing as well.
                NumberText& n = o.Add<NumberText>();
                n.label = t;
                n.raycastTarget = false;
                t->SetText({});
            }
        pool.all.push_back(&o);
        pool.free.push_back(&o);
    }
    pool.free.reserve(pool.all.size() * 2);
}

// An empty pool grows by one copy instead of failing, so null comes back just when the pool has no
// template or panel. The caller owes a Give, usually from the end of a tween. Objects of a pool
// marked popup are also listed in m_activePopups until then.
eng::Object* UI_ThreeMatch::Take(Pool& pool)
{
    if (pool.free.empty()) Prewarm(pool, 1);
    if (pool.free.empty()) return nullptr;
    eng::Object* o = pool.free.back();
    pool.free.pop_back();
    o->SetActive(true);
    if (&pool != &m_missionPool && pool.popup) m_activePopups.push_back(o);
    return o;
}

void UI_ThreeMatch::Give(Pool& pool, eng::Object& o)
{
    // The active flag is the mark of being out of the pool. Without this test a second Give would
    // put the object in free twice, and two users would get it at once. The tweens are killed
    // next, since a late OnComplete could otherwise return the object during its next use.
    if (!o.ActiveSelf()) return; // already back
    GetScene().Tweens().KillTarget(o.Key());
    o.SetActive(false);
    pool.free.push_back(&o);
    std::erase(m_activePopups, &o);
    if (NumberText* n = o.Get<NumberText>()) n->offset = {};
    // A group ends with its first member, the one that gathered the others, whose animation is furthest on; a
    // member taken back early (a new stage) leaves its group, so that a later use of it is nobody's member.
    for (std::size_t i = 0; i < m_scoreGroups.size();)
    {
        // A group led by this object is dropped whole, and its vectors go to the spare list to
        // keep their capacity. After an erase the index already stands on the next group, so it is
        // not advanced.
        if (m_scoreGroups[i].members.empty() || m_scoreGroups[i].members.front() != &o)
        {
            ++i;
            continue;
        }
        m_spareGroups.push_back(std::move(m_scoreGroups[i]));
        m_scoreGroups.erase(m_scoreGroups.begin() + static_cast<std::ptrdiff_t>(i));
    }
    for (ScoreGroup& g : m_scoreGroups)
        for (std::size_t i = 0; i < g.members.size(); ++i)
            if (g.members[i] == &o)
            {
                // members and cells run in parallel, so both lose the same position;
                // ShowScoreGroup reads cells[i] for members[i].
                g.members.erase(g.members.begin() + static_cast<std::ptrdiff_t>(i));
                g.cells.erase(g.cells.begin() + static_cast<std::ptrdiff_t>(i));
                break;
            }
}

void UI_ThreeMatch::StartUI()
{
    ended = false;
    if (endCatcher) endCatcher->enabled = false;
    if (m_threeMatchObject) m_threeMatchObject->SetActive(true);
    UpdateEditorButton();
    ApplyTexts(); // the text table is loaded by now, in the chosen language
}

void UI_ThreeMatch::UpdateEditorButton()
{
    if (m_editorButton) m_editorButton->SetActive(match && match->HasEditor());
}

void UI_ThreeMatch::EndUI()
{
    if (m_threeMatchObject) m_threeMatchObject->SetActive(false);
    // A page left on screen would greet the next stage: the tutorial goes idle at once.
    if (tutorial) tutorial->Tutorial_Init(false);
    // The display's routines (a booster on its way, the ad, the banner retry) end with the stage screen.
    StopAllRoutines();
    m_bannerRoutine = {};
    m_cashUseRunning = 0;
    SelectCashItem = CashItem::None;
    if (IAdManager* ads = services ? services->Ads() : nullptr) ads->Banner_Top_Hide();
}

void UI_ThreeMatch::Update(const eng::FrameTime& time)
{
    if (endCatcher) endCatcher->enabled = ended;
    if (!m_textsApplied && m_threeMatchObject && m_threeMatchObject->ActiveSelf()) ApplyTexts();
    m_hudClock += time.dt;
    // Flights advance on the fixed step whatever the frame rate, so their arrival frame does not drift.
    m_flightClock += time.dt;
    // A slow frame runs several steps and a fast one perhaps none, and the rest stays in
    // m_flightClock: at 60 steps a second, a first frame of 0.04 s gives two steps and leaves
    // about 0.007 s.
    while (m_flightClock >= kFlightStep)
    {
        m_flightClock -= kFlightStep;
        StepFlights();
    }
}

void UI_ThreeMatch::OnPressBegin(const eng::PointerInfo&)
{
    // A press counts once, after ShowEnd has set ended. The flag is cleared before GameEnd runs,
    // so a second press, or a call back into the display, no longer finds an end to handle.
    if (!ended || !game) return;
    ended = false;
    if (m_StageClear) m_StageClear->SetActive(false);
    if (m_endNote) m_endNote->SetActive(false);
    game->GameEnd();
}

// ---- Moves ----

void UI_ThreeMatch::MoveCountSetting(int cnt)
{
    if (!m_moveCountText)
    {
        m_warning = cnt < 6 && !(inBonusTime && inBonusTime());
        return;
    }
    eng::Object& o = m_moveCountText->GetObject();
    // The label pops up and settles in 0.15 s, and the new number is written at the end of that,
    // so MovesText gives the old count until then. Five moves or fewer pop to 1.5 instead of 1.2
    // and ask for the warning look.
    GetScene().Tweens().Play(eng::Sequence()
                                 .Append(eng::ScaleTo(o, cnt < 6 ? 1.5f : 1.2f, 0.1f))
                                 .Append(eng::ScaleTo(o, 1.0f, 0.05f))
                                 .OnComplete(
                                     [this, cnt]
                                     {
                                         m_moveCountText->SetFormatted("{0}", cnt);
                                         MovesAnimationSetting(cnt < 6);
                                     })
                                 .SetTarget(o.Key()));
}

// Switches the moves label between its calm and its warning look, and m_warning with it. Bonus
// time overrides a low count, and repeated calls during a warning do not stack endless tweens,
// because m_wobbling lets them start once.
void UI_ThreeMatch::MovesAnimationSetting(bool useFast)
{
    const bool warn = useFast && !(inBonusTime && inBonusTime());
    m_warning = warn;
    if (!m_moveCountText) return;
    eng::Object& o = m_moveCountText->GetObject();
    const std::uint64_t wobble = GetObject().Key(); // the wobble's own target, apart from the label's pops
    if (warn)
    {
        m_moveCountText->color = m_movesWarningColor;
        if (!m_wobbling)
        {
            m_wobbling = true;
            GetScene().Tweens().Play(eng::ScaleTo(o, 1.12f, 0.3f).SetLoops(-1, eng::LoopType::Yoyo).SetTarget(wobble));
            // The swing starts from -6 degrees because the yoyo tween runs between the angle it
            // finds and +6.
            o.SetLocalEuler({0.0f, 0.0f, -6.0f});
            GetScene().Tweens().Play(
                eng::LocalRotateTo(o, {0.0f, 0.0f, 6.0f}, 0.15f).SetLoops(-1, eng::LoopType::Yoyo).SetTarget(wobble));
        }
        return;
    }
    if (m_wobbling) GetScene().Tweens().KillTarget(wobble);
    m_wobbling = false;
    o.SetLocalScale({1.0f, 1.0f, 1.0f});
    o.SetLocalEuler({0.0f, 0.0f, 0.0f});
    m_moveCountText->color = m_movesColor;
}

eng::Color UI_ThreeMatch::MovesColor() const { return m_moveCountText ? m_moveCountText->color : eng::Color{}; }

std::string UI_ThreeMatch::MovesText() const { return m_moveCountText ? m_moveCountText->Text() : std::string{}; }

void UI_ThreeMatch::MoveWarning()
{
    if (eng::Object* b = Take(m_warningPool))
    {
        b->SetLocalScale({1.0f, 1.0f, 1.0f});
        if (HudBanner* hb = b->Get<HudBanner>()) hb->Play();
    }
    Invoke(0.5f,
           [this]
           {
               if (sound) sound("5move_reminder");
           });
}

void UI_ThreeMatch::MovePlusAni(int conut, std::function<void()> endCall)
{
    if (!m_movePlusAni)
    {
        if (endCall) endCall();
        return;
    }
    eng::Object& o = *m_movePlusAni;
    o.SetActive(true);
    if (m_movePlusText) m_movePlusText->SetFormatted("+{0}", conut);
    o.SetLocalScale({1.0f, 1.0f, 1.0f});
    GetScene().Tweens().Play(eng::Sequence()
                                 .Append(eng::ScaleTo(o, 3.0f, 0.3f).SetEase(eng::Ease::OutCubic))
                                 .AppendInterval(0.2f)
                                 .Append(eng::ScaleTo(o, 0.0f, 0.3f).SetEase(eng::Ease::InCubic))
                                 .OnComplete(
                                     [this, end = std::move(endCall)]
                                     {
                                         m_movePlusAni->SetActive(false);
                                         if (end) end();
                                     })
                                 .SetTarget(o.Key()));
}

// ---- Score ----

void UI_ThreeMatch::ScoreUIInit()
{
    for (std::size_t i = 0; i < 3; ++i)
    {
        m_starOn[i] = false;
        if (m_star[i]) m_star[i]->SetActive(false);
    }
    if (m_scoreBar) m_scoreBar->fillAmount = 0.0f;
    if (m_scoreNumber) m_scoreNumber->SetText("0");
    if (readStarScores) starScores = readStarScores();
    const std::int64_t star3 = starScores[2];
    if (star3 == 0) return;
    // The shares are measured against the third score: with 1000, 2000 and 4000 the first two
    // marks stand at 0.25 and 0.5 of the bar and the third at its end.
    Start1_Score_Percent = static_cast<float>(starScores[0]) / static_cast<float>(star3);
    Start2_Score_Percent = static_cast<float>(starScores[1]) / static_cast<float>(star3);
    if (m_score[0]) ScoreFillAmountToPosition(Start1_Score_Percent, *m_score[0], false);
    if (m_score[1]) ScoreFillAmountToPosition(Start2_Score_Percent, *m_score[1], false);
    if (m_score[2]) ScoreFillAmountToPosition(1.0f, *m_score[2], false);
}

// The bar is the target's parent and x is counted from its centre: on a bar 200 wide, a share of
// 0.25 gives -100 + 50 = -50. bOffset moves the target left by half its own width. Without a
// rectangle to measure, the width counts as 0.
void UI_ThreeMatch::ScoreFillAmountToPosition(float f, eng::Object& target, bool bOffset)
{
    const eng::Object* bar = m_scoreBar ? target.Parent() : nullptr;
    const eng::RectTransform* barRect = bar ? bar->Get<eng::RectTransform>() : nullptr;
    const float w = barRect ? barRect->Size().x : 0.0f;
    float x = -0.5f * w + f * w;
    eng::RectTransform* own = target.Get<eng::RectTransform>();
    if (bOffset && own) x -= own->Size().x * 0.5f;
    if (own)
        own->SetAnchoredPosition({x, 0.0f});
    else
        target.SetLocalPosition({x, 0.0f, 0.0f});
}

void UI_ThreeMatch::ScoreUpdate(int score)
{
    m_updateScore = static_cast<float>(score);
    eng::TweenRunner& tweens = GetScene().Tweens();
    // A total of zero or less resets instead of counting: the running tween is killed without
    // completing, since a last step would write the old total back.
    if (score <= 0)
    {
        if (m_tweenScore) tweens.Kill(m_tweenScore, eng::Complete::No);
        m_tweenScore = {};
        m_bScoreUpdate = false;
        m_currentScore = m_updateScore = 0.0f;
        for (std::size_t i = 0; i < 3; ++i)
        {
            m_starOn[i] = false;
            if (m_star[i]) m_star[i]->SetActive(false);
        }
        return;
    }
    // A count already running restarts from the value now shown toward the new total.
    if (m_bScoreUpdate && m_tweenScore) tweens.Kill(m_tweenScore, eng::Complete::No);
    m_bScoreUpdate = true;
    // The tween takes its start from m_currentScore, and StepScore writes the running value back
    // there. With 300 shown on the way to 500, a new total of 800 runs from 300 to 800 in a fresh
    // 0.3 s. The key plus one keeps the count apart from the wobble, which MovesAnimationSetting
    // kills by the plain key.
    m_tweenScore = tweens.Play(
        eng::FloatTo([this] { return m_currentScore; }, [this](float s) { StepScore(s); }, m_updateScore, 0.3f)
            .OnComplete(
                [this]
                {
                    m_bScoreUpdate = false;
                    m_tweenScore = {};
                })
            .SetTarget(GetObject().Key() + 1));
}

void UI_ThreeMatch::StepScore(float s)
{
    if (m_scoreNumber) m_scoreNumber->SetNumber(std::lround(s), true); // "N0"
    m_currentScore = s;
    const std::int64_t star3 = starScores[2];
    if (star3 <= 0) return; // no three-star score: no stars and no fill to compute
    // With 4000 as the third score, 1000 shown points give r = 0.25 and fill a quarter of the bar.
    // Stars light as the counting value passes their shares, not when the total is set. r is
    // capped at 1 after the star tests, for scores beyond the third star.
    float r = s / static_cast<float>(star3);
    if (r >= Start1_Score_Percent) SetStar(0);
    if (r >= Start2_Score_Percent) SetStar(1);
    if (r >= 1.0f) SetStar(2);
    r = std::min(r, 1.0f);
    if (m_scoreBar) m_scoreBar->fillAmount = r;
}

void UI_ThreeMatch::SetStar(int i)
{
    const auto k = static_cast<std::size_t>(i);
    // StepScore asks again at each step past a share, so the flag lets the star's pop play once;
    // ScoreUIInit or a reset in ScoreUpdate clears it. It is set even without a star object, so
    // StarShown still answers.
    if (m_starOn[k]) return;
    m_starOn[k] = true;
    eng::Object* star = m_star[k];
    if (!star) return;
    star->SetActive(true);
    star->SetLocalScale({2.0f, 2.0f, 1.0f});
    GetScene().Tweens().Play(eng::ScaleTo(*star, 1.0f, 0.3f).SetEase(eng::Ease::InQuad).SetTarget(star->Key()));
}

bool UI_ThreeMatch::StarShown(int i) const { return m_starOn[static_cast<std::size_t>(i)]; }

float UI_ThreeMatch::ScoreFill() const { return m_scoreBar ? m_scoreBar->fillAmount : 0.0f; }

std::string UI_ThreeMatch::ScoreLabel() const
{
    return m_scoreNumber ? std::string(m_scoreNumber->Text()) : std::string{};
}

// Shows the points won at a cell and merges neighbouring numbers into one sum. The popup gets its
// own tween first and then joins a group or founds one, so it returns to the pool on time whatever
// becomes of its text.
void UI_ThreeMatch::ScoreText(int score, eng::Vec3 worldPos, ColorType type)
{
    eng::Object* o = Take(m_scorePool);
    if (!o) return;
    const auto k = static_cast<std::size_t>(type);
    const std::size_t entry = (k >= 1 && k <= 6) ? k : 0;
    if (NumberText* n = o->Get<NumberText>())
    {
        n->strip = m_popupStrips[entry]; // the entry's text and outline colours
        n->SetNumber(score, false);
    }
    const eng::Vec2 p = PanelPointOfWorld({worldPos.x, worldPos.y});
    if (auto* rt = o->Get<eng::RectTransform>()) rt->SetAnchoredPosition(p);
    o->SetLocalScale({1.0f, 1.0f, 1.0f});
    eng::Object* self = o;
    // The number has faded out after 1.0 s, but the appended wait keeps the object out of the pool
    // until 2.8 s (0.5 + 0.3 + 2.0); the two inserts overlap the other steps and do not lengthen
    // the sequence.
    GetScene().Tweens().Play(
        eng::Sequence()
            .Append(eng::ScaleTo(*o, 1.2f, 0.5f).SetEase(eng::Ease::OutBounce))
            .Append(eng::ScaleTo(*o, 1.0f, 0.3f).SetEase(eng::Ease::InBounce))
            .AppendInterval(2.0f)
            .Insert(0.5f, eng::LocalMoveTo(*o, {p.x, p.y + 20.0f, 0.0f}, 0.4f).SetEase(eng::Ease::OutBounce))
            .Insert(0.7f, eng::AlphaTo(*o, 0.0f, 0.3f))
            .OnComplete(
                [this, self]
                {
                    // The fade ended at alpha 0, so the colour is made opaque again before the
                    // object is returned; its next use would otherwise start out invisible.
                    if (auto* tx = self->Get<eng::UiText>()) tx->color.a = 1.0f;
                    Give(m_scorePool, *self);
                })
            .SetTarget(o->Key()));

    // Numbers of neighbouring cells side by side read as one long number ("100100100"): a score that lands next
    // to a group still young joins it, and the group shows its sum once, in the middle of its cells.
    const float reach = PanelCellPitch() * 1.1f;
    // The age counts from the group's first number, so a long chain closes in time, and the first
    // group that fits takes the score. With a pitch of 70 and a reach of 77, cells at x 0, 70 and
    // 140 join one after another as hi grows, while a number at 140 beside a lone one at 0 stays
    // apart.
    for (ScoreGroup& g : m_scoreGroups)
    {
        if (m_hudClock - g.born > kPopupGatherSeconds) continue;
        if (p.x < g.lo.x - reach || p.x > g.hi.x + reach || p.y < g.lo.y - reach || p.y > g.hi.y + reach) continue;
        g.members.push_back(o);
        g.cells.push_back(p);
        g.sum += score;
        g.lo = {std::min(g.lo.x, p.x), std::min(g.lo.y, p.y)};
        g.hi = {std::max(g.hi.x, p.x), std::max(g.hi.y, p.y)};
        ShowScoreGroup(g);
        return;
    }
    ScoreGroup g;
    if (!m_spareGroups.empty())
    {
        g = std::move(m_spareGroups.back());
        m_spareGroups.pop_back();
        g.members.clear();
        g.cells.clear();
    }
    g.members.push_back(o);
    g.cells.push_back(p);
    g.sum = score;
    g.lo = g.hi = p;
    g.born = m_hudClock;
    // lift can grow with more than one older group: with a reach of 80, a neighbour at the same
    // height raises it to 40, and another, later in the list and standing 40 higher, makes it 80.
    g.lift = 0.0f;
    // A number that no longer gathers, right beside this one, would run into it: this one stands half a cell higher.
    for (const ScoreGroup& other : m_scoreGroups)
        if (std::fabs(p.y + g.lift - (other.lo.y + other.hi.y) * 0.5f - other.lift) < reach * 0.5f &&
            p.x >= other.lo.x - reach && p.x <= other.hi.x + reach)
            g.lift += reach * 0.5f;
    // The group is stored before it is shown, because g gives up its members in the move.
    m_scoreGroups.push_back(std::move(g));
    ShowScoreGroup(m_scoreGroups.back());
}

// The member nearest the middle draws the sum, moved to the exact middle by its offset. For two
// cells at x 0 and 70 the middle is 35, both are equally far, and the strict comparison keeps the
// first, with an offset of 35.
void UI_ThreeMatch::ShowScoreGroup(const ScoreGroup& g)
{
    const eng::Vec2 middle{(g.lo.x + g.hi.x) * 0.5f, (g.lo.y + g.hi.y) * 0.5f + g.lift};
    std::size_t lead = 0;
    float best = 1e30f;
    for (std::size_t i = 0; i < g.cells.size(); ++i)
    {
        const float dx = g.cells[i].x - middle.x, dy = g.cells[i].y - middle.y;
        if (dx * dx + dy * dy < best)
        {
            best = dx * dx + dy * dy;
            lead = i;
        }
    }
    for (std::size_t i = 0; i < g.members.size(); ++i)
        if (NumberText* n = g.members[i]->Get<NumberText>())
        {
            if (i != lead)
            {
                n->SetText({}); // counted in the sum, drawn by the lead
                continue;
            }
            n->SetNumber(g.sum, true);
            n->offset = {middle.x - g.cells[i].x, middle.y - g.cells[i].y};
        }
}

float UI_ThreeMatch::PanelCellPitch() const
{
    // Two world points 0.72 apart are carried to the panel and subtracted, so the panel's position
    // drops out and its scale remains. Without a canvas the world points come back unchanged and
    // the result is 0.72.
    const eng::Vec2 a = PanelPointOfWorld({0.0f, 0.0f});
    const eng::Vec2 b = PanelPointOfWorld({0.72f, 0.0f});
    return std::fabs(b.x - a.x);
}

float UI_ThreeMatch::TopAnchorY() const
{
    const eng::Canvas* canvas = m_topPoint ? eng::Canvas::Of(*m_topPoint) : nullptr;
    if (!canvas) return 0.0f;
    return canvas->ScreenToWorld(canvas->LocalToScreen(*m_topPoint, {0.0f, 0.0f})).y;
}

float UI_ThreeMatch::BottomAnchorY() const
{
    const eng::Canvas* canvas = m_bottomPoint ? eng::Canvas::Of(*m_bottomPoint) : nullptr;
    if (!canvas) return 0.0f;
    return canvas->ScreenToWorld(canvas->LocalToScreen(*m_bottomPoint, {0.0f, 0.0f})).y;
}

// ---- Goals ----

void UI_ThreeMatch::MissionInit(const std::vector<MissionInfo>& listInfo)
{
    m_stageNumber = stageNumber ? stageNumber() : 0;
    if (IAnalytics* analytics = IAnalytics::Instance()) analytics->LogScreen("ThreeMatch Screen ", m_stageNumber);
    if (m_stageText) m_stageText->SetText(Text(kTextStage) + " " + std::to_string(m_stageNumber));
    for (GoalItem* g : m_listGoalItem)
        g->GetObject().SetActive(false);
    const std::size_t n = std::min(listInfo.size(), m_listGoalItem.size());
    // The used slots sit centred in the goal row, at the spacing of the layout.
    const float spacing = m_goalHome.size() > 1 ? m_goalHome[1].x - m_goalHome[0].x : 0.0f;
    // With a spacing of 100, three goals stand at -100, 0 and 100, and two at -50 and 50. For no
    // goals n - 1 would wrap around, but the loop body does not run then.
    for (std::size_t i = 0; i < n; ++i)
    {
        GoalItem& g = *m_listGoalItem[i];
        g.GetObject().SetActive(true);
        if (auto* rt = g.GetObject().Get<eng::RectTransform>())
            rt->SetAnchoredPosition(
                {(static_cast<float>(i) - 0.5f * static_cast<float>(n - 1)) * spacing, m_goalHome[i].y});
        g.SetInfo(listInfo[i]);
    }
}

void UI_ThreeMatch::MissionUpdate(int index, const MissionInfo& info)
{
    // MissionInit may be given more goals than the layout has slots, so an index past the end is
    // ignored here.
    if (index < 0 || static_cast<std::size_t>(index) >= m_listGoalItem.size()) return;
    GoalItem& g = *m_listGoalItem[static_cast<std::size_t>(index)];
    g.m_info = info;
    g.SetLabel(info.count, false, true);
    eng::Object& o = g.GetObject();
    GetScene().Tweens().Play(
        eng::Sequence().Append(eng::ScaleTo(o, 1.2f, 0.1f)).Append(eng::ScaleTo(o, 1.0f, 0.05f)).SetTarget(o.Key()));
}

std::string UI_ThreeMatch::GoalLabel(int slot) const
{
    if (slot < 0 || static_cast<std::size_t>(slot) >= m_listGoalItem.size()) return {};
    const GoalItem& g = *m_listGoalItem[static_cast<std::size_t>(slot)];
    if (!g.m_count || !g.m_count->GetObject().ActiveSelf()) return {};
    return g.m_count->Text();
}

bool UI_ThreeMatch::GoalChecked(int slot) const
{
    if (slot < 0 || static_cast<std::size_t>(slot) >= m_listGoalItem.size()) return false;
    const GoalItem& g = *m_listGoalItem[static_cast<std::size_t>(slot)];
    return g.m_check && g.m_check->ActiveSelf();
}

bool UI_ThreeMatch::GoalShown(int slot) const
{
    if (slot < 0 || static_cast<std::size_t>(slot) >= m_listGoalItem.size()) return false;
    return m_listGoalItem[static_cast<std::size_t>(slot)]->GetObject().ActiveSelf();
}

// ---- Flying goal icons ----

eng::Vec2 UI_ThreeMatch::PanelPointOfWorld(eng::Vec2 world) const
{
    const eng::Canvas* canvas = m_objPanel ? eng::Canvas::Of(*m_objPanel) : nullptr;
    return canvas ? canvas->WorldToLocal(*m_objPanel, world) : world;
}

eng::Vec2 UI_ThreeMatch::PanelPointOf(const eng::Object& o) const
{
    const eng::Canvas* canvas = m_objPanel ? eng::Canvas::Of(*m_objPanel) : nullptr;
    if (!canvas) return {};
    return canvas->ScreenToLocal(*m_objPanel, canvas->LocalToScreen(o, {0.0f, 0.0f}));
}

void UI_ThreeMatch::GetMissionItemAnim(eng::Object& target, int index, MissionKind kind, int sequence, bool scale,
                                       std::function<void()> action)
{
    StartFlight(target, index, GoalItem::GetMissionSpriteName(kind), sequence, scale, false, std::move(action));
}

void UI_ThreeMatch::GetMissionItemAnim_Stele(eng::Object& target, int index, MissionKind kind, int sequence, bool scale,
                                             int steletype, std::function<void()> action)
{
    // The stele's own picture: the goal's sprite name, "_0" and its shape.
    char name[48];
    const std::string_view base = GoalItem::GetMissionSpriteName(kind);
    // The length is passed along because a string_view need not end in a zero. A base of "goal"
    // and shape 2 give "goal_02".
    const int n = std::snprintf(name, sizeof name, "%.*s_0%d", static_cast<int>(base.size()), base.data(), steletype);
    // snprintf returns the length it wanted, so a name that was cut is limited to the 47
    // characters written, and a negative result gives an empty view. The view points into this
    // function's buffer and must not be kept past the call.
    const std::string_view sprite(name, n > 0 ? std::min(static_cast<std::size_t>(n), sizeof name - 1) : 0);
    StartFlight(target, index, sprite, sequence, scale, true, std::move(action));
}

// Takes an icon from the pool, works out its path to the goal slot, starts the opening tweens and
// records a Flight that StepFlights carries on. action runs on arrival, or at once if there is no
// slot or icon to show; ClearMissionItemAnim drops it without a call.
void UI_ThreeMatch::StartFlight(eng::Object& target, int index, std::string_view sprite, int sequence, bool scale,
                                bool stele, std::function<void()> action)
{
    const bool slotOk = index >= 0 && static_cast<std::size_t>(index) < m_listGoalItem.size();
    eng::Object* item = slotOk ? Take(m_missionPool) : nullptr;
    MissionItem* mi = item ? item->Get<MissionItem>() : nullptr;
    if (!mi)
    {
        if (action) action(); // nothing to show: the goal still counts
        return;
    }
    eng::UiImage* image = mi->SetSprite(sprite);
    const eng::Canvas* canvas = eng::Canvas::Of(*m_objPanel);
    const eng::Object& slot = m_listGoalItem[static_cast<std::size_t>(index)]->GetObject();
    const eng::Vec3 tw = target.WorldPosition();
    Flight f;
    f.item = item;
    f.image = image;
    f.s = PanelPointOfWorld({tw.x, tw.y});
    f.e = PanelPointOf(slot);
    // The control point swings the path out to one side, in world units, half-way up between its ends; a stele
    // swings less (1 to 4 instead of 2 to 5) and starts slower.
    const float r = stele ? m_random.Range(1.0f, 4.0f) : m_random.Range(2.0f, 5.0f);
    const float side = m_random.Range(0, 2) == 0 ? r : -r;
    const eng::Vec2 endWorld = canvas ? canvas->ScreenToWorld(canvas->LocalToScreen(slot, {0.0f, 0.0f})) : f.e;
    // side is a world x of its own, not an offset from the ends: 3 or -3 bends the path towards
    // that side of the world's middle.
    f.c = PanelPointOfWorld({side, (tw.y + endWorld.y) * 0.5f});
    // Later icons of a sequence start slower and so arrive later: a plain one begins at 0.025 for
    // sequence 0 and at 0.01 for 5, and from 9 on at 0, where the growth in StepFlights alone gets
    // it moving.
    f.v = std::max(0.0f, (stele ? 0.02f : 0.025f) - 0.003f * static_cast<float>(sequence));
    f.action = std::move(action);
    f.token = m_flightToken;
    f.live = true;
    f.stele = stele;
    f.scale = scale;
    // The image is moved and turned if there is one, not the item itself; StepFlights has to
    // choose the same object.
    eng::Object* moved = image ? &image->GetObject() : item;
    if (auto* rt = moved->Get<eng::RectTransform>()) rt->SetAnchoredPosition(f.s);
    eng::TweenRunner& tweens = GetScene().Tweens();
    if (stele)
    {
        // Grows (when asked) and wobbles where it was uncovered: -10 degrees, six swings to +10 and back, then
        // upright, 0.8 s in all (48 fixed steps) before it flies.
        if (scale) tweens.Play(eng::ScaleTo(*moved, 1.2f, 0.2f).SetTarget(moved->Key()));
        tweens.Play(eng::Sequence()
                        .Append(eng::LocalRotateTo(*moved, {0.0f, 0.0f, -10.0f}, 0.1f))
                        .Append(eng::LocalRotateTo(*moved, {0.0f, 0.0f, 10.0f}, 0.1f).SetLoops(6, eng::LoopType::Yoyo))
                        .Append(eng::LocalRotateTo(*moved, {0.0f, 0.0f, 0.0f}, 0.1f))
                        .SetTarget(moved->Key()));
        f.waitSteps = 48;
    }
    else if (scale)
    {
        // 0.2 up, 0.5 held, 0.2 down, 0.2 held before the flight: 66 fixed steps.
        f.waitSteps = 66;
        tweens.Play(eng::Sequence()
                        .Append(eng::ScaleTo(*moved, 1.3f, 0.2f).SetEase(eng::Ease::OutQuart))
                        .AppendInterval(0.5f)
                        .Append(eng::ScaleTo(*moved, 1.0f, 0.2f).SetEase(eng::Ease::InQuart))
                        .SetTarget(moved->Key()));
    }
    for (Flight& slotF : m_flights)
        if (!slotF.live)
        {
            slotF = std::move(f);
            return;
        }
    m_flights.push_back(std::move(f));
}

void UI_ThreeMatch::StepFlights()
{
    for (Flight& f : m_flights)
    {
        if (!f.live) continue;
        if (f.token != m_flightToken)
        {
            // Cleared by a restart: its icon is back in the pool and its goal slot belongs to the new stage.
            f.live = false;
            f.action = nullptr;
            continue;
        }
        if (f.waitSteps > 0)
        {
            // A plain icon leaves here on its last waiting step too and first moves one step
            // later; a stele goes on to fly in the same step in which its wait ends.
            if (--f.waitSteps > 0 || !f.stele) continue;
            // The stele has wobbled: it shrinks a little (when it grew) and drops away as it starts to fly.
            eng::Object* moved = f.image ? &f.image->GetObject() : f.item;
            if (f.scale) GetScene().Tweens().Play(eng::ScaleTo(*moved, 0.8f, 0.2f).SetTarget(moved->Key()));
            if (sound) sound("object_down");
        }
        // d is the share of the path covered: v is added per step and itself grows by 0.01 per
        // second. From d = 0 at 60 steps a second, a plain icon of sequence 0 passes 1 in step 36,
        // after about 0.6 s, and one of sequence 9 in step 110.
        f.v += 0.01f * kFlightStep;
        f.d += f.v;
        eng::Object* moved = f.image ? &f.image->GetObject() : f.item;
        moved->SetLocalEuler({0.0f, 0.0f, f.d * 360.0f});
        if (auto* rt = moved->Get<eng::RectTransform>()) rt->SetAnchoredPosition(Bezier::Bezier2(f.s, f.c, f.e, f.d));
        if (f.d > 1.0f)
        {
            // The flight is closed and its icon returned before the action runs, and the action is
            // moved to a local. If it clears the flights, this one is not returned again, and the
            // function being run is not destroyed under itself.
            f.live = false;
            Give(m_missionPool, *f.item);
            std::function<void()> action = std::move(f.action);
            f.action = nullptr;
            if (action) action();
        }
    }
}

void UI_ThreeMatch::ClearMissionItemAnim()
{
    // Pending actions are dropped without being run, since they belong to the goals of the attempt
    // being cleared. The raised token tells flights started before from those started after.
    ++m_flightToken;
    for (Flight& f : m_flights)
        if (f.live)
        {
            f.live = false;
            f.action = nullptr;
            if (f.item) Give(m_missionPool, *f.item);
        }
}

int UI_ThreeMatch::FlightsInFlight() const
{
    return static_cast<int>(std::count_if(m_flights.begin(), m_flights.end(), [](const Flight& f) { return f.live; }));
}

int UI_ThreeMatch::ActivePopups() const { return static_cast<int>(m_activePopups.size()); }

// ---- Praise and banners ----

UI_ThreeMatch::ComboPraise UI_ThreeMatch::ComboFor(int combo)
{
    static constexpr std::string_view kSounds[] = {"compose_well_done", "compose_perfect", "compose_victory",
                                                   "compose_fantastic", "compose_amazing", "compose_follow me"};
    // Combos below 4 get no praise, 4 takes the first entry, 9 the sixth, and anything longer
    // stays on the sixth.
    if (combo < 4) return {};
    const int index = std::min(combo - 4, 5);
    return {index, kSounds[index]};
}

bool UI_ThreeMatch::SetComboText(int combo)
{
    if (!m_UseComboText) return false;
    const ComboPraise praise = ComboFor(combo);
    if (praise.index < 0) return false;
    if (eng::Object* o = Take(m_comboPool))
        if (ComboText* c = o->Get<ComboText>()) c->Play(praise.index);
    if (sound) sound(praise.sound);
    return true;
}

void UI_ThreeMatch::SetShuffling()
{
    if (eng::Object* b = Take(m_shufflePool))
        if (HudBanner* hb = b->Get<HudBanner>()) hb->Play();
}

void UI_ThreeMatch::SetBonusTime()
{
    if (eng::Object* b = Take(m_bonusPool))
        if (HudBanner* hb = b->Get<HudBanner>()) hb->Play();
}

float UI_ThreeMatch::StageClearWait() const
{
    // As long as the banner's own animation (the first controller on it or below it), else a fixed 3 s.
    const eng::Animator* animator = m_StageClear ? m_StageClear->Get<eng::Animator>() : nullptr;
    if (!animator && m_StageClear) animator = m_StageClear->GetInChildren<eng::Animator>(true);
    const float length = animator ? animator->CurrentStateLength() : 0.0f;
    return length > 0.0f ? length : kStageClearShown;
}

void UI_ThreeMatch::StageClearEvent(std::function<void()> done)
{
    if (!m_StageClear)
    {
        if (done) done();
        return;
    }
    m_StageClear->SetActive(true);
    m_StageClear->SetLocalScale({1.0f, 1.0f, 1.0f});
    Invoke(StageClearWait(),
           [this, done = std::move(done)]
           {
               // ShowEnd may have taken the banner over during the wait; with ended set it stays
               // up together with the end note.
               if (!ended) m_StageClear->SetActive(false);
               if (done) done();
           });
}

void UI_ThreeMatch::SetMatchPause(bool shown)
{
    if (m_MatchPause) m_MatchPause->SetActive(shown);
}

void UI_ThreeMatch::ShowEnd(int titleId, bool clear)
{
    ended = true;
    if (clear && m_StageClear)
    {
        m_StageClear->SetActive(true);
        m_StageClear->SetLocalScale({0.3f, 0.3f, 1.0f});
        GetScene().Tweens().Play(
            eng::ScaleTo(*m_StageClear, 1.0f, 0.35f).SetEase(eng::Ease::OutBack).SetTarget(m_StageClear->Key()));
    }
    if (m_endNote)
    {
        m_endNote->SetActive(true);
        // A cleared stage has its title on the StageClear banner, so the note just asks for a tap;
        // a lost one gets its title on a line above that.
        const std::string title = clear ? std::string{} : Text(titleId) + "\n";
        SetTextOf(m_endNote->FindChild("Text"), title + Text(kTextTapToGoOn));
    }
}

void UI_ThreeMatch::OnGameClear(int, int) { ShowEnd(kTextStageClear, true); }

void UI_ThreeMatch::OnGameFail(FailType)
{
    ShowEnd(kTextFailed, false);
    if (onFail) onFail();
}

bool UI_ThreeMatch::IsTutorial() const { return tutorial && tutorial->isTutorial(); }

bool UI_ThreeMatch::Tutorial_Start(int stage, int startPage, int endPage)
{
    return tutorial && tutorial->Tutorial_Start(stage, startPage, endPage);
}

bool UI_ThreeMatch::TrySwitchingApply(Item* a, Item* b) { return !tutorial || tutorial->TrySwitchingApply(a, b); }

void UI_ThreeMatch::TutorialSwitchingApply(Item* a, Item* b)
{
    if (tutorial) tutorial->SwitchingApply(a, b);
}

void UI_ThreeMatch::Tutorial_End()
{
    if (tutorial) tutorial->Tutorial_End();
}

// Brings the display back to its state before an attempt, also when the last one was broken off
// halfway: icons in the air return without running their actions, the low-moves warning ends and
// the booster counts start again.
void UI_ThreeMatch::UI_Init()
{
    ended = false;
    UpdateEditorButton();
    ClearMissionItemAnim();
    MovesAnimationSetting(false);
    if (m_StageClear) m_StageClear->SetActive(false);
    if (m_endNote) m_endNote->SetActive(false);
    if (m_movePlusAni) m_movePlusAni->SetActive(false);
    if (m_MatchPause) m_MatchPause->SetActive(false);
    // The stop comes before the counters and booster slots are set, so no old routine can change
    // them afterwards, and before StartBanner, as it would also end a routine begun there.
    StopAllRoutines(); // what an abandoned attempt left running
    m_cashUseRunning = 0;
    CashItemInit();
    for (int i = 0; i < PlayerAssetManager::ITEM_IDX_MAX; ++i)
        CashItemUpdate(i);
    m_cashUseCnt.fill(0);
    if (m_Block) m_Block->SetActive(false);
    if (m_jellyMonText) m_jellyMonText->SetActive(false);
    SelectCashItem = CashItem::None;
    SelectCashItemObject = nullptr;
    SetAdBtn(false);
    StartBanner();
}

} // namespace m3
