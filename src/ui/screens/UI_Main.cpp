/*
 * Drives the loading bar and then sends the player into a stage or to the world map.
 * ProgressLoading empties and shows the bar, ProgressState moves it one step per call, and
 * ProgressLoadingEnd hides it and leaves through ChanageState.
 */
#include "ui/screens/UI_Main.h"

#include <algorithm>

#include "core/GameManager.h"
#include "core/SceneContext.h"
#include "core/TableDataManager.h"
#include "engine/scene/Scene.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "ui/screens/StageItemManager.h"
#include "ui/widgets/TextLocalization.h"

namespace m3
{

UI_Main* UI_Main::Instance()
{
    SceneContext* context = SceneContext::Current();
    return context ? context->Find<UI_Main>() : nullptr;
}

void UI_Main::ShowScreen(bool on)
{
    if (eng::Object* o = GetScene().Get(screen)) o->SetActive(on);
}

void UI_Main::OnActivated() { ShowScreen(true); }
void UI_Main::OnDeactivated() { ShowScreen(false); }

void UI_Main::ShowBar(bool on)
{
    if (eng::Object* bg = GetScene().Get(Progress_barbg)) bg->SetActive(on);
    if (Progress_bar) Progress_bar->GetObject().SetActive(on);
}

bool UI_Main::BarShown() const
{
    // The background answers for the whole bar when there is one, otherwise the bar image does.
    const eng::Object* bg = GetScene().Get(Progress_barbg);
    return bg ? bg->ActiveSelf() : Progress_bar && Progress_bar->GetObject().ActiveSelf();
}

float UI_Main::Fill() const { return m_fill; }

void UI_Main::ShowLabel()
{
    if (!label) return;
    // With no localizing data loaded yet the label is blanked; later steps call this again and
    // fill it in.
    if (tables && !tables->m_LocalizingData.empty())
        label->Change();
    else if (label->m_text)
        label->m_text->SetText("");
}

void UI_Main::ProgressLoading()
{
    m_fill = 0.0f;
    if (Progress_bar) Progress_bar->fillAmount = 0.0f;
    ShowBar(true);
    ShowLabel();
}

void UI_Main::ProgressState()
{
    ++m_Process;
    // With m_MaxProcess 4, the third step gives 0.75. A fifth gives 1.25, which Fill reports as it
    // is while the image stops at 1.
    m_fill = m_MaxProcess > 0 ? static_cast<float>(m_Process) / static_cast<float>(m_MaxProcess) : 1.0f;
    if (Progress_bar) Progress_bar->fillAmount = std::min(1.0f, m_fill);
    ShowLabel();
}

void UI_Main::ProgressLoadingEnd()
{
    ShowBar(false);
    // Runs before ChanageState, so a startStage set in here still counts.
    if (onLoadingEnd) onLoadingEnd();
    ChanageState();
}

void UI_Main::ChanageState()
{
    if (sound) sound("play_click");
    // Rebuilds the list from the save before any state change.
    if (stageList) stageList->Init(false);
    if (!game) return;
    const bool first = game->m_GameData.gameOption.GamePlayFirst;
    // A requested startStage wins; a first-time player without one gets stage 1.
    if (startStage || first)
    {
        game->SetGameState(GAMESTATE::ThreeMatch);
        game->GameStart(startStage.value_or(1));
        return;
    }
    game->SetGameState(GAMESTATE::WorldMap);
}

} // namespace m3
