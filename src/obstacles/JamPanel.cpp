#include "obstacles/JamPanel.h"

#include "board/Board.h"

namespace m3
{

void JamPanel::Init(Board* board, PanelType type, int def, int val, const std::string& addInfo)
{
    Panel::Init(board, type, def, val, addInfo);
    SetSprite(def);
}

} // namespace m3
