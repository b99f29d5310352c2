#pragma once
#include <string>
#include <vector>

#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"

namespace eng
{
class SpriteRenderer;
} // namespace eng

namespace m3
{

// Blinking eyes on a piece: the open eyes stay a random 3 to 5 s, the closed ones 1 to 3 s, for as long as the
// object is active. Drawn from the effects' random source, so blinking never shifts the play's draws. Sits on an
// object whose children "open" and "close" carry the two pictures.
class ItemEyeAni final : public eng::ComponentT<ItemEyeAni>
{
public:
    float m_openMinTime = 1.0f; // seconds the eyes stay closed before they open
    float m_openMaxTime = 3.0f;
    float m_closeMinTime = 3.0f; // seconds the eyes stay open before they close
    float m_closeMaxTime = 5.0f;
    eng::SpriteRenderer* m_open = nullptr;  // borrowed: child "open"; may be null
    eng::SpriteRenderer* m_close = nullptr; // borrowed: child "close"; may be null
    std::vector<std::string> m_openSprite;  // by colour index
    std::vector<std::string> m_closeSprite;

    void OnCreated() override;
    void OnActivated() override;
    // Eyes of colour index idx (index 0 when a list is shorter), opened or closed at even odds. The blink starts
    // over from the new look, so its first wait is one drawn for the eyes now shown.
    void SetColor(int idx);
    [[nodiscard]] bool IsOpen() const { return m_isOpen; }

private:
    void Show(bool open);
    eng::Routine Blink();
    bool m_isOpen = true;
    eng::RoutineId m_blink;
};

} // namespace m3
