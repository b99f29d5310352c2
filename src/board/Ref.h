#pragma once
#include <cstdint>

#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"

namespace m3
{

// A reference to a pooled play component (a piece or a panel) that goes stale when the object is deleted,
// returned to the pool or bound again. T provides BindSerial() and BindSerialRef(), raised on each binding
// and each return. Get() works on an incomplete T, so headers can hold and read refs.
template <class T> class Ref
{
public:
    Ref() = default;
    Ref(T* component) // NOLINT: implicit on purpose, refs are assigned from pointers everywhere
    {
        if (!component) return;
        m_ptr = component;
        m_scene = &component->GetScene();
        m_handle = component->GetObject().GetHandle();
        m_serial = component->BindSerial();
        m_serialOf = &component->BindSerialRef();
    }

    // The component while it is the same use; null once it is gone, back in the pool or reused.
    [[nodiscard]] T* Get() const
    {
        if (!m_ptr) return nullptr;
        const eng::Object* o = m_scene->Get(m_handle);
        if (!o || !o->ActiveSelf() || *m_serialOf != m_serial) return nullptr;
        return m_ptr;
    }
    T* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    void Reset() { *this = Ref(); }
    [[nodiscard]] bool Is(const T* other) const { return other && Get() == other; }

private:
    T* m_ptr = nullptr;
    eng::Scene* m_scene = nullptr;
    eng::ObjectHandle m_handle;
    std::uint32_t m_serial = 0;
    const std::uint32_t* m_serialOf = nullptr; // inside the component: read only while its object exists
};

} // namespace m3
