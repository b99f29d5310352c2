#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/SmallFunction.h"
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"
#include "pieces/ItemDrop.h"
#include "stage/ColorType.h"
#include "stage/DROP_DIR.h"
#include "stage/ItemType.h"

namespace eng
{
class SpriteRenderer;
}

namespace m3
{

class Board;
class ItemEyeAni;
class MatchManager;
class PlayContext;

using ItemCallback = eng::SmallFunction<void()>; // completions never allocate

// Base of every piece: kind, colour, the per-kind flags the board reads, the options of the coming burst, the
// fall state, and the touch gesture that turns presses into swaps. Pooled; bound to one cell by Init.
class Item : public eng::Component
{
public:
    // Template settings.
    std::vector<std::string> List_KindSprite; // the kind's sprites, index = colour - 1
    int CreateScore = 0;
    int DestoryScore = 0;
    bool Match = true;
    bool Switch = true;
    bool Drop = true;
    bool m_Brust = true;
    bool ArountBrust = false;
    bool HaveNextItem = false;

    // State.
    MatchManager* m_MatchMgr = nullptr;            // borrowed, taken in Init
    eng::SpriteRenderer* m_SpriteRender = nullptr; // borrowed: first sprite among the children; may be null
    Board* m_Board = nullptr;                      // borrowed: the cell the piece belongs to
    ItemType m_ItemType = ItemType::Normal;
    ColorType m_Color = ColorType::None;
    ItemType m_Conbinetype = ItemType::None;
    ItemDrop m_ItemDrop;
    bool m_BrustEffect = true;
    bool m_BrustScore = true;
    bool m_BrustArround = true;
    bool m_BrustSound = true;
    int m_WarpPassCount = 0;
    float m_ItemDestoryTime = 0.25f;
    eng::TweenId m_DropMovingSeq;
    eng::Object* m_Actor = nullptr; // borrowed: the child named "actor"; may be null
    bool m_MissionApplied = false;

    [[nodiscard]] std::uint32_t BindSerial() const { return m_bindSerial; }
    [[nodiscard]] const std::uint32_t& BindSerialRef() const { return m_bindSerial; }

    // ---- Virtual operations, in slot order ----
    [[nodiscard]] virtual int GetDestoryScore(bool combo);
    void OnCreated() override;
    virtual void Init(Board* board, ItemType type, ColorType color);
    virtual void Copy(Item* item);
    virtual void Brust(ItemCallback Complete); // completes exactly once in every kind
    virtual void Take(ItemCallback Complete);
    [[nodiscard]] virtual bool CheckCombine(ItemType type);
    virtual void CombineBrust(ItemType type, ItemCallback Complete);
    virtual void MissionApply();
    virtual void Destroy();
    virtual void SetSprite(int index);
    virtual void ResetSprite();
    virtual void SetColor(ColorType color);
    void OnPressEnd(const eng::PointerInfo& info) override;
    void OnDeactivated() override;
    virtual void ReStore(float time);
    virtual void PlayEffect() {}
    virtual Item* CreateShadow(); // null when shadows are off
    virtual void DestoryShadow();

    // ---- Non-virtual operations ----
    void SetVisible(bool visible);
    void SetDestroyTime(float DestoryTime, bool bBust);
    void SetBrustSound(bool snd) { m_BrustSound = snd; }
    [[nodiscard]] ColorType GetRandomColor() const;
    [[nodiscard]] ColorType GetRandomOtherColor() const;
    void SetColorRandom();
    void SetColorRandomOther();
    void ResetPosition();
    void ResetTransform();
    void Lock(bool bDropAnim);
    void Unlock(bool bDropAnim);
    [[nodiscard]] bool IsSpecialItem() const;
    [[nodiscard]] bool CheackNeighbor(const Item* item) const;

    // Fall and landing. onComplete runs once at arrival; bd null = no target cell (into a warp).
    void DropAnim(eng::Vec3 des, bool Create, bool side, Board* bd, ItemCallback onComplete, DROP_DIR drop_Dir);
    void ListDropAnim(DROP_DIR drop_Dir);
    void ClearDropAnim();
    [[nodiscard]] bool IsFalling() const;
    // Arrival test of the fall: crossing des along the direction of travel.
    [[nodiscard]] static bool Arrive(DROP_DIR drop_Dir, eng::Vec3 pos, eng::Vec3 des);

    // Touch hooks.
    void OnPressBegin(const eng::PointerInfo& info) override;
    void OnPressEnter(const eng::PointerInfo& info) override;

protected:
    Item() = default;
    Item(const Item&) = default;
    [[nodiscard]] PlayContext& Ctx() const;
    [[nodiscard]] bool PressGate(const eng::PointerInfo& info) const;
    [[nodiscard]] eng::Object* SpriteObject() const; // the object of m_SpriteRender; may be null
    // The burst of kinds whose own rules are not in yet: the picture shrinks away and the burst completes at once.
    void PlainBrust(ItemCallback Complete);
    // The kind's own break from its traits row: its effect on the cell and its sound. A blocker always shows it,
    // even when swallowed by a special that silenced the pieces it took.
    void PlayKindBreak() const;
    // Counts the piece towards the goal its traits row names; nothing for a kind without one.
    void ReportKindGoal();

private:
    eng::Routine FallStep(eng::Vec3 des, bool Create, bool side, bool hasTarget, Board* bd, ItemCallback onComplete,
                          DROP_DIR drop_Dir);
    eng::RoutineId m_fall;
    Board* m_fallTarget = nullptr; // the cell the running fall brings the piece into; null when none
    ItemEyeAni* m_eyes = nullptr;  // borrowed: the blinking eyes among the children; null for kinds without
    std::uint32_t m_bindSerial = 0;
};

} // namespace m3
