#pragma once
#include "stage/PanelType.h"

namespace eng
{
class Object;
}

namespace m3
{

// One row of the panel template table.
struct PanelObj
{
    PanelType m_PanelType = PanelType::Default_Full;
    eng::Object* m_PanelObj = nullptr; // borrowed: the template object
};

} // namespace m3
