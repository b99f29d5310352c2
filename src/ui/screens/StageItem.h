#pragma once
#include <vector>

#include "engine/core/Event.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "ui/screens/StageData.h"

namespace eng
{
class UiText;
}

namespace m3
{

class StageItemManager;

// One stage button of the world map's list, on the grid's item template. Its children by name: "Node" (what
// winds left and right along the path; its Button starts the stage) with "Back" (a cleared stage), "Cover"
// (locked), "Select" (the next stage), "Label" and "Stars" (three slots "Star0".."Star2", each with a child, the
// star itself); and "Path" (dots along the road to the next stage).
class StageItem final : public eng::ComponentT<StageItem>
{
public:
    StageItem() = default;
    StageItem(const StageItem& other); // settings only: the copy finds its own children
    StageItem& operator=(const StageItem&) = delete;
    ~StageItem() override;

    StageItemManager* manager = nullptr; // borrowed; set by the list when it hands the item out
    StageData stageData;
    bool hasData = false;

    void Init(const StageData* data); // null hides the item
    void OnStageStartButtonClick();   // starts an open stage; a locked one shakes its button with a sound
    [[nodiscard]] bool IsShaking() const;
    void StarDisplay(); // replays the stars one by one
    [[nodiscard]] bool IsReplaying() const { return m_replaying; }
    // How far a stage's button sits from the list's middle: the path winds.
    [[nodiscard]] static float NodeOffsetX(int stage);

    // What the item shows (tests).
    [[nodiscard]] bool CoverShown() const;
    [[nodiscard]] bool SelectShown() const;
    [[nodiscard]] bool StarRowShown() const;
    [[nodiscard]] bool BackShown() const;
    [[nodiscard]] int StarsLit() const; // slots whose star is shown

    void OnCreated() override;
    void OnDeactivated() override;
    void Update(const eng::FrameTime&) override;

private:
    eng::Routine IStarDisplay();
    void Refuse();
    void Bind();
    [[nodiscard]] eng::Object* Get(eng::ObjectHandle h) const;

    std::vector<eng::ObjectHandle> m_Stars;
    eng::ObjectHandle m_StarObj, m_Cover, m_Back, m_Select, m_Node, m_Path, m_Button;
    eng::UiText* m_StageNum = nullptr;
    eng::Event<>::Token m_click = 0;
    bool m_started = false; // ran Init on its first frame
    bool m_replaying = false;
};

} // namespace m3
