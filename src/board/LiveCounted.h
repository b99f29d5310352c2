#pragma once
#include "board/PlayContext.h"
#include "engine/core/Assert.h"

namespace m3
{

// A piece or panel class whose active objects the current scene counts (spawn limits, goals and turn steps read
// the count). Derive from LiveCounted<Item, LiveKind::Donut> in place of Item: activation counts the object in,
// deactivation counts it out once the base has let go of its cell. Activation hooks fire only on a real change,
// so the count never drifts. A class with hooks of its own calls these first.
template <class Base, LiveKind Kind> class LiveCounted : public Base
{
public:
    using Base::Base;

    // Active objects of this kind in the current scene; 0 without one.
    [[nodiscard]] static int m_Count()
    {
        PlayContext* ctx = PlayContext::Current();
        return ctx ? ctx->LiveCount(Kind) : 0;
    }

    void OnActivated() override
    {
        Base::OnActivated();
        ++PlayContext::For(this->GetScene()).LiveCount(Kind);
    }
    void OnDeactivated() override
    {
        Base::OnDeactivated();
        const int left = --PlayContext::For(this->GetScene()).LiveCount(Kind);
        ENG_ASSERT(left >= 0, "an object is counted out only after it was counted in");
    }
};

} // namespace m3
