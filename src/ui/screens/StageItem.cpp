/*
 * Paints one stage of the map list and turns taps on its button into play. Bind looks up the
 * children by name once, at creation; Init then repaints them for whichever stage the grid gives
 * the item, so it has to set every part again each time. The manager's CompleteStage decides
 * between cleared, next and locked, and the save gives the stars. The shake and the star replay
 * run over time, and OnDeactivated ends what they leave behind.
 */
#include "ui/screens/StageItem.h"

#include <cstdint>
#include <string>

#include "core/GameManager.h"
#include "core/StageSaveData.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollGrid.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "ui/screens/MapPath.h"
#include "ui/screens/StageItemManager.h"

namespace m3
{
namespace
{

constexpr std::uint64_t kShakeKey = 11; // the refusal's shake, apart from the button's own press tweens
constexpr float kShakeSeconds = 0.4f;

void Show(eng::Object* o, bool on)
{
    if (o) o->SetActive(on);
}

} // namespace

// Only the base is copied: manager, handles and click token start at their defaults, and hasData
// is false until Init runs.
StageItem::StageItem(const StageItem& other) : eng::ComponentT<StageItem>(other) {}

// The button is a child of the item: it goes with it, and its handler with it.
StageItem::~StageItem() = default;

eng::Object* StageItem::Get(eng::ObjectHandle h) const { return h ? GetScene().Get(h) : nullptr; }

float StageItem::NodeOffsetX(int stage) { return MapPath::NodeX(stage); }

void StageItem::Bind()
{
    eng::Object& o = GetObject();
    const auto handle = [&o](std::string_view path)
    {
        eng::Object* c = o.FindChild(path);
        return c ? c->GetHandle() : eng::ObjectHandle{};
    };
    m_Node = handle("Node");
    m_Back = handle("Node/Back");
    m_Cover = handle("Node/Cover");
    m_Select = handle("Node/Select");
    m_StarObj = handle("Node/Stars");
    m_Path = handle("Path");
    m_Button = handle("Node");
    if (eng::Object* label = o.FindChild("Node/Label")) m_StageNum = label->Get<eng::UiText>();
    m_Stars.clear();
    // A missing slot is skipped, so the place in m_Stars counts, not the name: without "Star1",
    // "Star2" sits at index 1 and lights from two stars on.
    for (int i = 0; i < StageSaveData::kMaxStars; ++i)
        if (eng::Object* s = o.FindChild("Node/Stars/Star" + std::to_string(i))) m_Stars.push_back(s->GetHandle());
    if (eng::Object* b = Get(m_Button))
        if (auto* button = b->Get<eng::Button>())
            m_click = button->onClick.Subscribe([this] { OnStageStartButtonClick(); });
}

void StageItem::OnCreated() { Bind(); }

void StageItem::Init(const StageData* data)
{
    if (!data)
    {
        hasData = false;
        GetObject().SetActive(false);
        return;
    }
    // Copied before anything is changed, since data may point into the manager's own list, which
    // is written further down, or at stageData itself.
    stageData = *data;
    hasData = true;
    const int complete = manager ? manager->CompleteStage : 0;
    const int stage = stageData.stageNum;
    // With 5 stages complete, 1 to 5 are open and 6 counts as locked here too; the select step
    // below takes its cover off again. Without a manager every stage is locked.
    const bool locked = complete < stage;
    stageData.isOpen = !locked;
    stageData.startCount = 0;
    GameManager* game = manager ? manager->game : nullptr;
    if (stageData.isOpen && game && game->prefs)
        stageData.startCount = game->m_GameData.SSD_GetData(*game->prefs, stage).m_bestStartCnt;
    // Stage 0 would turn into a huge index in the cast, so this one comparison guards both ends of
    // the list.
    if (manager && static_cast<std::size_t>(stage - 1) < manager->m_StageDatas.size())
        manager->m_StageDatas[static_cast<std::size_t>(stage - 1)] = stageData;

    Show(Get(m_Cover), locked);
    Show(Get(m_StarObj), stageData.isOpen);
    Show(Get(m_Back), stageData.isOpen);
    if (eng::Object* select = Get(m_Select))
    {
        const bool next = stage == complete + 1;
        select->SetActive(next);
        if (next)
        {
            Show(Get(m_StarObj), false);
            Show(Get(m_Cover), false);
        }
    }
    if (m_StageNum)
    {
        if (manager) m_StageNum->labels = manager->labels;
        m_StageNum->SetText(std::to_string(stage));
    }
    // With two stars, indexes 0 and 1 are lit and 2 is not. A slot with a child stays visible and
    // only the child is switched; a slot without one is switched itself.
    for (std::size_t i = 0; i < m_Stars.size(); ++i)
    {
        eng::Object* slot = Get(m_Stars[i]);
        if (!slot) continue;
        const bool lit = static_cast<int>(i) < stageData.startCount;
        const auto& children = slot->Children();
        if (!children.empty())
        {
            slot->SetActive(true);
            children.front()->SetActive(lit);
        }
        else
            slot->SetActive(lit);
    }

    // The road winds: this stage's button swings to its side, and dots along the road lead down to the next one.
    const float x = NodeOffsetX(stage);
    if (eng::Object* node = Get(m_Node))
    {
        GetScene().Tweens().KillTarget(node->Key() + kShakeKey); // a recycled button stands still where it belongs
        eng::RectTransform::Ensure(*node).SetAnchoredPosition({x, 0.0f});
    }
    if (eng::Object* path = Get(m_Path))
    {
        const int last = manager ? manager->LastStage : stage;
        path->SetActive(stage < last);
        // The height of one grid row, which is the drop to the next stage's button; 150 stands in
        // without a grid.
        const float pitch =
            manager && manager->m_gridView ? manager->m_gridView->itemSize.y + manager->m_gridView->spacing.y : 150.0f;
        const auto& dots = path->Children();
        for (std::size_t i = 0; i < dots.size(); ++i)
        {
            // Dividing by one more than the dot count keeps the dots off both buttons: four dots
            // get t = 0.2, 0.4, 0.6 and 0.8, which at a pitch of 150 puts them 30, 60, 90 and 120
            // below.
            const float t = static_cast<float>(i + 1) / static_cast<float>(dots.size() + 1);
            const float u = static_cast<float>(stage) + t;
            eng::RectTransform::Ensure(*dots[i]).SetAnchoredPosition({MapPath::RoadX(u), -pitch * t});
            if (auto* img = dots[i]->Get<eng::UiImage>())
                img->color =
                    complete >= stage ? eng::Color{1.0f, 0.85f, 0.35f, 1.0f} : eng::Color{0.93f, 0.72f, 0.88f, 0.95f};
        }
    }
    GetObject().SetActive(true);
}

// Repeats Init once, on the item's first frame with Update, so that it reads CompleteStage and the
// save again; m_started is never reset, so later recycling relies on the grid's call alone.
void StageItem::Update(const eng::FrameTime&)
{
    if (m_started) return;
    m_started = true;
    if (hasData) Init(&stageData);
}

void StageItem::OnStageStartButtonClick()
{
    if (!manager || !hasData) return;
    if (manager->StartStage(stageData.stageNum)) return;
    // StartStage also refuses while taps are off, and then nothing shakes. With 5 stages complete,
    // a tap on 6 starts it and a tap on 7 is refused visibly.
    if (manager->IsLocked(stageData.stageNum) && manager->game && manager->game->IsTouch) Refuse();
}

void StageItem::Refuse()
{
    eng::Object* node = Get(m_Node);
    if (!node) return;
    // A quick sideways "no": the button stays where it was, and the stage does not open.
    eng::TweenRunner& tweens = GetScene().Tweens();
    // Finishes a shake still running, so that quick taps don't start the next one from a displaced
    // position.
    tweens.KillTarget(node->Key() + kShakeKey, eng::Complete::Yes);
    tweens.Play(eng::ShakePosition(*node, kShakeSeconds, {14.0f, 0.0f, 0.0f}, 28).SetTarget(node->Key() + kShakeKey));
    // The manager is not checked here because the click handler, the only caller, has already done
    // so.
    if (manager->sound) manager->sound("button_click");
}

bool StageItem::IsShaking() const
{
    const eng::Object* node = Get(m_Node);
    return node && GetScene().Tweens().IsTweening(node->Key() + kShakeKey);
}

void StageItem::StarDisplay() { StartRoutine(IStarDisplay()); }

// Holds IsTouch off for the whole replay, which makes StartStage refuse taps. Each slot takes a
// frame plus 0.3 s, lit or not, so three slots last about 0.9 s. Slots are looked up again after
// each wait, as they may be gone by then.
eng::Routine StageItem::IStarDisplay()
{
    GameManager* game = manager ? manager->game : nullptr;
    if (game) game->IsTouch = false;
    m_replaying = true;
    for (eng::ObjectHandle h : m_Stars)
        Show(Get(h), false);
    for (std::size_t i = 0; i < m_Stars.size(); ++i)
    {
        co_await eng::NextFrame{};
        if (static_cast<int>(i) < stageData.startCount)
        {
            if (eng::Object* slot = Get(m_Stars[i]))
            {
                slot->SetActive(true);
                if (!slot->Children().empty()) slot->Children().front()->SetActive(true);
            }
        }
        if (manager && manager->sound) manager->sound("star_c");
        co_await eng::WaitSeconds{0.3f};
    }
    m_replaying = false;
    if (game) game->IsTouch = true;
}

// Only the item whose own replay is running turns IsTouch back on; any other item leaving the view
// must not, or it would allow taps in the middle of that replay.
void StageItem::OnDeactivated()
{
    if (eng::Object* node = Get(m_Node)) GetScene().Tweens().KillTarget(node->Key() + kShakeKey, eng::Complete::Yes);
    // A replay cut short (the item scrolled away and was recycled, or the map closed) must not leave the stage
    // buttons dead.
    if (!m_replaying) return;
    m_replaying = false;
    if (manager && manager->game) manager->game->IsTouch = true;
}

bool StageItem::CoverShown() const
{
    const eng::Object* o = Get(m_Cover);
    return o && o->ActiveSelf();
}
bool StageItem::SelectShown() const
{
    const eng::Object* o = Get(m_Select);
    return o && o->ActiveSelf();
}
bool StageItem::StarRowShown() const
{
    const eng::Object* o = Get(m_StarObj);
    return o && o->ActiveSelf();
}
bool StageItem::BackShown() const
{
    const eng::Object* o = Get(m_Back);
    return o && o->ActiveSelf();
}
// Follows the two slot layouts of Init: an active slot with a child counts only if the child is
// active, so two stars on three visible slots give 2.
int StageItem::StarsLit() const
{
    int n = 0;
    for (eng::ObjectHandle h : m_Stars)
    {
        const eng::Object* slot = Get(h);
        if (!slot || !slot->ActiveSelf()) continue;
        if (slot->Children().empty() || slot->Children().front()->ActiveSelf()) ++n;
    }
    return n;
}

} // namespace m3
