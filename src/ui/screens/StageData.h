#pragma once

namespace m3
{

// One stage on the world map. The stage's saved record stays with the save data (the list reads it when it
// shows the stage), so a record replaced by a cloud save is never shown stale.
struct StageData
{
    int stageNum = 0;    // 1 to LastStage
    int startCount = 0;  // stars shown: the best star count of a cleared stage, else 0 (set by StageItem::Init)
    bool isOpen = false; // cleared (set by StageItem::Init)
};

} // namespace m3
