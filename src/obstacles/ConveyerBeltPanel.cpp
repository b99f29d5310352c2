#include "obstacles/ConveyerBeltPanel.h"

#include "board/Board.h"
#include "core/Util.h"

#include <string>

namespace m3
{

void ConveyerBeltPanel::Init(Board* board, PanelType type, int def, int val, const std::string& addInfo)
{
    Panel::Init(board, type, def, val, addInfo);
    m_EndBoard = nullptr;
    if (const auto info = ConveyerBeltInfo::Parse(addInfo))
        m_ConveyerBeltInfo = *info;
    else
    {
        m_ConveyerBeltInfo = {};
        Util::Debug::LogWarning("ConveyerBelt: unreadable belt record on cell " +
                                std::to_string(board ? board->Index() : -1) + ", taken as a lone start");
    }
    // Straight sprite first, corner second: a belt is straight when it leaves opposite the side it came in.
    const int in = static_cast<int>(m_ConveyerBeltInfo.Dir_In);
    const int out = static_cast<int>(m_ConveyerBeltInfo.Dir_Out);
    SetSprite((in + 2) % 4 == out ? 1 : 2);
}

void ConveyerBeltPanel::Brust(Board* arroundRoot, PanelBrustCallback Complete)
{
    (void)arroundRoot;
    if (Complete) Complete(false, this);
}

} // namespace m3
