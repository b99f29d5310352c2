#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/scene/Affine.h"
#include "engine/scene/Component.h"
#include "engine/scene/DrawMemo.h"

namespace eng
{

class Object;
using ObjectHandle = Handle<Object>;

// A scene object: name, transform, own active flag, components, children. Made and owned by a Scene.
class Object
{
public:
    Object(const Object&) = delete; // identity matters: handles, parents and hooks refer to this one
    Object& operator=(const Object&) = delete;
    ~Object();

    [[nodiscard]] const std::string& Name() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }
    [[nodiscard]] ObjectHandle GetHandle() const { return m_handle; }
    // For tween ownership, and the owner of the routines its components start (Component::StartRoutine, the only
    // way to give an object a routine: the object stops only routines it saw started).
    [[nodiscard]] std::uint64_t Key() const;
    [[nodiscard]] Scene& GetScene() const { return *m_scene; }

    // Transform. Euler angles in degrees, applied z, then x, then y.
    [[nodiscard]] Vec3 LocalPosition() const { return m_localPosition; }
    void SetLocalPosition(Vec3 p);
    [[nodiscard]] Vec3 LocalEuler() const { return m_localEuler; }
    void SetLocalEuler(Vec3 e);
    [[nodiscard]] Vec3 LocalScale() const { return m_localScale; }
    void SetLocalScale(Vec3 s);
    [[nodiscard]] const Affine& LocalMatrix() const; // kept until the local placement changes
    [[nodiscard]] Affine WorldMatrix() const;
    [[nodiscard]] Vec3 WorldPosition() const { return WorldMatrix().t; }
    void SetWorldPosition(Vec3 p);
    [[nodiscard]] Vec3 LossyScale() const; // world scale, ignoring skew

    [[nodiscard]] Object* Parent() const { return m_parent; }
    [[nodiscard]] const std::vector<Object*>& Children() const { return m_children; }
    // keepWorld: the world placement stays and the local one is recomputed; else the local one stays.
    void SetParent(Object* parent, bool keepWorld);
    [[nodiscard]] int SiblingIndex() const;
    void SetSiblingIndex(int index); // moves and shifts the others; clamped
    void SetAsLastSibling() { SetSiblingIndex(1 << 30); }
    [[nodiscard]] Object* FindChild(std::string_view path) const; // "a/b", live objects only; may be null

    [[nodiscard]] bool ActiveSelf() const { return m_activeSelf; }
    [[nodiscard]] bool ActiveInHierarchy() const { return m_activeInHierarchy; }
    void SetActive(bool active);
    [[nodiscard]] bool Destroyed() const { return m_destroyed; }
    // Maskable: every draw of the object and of its children is hidden where a WorldMask lies in front of it.
    void SetMaskable(bool maskable);
    [[nodiscard]] bool IsMaskable() const { return m_maskable; }
    [[nodiscard]] std::uint32_t Use() const { return m_use; } // raised each time the object becomes active

    template <class T, class... Args> T& Add(Args&&... args)
    {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *c;
        AddComponent(std::move(c));
        return ref;
    }
    Component& AddComponent(std::unique_ptr<Component> c); // OnCreated, then OnActivated when active
    [[nodiscard]] const std::vector<std::unique_ptr<Component>>& Components() const { return m_components; }
    // One bit per component type tag (see Component::TypeTag), several tags to a bit: an object whose bits miss
    // all of a lookup's has none of those components, and a walk up the tree that looks for a few kinds skips it
    // without touching its components.
    [[nodiscard]] static std::uint64_t TagBit(const void* typeTag)
    {
        if (typeTag == nullptr) return 0;
        const auto mixed =
            static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(typeTag)) * 0x9E3779B97F4A7C15ull;
        return std::uint64_t{1} << (mixed >> 58);
    }
    [[nodiscard]] bool MayHaveTags(std::uint64_t tagBits) const { return (m_tagBits & tagBits) != 0; }

    template <class T> [[nodiscard]] T* Get() const
    {
        // A kind told by its tag alone is looked for only where the tag bits allow it (most lookups miss).
        if constexpr (std::is_final_v<T> && std::is_base_of_v<Component, T> && HasOwnTypeTag<T>::value)
            if (!MayHaveTags(TagBit(&kComponentTypeTag<T>))) return nullptr;
        for (const auto& c : m_components)
            if (auto* t = As<T>(c.get())) return t;
        return nullptr;
    }
    // Self first, then children depth first; inactive children only when asked.
    template <class T> [[nodiscard]] T* GetInChildren(bool includeInactive = false) const
    {
        if (T* t = Get<T>()) return t;
        for (Object* child : m_children)
        {
            if (child->m_destroyed || (!includeInactive && !child->m_activeSelf)) continue;
            if (T* t = child->GetInChildren<T>(includeInactive)) return t;
        }
        return nullptr;
    }
    template <class T> void GetAllInChildren(std::vector<T*>& out, bool includeInactive = false) const
    {
        ForEachInChildren<T>([&out](T& t) { out.push_back(&t); }, includeInactive);
    }
    // The same order as GetAllInChildren, without collecting a list (for effects touched every few frames).
    template <class T, class Fn> void ForEachInChildren(Fn&& fn, bool includeInactive = false) const
    {
        for (const auto& c : m_components)
            if (auto* t = As<T>(c.get())) fn(*t);
        for (Object* child : m_children)
        {
            if (child->m_destroyed || (!includeInactive && !child->m_activeSelf)) continue;
            child->ForEachInChildren<T>(fn, includeInactive);
        }
    }

private:
    // The component as a T, or null. A final component type has no subclass, so its exact type alone decides,
    // without the hierarchy search of a dynamic_cast (lookups run many times a frame).
    template <class T> static T* As(Component* c)
    {
        if constexpr (std::is_final_v<T> && std::is_base_of_v<Component, T> && HasOwnTypeTag<T>::value)
            return c->TypeTag() == &kComponentTypeTag<T> ? static_cast<T*>(c) : nullptr;
        else if constexpr (std::is_final_v<T> && std::is_base_of_v<Component, T>)
            return typeid(*c) == typeid(T) ? static_cast<T*>(c) : nullptr;
        else
            return dynamic_cast<T*>(c);
    }

    friend class Scene;
    friend class Component;
    Object(Scene& scene, std::string name);
    void RefreshActivity(bool parentActive); // fires hooks where the hierarchy state changes
    void SetActiveInHierarchy(bool active);  // the flag and the scene's update walks, no hooks
    void Deactivated();
    void StopRoutines(); // every routine its components started
    void LocalChanged();

    Scene* m_scene;
    std::string m_name;
    ObjectHandle m_handle;
    std::uint64_t m_sequence = 0; // creation order
    Vec3 m_localPosition;
    Vec3 m_localEuler;
    Vec3 m_localScale{1.0f, 1.0f, 1.0f};
    mutable Affine m_localMatrix;
    mutable bool m_localMatrixStale = true;
    mutable DrawMemo<Affine> m_world; // during a draw: the parent's world matrix times the local one
    Object* m_parent = nullptr;
    std::vector<Object*> m_children;
    // The children active in the hierarchy, in sibling order, for the draw: a pool keeps hundreds of hidden
    // objects, and looking at each of them every draw costs more than drawing what is shown. Made again from
    // m_children when stale (a child shown, hidden, added, removed or reordered).
    std::vector<Object*> m_shownChildren;
    bool m_shownStale = true;
    std::vector<std::unique_ptr<Component>> m_components;
    bool m_activeSelf = true;
    bool m_activeInHierarchy = false;
    bool m_destroyed = false;
    bool m_maskable = false;
    bool m_created = false;        // OnCreated has run for the components present
    bool m_routinesMayRun = false; // a component started a routine since the object last stopped them all
    std::uint32_t m_use = 0;
    std::uint32_t m_orderIndex = 0;  // place in the scene's creation order
    std::uint32_t m_updateHooks = 0; // components with an Update of their own
    std::uint32_t m_lateHooks = 0;   // components with a LateUpdate of their own
    // Bit i: component i has that hook of its own (for the first kHookMaskBits components), so the walks reach
    // the components that run without touching the many that do not (rectangles, images, colliders).
    std::uint32_t m_updateMask = 0;
    std::uint32_t m_lateMask = 0;
    std::uint32_t m_drawMask = 0;
    std::uint64_t m_tagBits = 0; // TagBit of each component's type tag
    static constexpr std::size_t kHookMaskBits = 32;
    std::uint32_t m_pendingCalls = 0; // delayed calls of its components not yet run or cancelled
};

} // namespace eng
