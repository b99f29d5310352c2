/*
 * Keeps the speed of one falling piece and raises it frame by frame. Init sets the start values,
 * Step picks the spawned or the standing piece's speed by CreateDrop, and the state carries over
 * until the next Init.
 */
#include "pieces/ItemDrop.h"

#include <algorithm>

#include "pieces/ItemManager.h"

namespace m3
{

void ItemDrop::Init(const ItemManager* tuning)
{
    C_Speed = tuning ? tuning->CreateStartSpeed : 7.4f;
    E_Speed = tuning ? tuning->ExistStartSpeed : 0.6f;
    Accel = 0.0f;
    CreateDrop = false;
    FirstBoardDrop = true;
}

void ItemDrop::Copy(const ItemDrop& other)
{
    C_Speed = other.C_Speed;
    E_Speed = other.E_Speed;
    Accel = other.Accel;
    CreateDrop = other.CreateDrop;
    FirstBoardDrop = other.FirstBoardDrop;
}

float ItemDrop::Step(const ItemManager* tuning, bool side)
{
    // The step is added once per frame, not scaled by the frame time: the game runs at a fixed 60 frames.
    const bool accelSpeed = tuning ? tuning->AccelSpeed : false;
    const float maxSpeed = tuning ? tuning->MaxSpeed : 16.0f;
    const float accel = CreateDrop ? (tuning ? tuning->CreateAccel : 0.04f) : (tuning ? tuning->ExistAccel : 0.07f);
    float& speed = CreateDrop ? C_Speed : E_Speed;
    if (accelSpeed || FirstBoardDrop)
    {
        // The increment itself grows: by default a standing piece goes 0.6, 0.67, 0.81, 1.02.
        Accel += side ? accel * 1.4142135f : accel;
        speed += Accel;
    }
    else
    {
        speed += accel;
    }
    speed = std::min(speed, maxSpeed);
    return speed;
}

} // namespace m3
