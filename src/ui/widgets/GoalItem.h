#pragma once
#include <string_view>

#include "engine/scene/Component.h"
#include "stage/MissionInfo.h"

namespace eng
{
class UiImage;
class UiText;
class Object;
} // namespace eng

namespace m3
{

// One goal slot of the head-up display: the goal's icon, the count still to clear, a check mark at zero.
class GoalItem final : public eng::ComponentT<GoalItem>
{
public:
    eng::UiImage* m_sprite = nullptr; // borrowed from the slot's children
    eng::UiText* m_count = nullptr;
    eng::Object* m_check = nullptr;
    MissionInfo m_info;

    void Bind(); // finds Icon, Count and Check below the slot
    void SetInfo(const MissionInfo& info);
    void SetSprite(MissionKind kind);
    void SetLabel(int num, bool per, bool eff);
    // The icon of a goal kind; the empty name for a kind outside 1 to 40.
    [[nodiscard]] static std::string_view GetMissionSpriteName(MissionKind kind);
};

} // namespace m3
