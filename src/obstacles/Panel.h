#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "obstacles/PanelClass.h"
#include "stage/ColorType.h"
#include "stage/MissionKind.h"
#include "stage/MissionType.h"
#include "stage/PanelType.h"

namespace eng
{
class SpriteRenderer;
class WorldMask;
} // namespace eng

namespace m3
{

class Board;
class Panel;
class PlayContext;
class EffectManager;

using PanelBrustCallback = std::function<void(bool isbrust, Panel* panel)>;

// Base of every cell layer and marker: nine permission flags the cell combines, a defence that hits wear down,
// and the operations through which the board hits, reports and animates it. Pooled; bound to a cell by Init.
class Panel : public eng::Component
{
public:
    // Template settings.
    std::vector<std::string> List_Sprite; // SetSprite(def) shows entry def - 1
    int CreateScore = 0;
    int DestoryScore = 0;
    bool ItemExist = true;
    bool ItemDrop = true;
    bool ItemMatch = true;
    bool ItemSwitch = true;
    bool ItemBrust = true;
    bool PanelBrust = true;
    bool PanelDestroy = true;
    bool ArountBrust = true;
    bool TogetherMission = true;

    // State.
    eng::SpriteRenderer* m_SpriteRender = nullptr; // borrowed: first sprite among the children; may be null
    Board* m_Board = nullptr;                      // borrowed: the cell
    PanelType m_PanelType = PanelType::Default_Full;
    int Defence = 1;
    int Value = 0;
    bool bShaking = false;

    [[nodiscard]] virtual PanelClass Kind() const = 0;
    [[nodiscard]] std::uint32_t BindSerial() const { return m_bindSerial; }
    [[nodiscard]] const std::uint32_t& BindSerialRef() const { return m_bindSerial; }

    // Virtual operations, in slot order.
    void OnCreated() override;
    virtual void Init(Board* board, PanelType type, int def, int val, const std::string& addInfo);
    // One hit; arroundRoot is the neighbour whose burst caused it (null for a direct hit). Kinds that take hits
    // call Complete exactly once; the base never does, so a kind that keeps it must never be hit.
    virtual void Brust(Board* arroundRoot, PanelBrustCallback Complete);
    virtual void Create() {}
    virtual void MissionApply() {}
    virtual void SetSprite(int def);
    virtual void AddAction() {}
    virtual void PlaySpriteAni(float interval);
    virtual void PlayEffect() {}

    void OnDeactivated() override;

    // Non-virtual operations.
    void SetVisible(bool visible);
    void Shake(float power, float duration, int count);
    void OnPressBegin(const eng::PointerInfo& info) override; // an armed booster hits this cell

protected:
    Panel() = default;
    Panel(const Panel&) = default;
    [[nodiscard]] eng::Object* SpriteObject() const; // the object of m_SpriteRender; may be null
    // The mask on the child named "mask"; null when the template has none.
    [[nodiscard]] eng::WorldMask* FindMask() const;
    // Anchors a mask at the cell's lower-left corner, its quad half its depth in front of the cell's plane.
    void PlaceCornerMask(eng::WorldMask* mask) const;
    [[nodiscard]] PlayContext& Ctx() const;
    [[nodiscard]] static EffectManager* Effects(); // null without an effect manager
    [[nodiscard]] eng::Vec3 CellPos() const;       // the cell's world position; the panel's own without a cell
    void PlaySound(std::string_view clip) const;
    void ReportMission(MissionType type, MissionKind kind); // one count towards the goals of that kind
    // The colour kinds keep their colour in the stage's defence: 1 to 6 a colour, Rnd a stage colour drawn now.
    // Any other value is logged and taken as Rnd, so the picture index stays in range. Shows sprite colour - 1.
    ColorType SetColorSprite(int def);
    // One wearing hit: defence - 1 and the picture of the new defence. False (and nothing done) at 0 or less.
    bool Wear();

private:
    std::uint32_t m_bindSerial = 0;
};

} // namespace m3
