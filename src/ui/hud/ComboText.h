#pragma once
#include <functional>
#include <vector>

#include "engine/scene/Component.h"

namespace m3
{

// The combo praise: one curved banner per praise, in the order of the combo table; the shown one holds, fades
// and hands the whole object back (onDone, to its pool).
class ComboText final : public eng::ComponentT<ComboText>
{
public:
    std::vector<eng::Object*> text_ArchedText; // Banner0.. below the object
    std::function<void(eng::Object&)> onDone;

    void Bind();
    void Play(int index);
    void Restore();
};

} // namespace m3
