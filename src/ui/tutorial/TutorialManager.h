#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"
#include "ui/hud/IStageTutorial.h"
#include "ui/tutorial/TutorialInfo.h"
#include "ui/windows/ITutorialManager.h"

namespace eng
{
class Object;
class UiText;
} // namespace eng

namespace m3
{

class Board;
class IHudServices;
class Item;
class MatchManager;
class UI_ThreeMatch;

// Runs a stage's guided pages: a dark layer over the screen with holes over chosen board cells and display
// elements (touches pass only through the holes), a talk box with the guide, a finger showing the swap to make, a
// bobbing arrow, and Next and Skip. While a page asks for a swap only the swap of its marked cells is accepted,
// and making it moves the tutorial on. A page may also force the colours of the next spawned pieces, focus
// pieces, and colour pieces so that the taught swap matches; a tutorial stage may unlock a booster slot.
//
// The layer's own space ("Root/Layer") has 69.5 units to a board cell with its origin at the world origin, so
// the cell formulas land on the board whatever the screen; the pieces of the page are made from the layout
// "ui/Tutorial" (Build).
class TutorialManager final : public eng::ComponentT<TutorialManager>, public ITutorialManager, public IStageTutorial
{
public:
    static constexpr float kCell = 69.5f; // layer units per board cell
    static constexpr float kHalfCell = 34.75f;
    static constexpr float kWorldCell = 0.72f;
    static constexpr int kTextNext = 91;
    static constexpr int kTextSkip = 92;
    static constexpr int kTextLast = 93;

    // Wiring (borrowed; each may be null).
    MatchManager* MatchMgr = nullptr;
    UI_ThreeMatch* hud = nullptr;
    eng::Object* hudRoot = nullptr; // the display's layout root, where target anchors are looked up
    IHudServices* services = nullptr;
    std::function<std::string(int id)> localize;
    std::function<void(std::string_view clip)> sound;

    TutorialManager() = default;
    TutorialManager(const TutorialManager& other); // the pages and settings; the copy binds no layout

    // Binds the manager to a copy of the layout (its root object).
    void Build(eng::Object& layoutRoot);
    // The pages of every stage; empty pages (no stage) are dropped.
    void SetBook(TutorialBook book);
    [[nodiscard]] const std::vector<TutorialInfo>& Pages() const { return List_TutoInfo; }
    [[nodiscard]] const std::vector<int>& UnlockStages() const { return TutorialItemUnlockStage; }

    // ---- The running tutorial ----
    [[nodiscard]] bool isTutorial() const override { return m_isTutorial; }
    [[nodiscard]] bool Tutorial_Start(int stage, int start_page, int end_page) override;
    void Tutorial_Set(const std::vector<TutorialInfo>& list);
    void Tutorial_End() override;
    void Tutorial_Init(bool pageinit) override;
    [[nodiscard]] bool TrySwitchingApply(const Item* a, const Item* b) const override;
    void SwitchingApply(const Item* a, const Item* b) override;
    void OnClick_Next();
    void OnClick_Skip() override;
    void ApplyItemCover(int stage, bool data, bool effect);
    static void SetBtnPostion(eng::Object& obj, int index); // x 0 for -1, +120 for 0, -120 otherwise
    [[nodiscard]] const TutorialInfo* GetTutorialInfo(int stage, int page) const;
    // For --autoplay: makes the page's swap, or presses Next where the page has none.
    void AutoPlay();

    // ---- What is shown (tests, state dump) ----
    [[nodiscard]] const TutorialInfo* CurrentPage() const { return m_current ? &*m_current : nullptr; }
    [[nodiscard]] bool PageEnding() const { return m_ending; }
    [[nodiscard]] int TouchedCountLeft() const { return TouchedCount; }
    [[nodiscard]] int CurrentIndex() const { return CurrentInfoIndex; }
    [[nodiscard]] const std::vector<eng::Vec3>& TouchPoints() const { return m_touchPoints; } // layer units
    // The holes of the shown page, as rectangles of the layer's space (corner, size).
    [[nodiscard]] std::vector<eng::Rect> HoleRects() const;
    // The same holes, and what stands over the board (talk box, guide, buttons), as rectangles of the screen.
    [[nodiscard]] std::vector<eng::Rect> HoleScreenRects() const;
    [[nodiscard]] std::vector<eng::Rect> TalkScreenRects() const;
    [[nodiscard]] bool RootShown() const;
    [[nodiscard]] bool NextShown() const;
    [[nodiscard]] bool SkipShown() const;
    [[nodiscard]] bool FingerShown() const;
    [[nodiscard]] bool ArrowShown() const;
    [[nodiscard]] bool TalkBoxShown() const;
    [[nodiscard]] float NextX() const;
    [[nodiscard]] float SkipX() const;
    [[nodiscard]] std::string NextText() const;
    [[nodiscard]] std::string TalkText() const;
    [[nodiscard]] eng::Object* Layer() const { return m_layer; }
    [[nodiscard]] eng::Object* NextButton() const { return Btn_Next; }
    // A point of the layer's space in world units, and in Root's space (where the layer's children are drawn).
    [[nodiscard]] eng::Vec3 LayerToWorld(eng::Vec3 p) const;
    [[nodiscard]] eng::Vec3 LayerToRoot(eng::Vec3 p) const;

private:
    eng::Routine Co_Tutorial_End();
    void FitLayer();
    void AddHole(eng::Vec3 localCorner, eng::Vec2 size);
    void ClearHoles();
    void PlaceOnLayer(eng::Object& o, eng::Vec3 layerPoint) const; // a Root child at a layer point
    [[nodiscard]] std::string Text(int id) const;
    void Sound(std::string_view clip) const;
    void Paint(const TutorialInfo& page);
    void PlaceButtons(bool underTalkBox);
    [[nodiscard]] eng::Object* FindTarget(int stage, int page, int index) const;
    void StopFinger();
    void StopArrow();
    [[nodiscard]] Board* CellOf(const BoardInfo& b) const;
    [[nodiscard]] std::vector<Item*> TouchPieces() const;

    std::vector<TutorialInfo> List_TutoInfo;
    std::vector<int> TutorialItemUnlockStage;
    std::vector<TutorialTarget> List_Tutorial_Target;
    std::optional<TutorialInfo> m_current; // CurrentInfo: the page shown
    std::vector<TutorialInfo> List_CurrentInfo;
    int CurrentInfoIndex = 0;
    int TouchedCount = 0;
    bool m_isTutorial = false;
    bool isDirty = false;
    bool m_ending = false; // Co_Tutorial_End runs

    eng::Object* Root = nullptr;
    eng::Object* m_layer = nullptr; // Root's child in layer units; the holes sit under it
    eng::Object* Finger = nullptr;
    eng::Object* Arrow = nullptr;
    eng::Object* TalkBox = nullptr;
    eng::UiText* m_talkText = nullptr;
    eng::Object* Btn_Next = nullptr;
    eng::Object* Btn_Skip = nullptr;
    eng::UiText* m_nextLabel = nullptr;
    eng::UiText* m_skipLabel = nullptr;
    float m_buttonY = 0.0f; // the buttons' height when no talk box is shown
    eng::Object* Char_Left = nullptr;
    eng::Object* Char_Right = nullptr;
    eng::Object* PF_Mask = nullptr; // the hole template
    std::vector<eng::Object*> List_Mask;
    std::vector<eng::Object*> m_freeMasks;
    std::vector<eng::Vec3> m_touchPoints;
    eng::TweenId Finger_Seq{};
    eng::RoutineId m_endRoutine{};
};

} // namespace m3
