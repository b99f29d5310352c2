#pragma once
#include "stage/ItemType.h"

namespace eng
{
class Object;
}

namespace m3
{

// One row of the piece template table.
struct ItemObj
{
    ItemType m_ItemType = ItemType::None;
    eng::Object* m_ItemObj = nullptr; // borrowed: the template object
};

} // namespace m3
