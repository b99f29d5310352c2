#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/SmallFunction.h"
#include "engine/routine/Routine.h"
#include "engine/scene/BackKey.h"
#include "engine/scene/Object.h"
#include "engine/tween/Tween.h"

namespace eng
{

class DrawList;

struct DrawContext
{
    DrawList& list;
    // Sprite name -> texture (0 when missing). Pixel size 0 = the file's own size.
    std::function<std::uint32_t(std::string_view name, int pixelWidth, int pixelHeight)> texture; // a TextureId
    float worldPixelsPerUnit = 100.0f; // logical screen pixels per world unit
    float pixelScale = 1.0f;           // output pixels per logical pixel: SVG sprites are rasterised this much finer
};

// Owns every object of one scene, the routines, tweens and delayed calls, and runs the frame's phases in the
// order that Engine::Step spells out.
class Scene
{
public:
    Scene();
    ~Scene();
    Scene(const Scene&) = delete; // objects point back at their scene
    Scene& operator=(const Scene&) = delete;

    // Unique for the whole process: a new scene never has the id of an earlier one, even at the same address.
    [[nodiscard]] std::uint64_t Id() const { return m_id; }

    // Raised by every change that can move, show, hide, reorder, add or remove an object or a component (not by
    // a component's own fields): what is computed from the objects' placement stays valid while it holds.
    [[nodiscard]] std::uint64_t Version() const { return m_version; }
    void Changed()
    {
        ++m_version;
        ForgetDrawMemos();
    }
    // Raised by the changes of the tree's shape among those: an object made, destroyed, deleted, given another
    // parent or place among its siblings, shown or hidden, or given a component; not by a move, a turn or a scale.
    [[nodiscard]] std::uint64_t ShapeVersion() const { return m_shapeVersion; }
    void ShapeChanged()
    {
        ++m_shapeVersion;
        Changed();
    }
    // While the scene draws: a key that is new for every draw and after every Changed() or ForgetDrawMemos(); 0
    // between draws. A draw asks for the same world matrices and rectangle sizes again and again down the tree
    // (every element for all of its ancestors), so it keeps them under this key (DrawMemo). Between draws nothing
    // is kept: code that changes a component's own fields (a canvas's scaling, say) between draws need not say so.
    [[nodiscard]] std::uint64_t DrawKey() const { return m_drawKey; }
    // What a draw kept no longer holds (a rectangle's size changed while it draws).
    void ForgetDrawMemos()
    {
        if (m_drawKey != 0) m_drawKey = ++m_drawKeys;
    }

    Object& Create(std::string name, Object* parent = nullptr); // active, local placement at the origin
    // Deep copy of a template (components by Clone, children too). OnCreated runs on every copied component,
    // then activation hooks where the copy is active. keepWorld as in Object::SetParent.
    Object& Instantiate(const Object& original, Object* parent = nullptr, bool keepWorld = false);
    void Destroy(Object& object);                         // at once inactive (hooks fire); deleted after late update
    [[nodiscard]] Object* Get(ObjectHandle handle) const; // null when deleted, destroyed or stale
    [[nodiscard]] const std::vector<Object*>& Roots() const { return m_roots; }
    [[nodiscard]] const std::vector<Object*>& Objects() const { return m_order; } // creation order; may hold null
    [[nodiscard]] std::size_t ObjectCount() const { return m_live; }
    // First live object with a component T, active or not (in creation order); null when none.
    template <class T> [[nodiscard]] T* FindFirst() const
    {
        for (Object* o : m_order)
            if (o && !o->Destroyed())
                if (T* t = o->Get<T>()) return t;
        return nullptr;
    }

    // The back key's handler (borrowed; whoever sets it clears it before it goes). Null restores the default.
    void SetBackKeyHandler(IBackKeyHandler* handler) { m_backKey = handler; }
    [[nodiscard]] IBackKeyHandler& BackKeyHandler() const;

    [[nodiscard]] RoutineRunner& Routines() { return m_routines; }
    [[nodiscard]] TweenRunner& Tweens() { return m_tweens; }
    [[nodiscard]] const FrameTime& Time() const { return m_time; }

    InvokeId Invoke(Component& owner, float delaySeconds, SmallFunction<void()> fn);
    void CancelInvoke(InvokeId id);
    void CancelInvokes(const Component& owner);
    void CancelInvokes(const Object& owner);
    [[nodiscard]] bool IsInvoking(const Component& owner) const;

    // Frame phases.
    void BeginFrame(const FrameTime& time);
    void Update();
    void ResumeRoutines() { m_routines.Resume(); }
    void AdvanceTweensAndCalls();
    void LateUpdate();
    void FixedStep() { m_routines.ResumeFixed(); }
    void CommitPending();
    void Draw(DrawContext& context); // active objects depth first, in sibling order

private:
    friend class Object;
    struct Slot
    {
        std::unique_ptr<Object> object;
        std::uint32_t gen = 1;
        bool destroyed = false; // the object's own flag, beside the generation that every lookup reads
    };
    struct PendingCall
    {
        Component* owner = nullptr;
        double at = 0.0;
        SmallFunction<void()> fn;
        std::uint32_t gen = 1;
        bool live = false;
    };
    Object& NewObject(std::string name);
    Object& CloneTree(const Object& original);
    void Attach(Object& child, Object* parent);
    void Detach(Object& child);
    void DrawTree(Object& o, DrawContext& context);
    void DrawChildren(Object& o, DrawContext& context); // o's shown children, each with its subtree
    void ReplayDraw(DrawContext& context);
    // The tree changed shape while `drawn` drew in a replay: the rest of the draw as the tree walk goes on from it.
    void FinishDrawAfter(Component& drawn, DrawContext& context);
    void RefreshWalks(const Object& o); // o's bits in the update walks, from its activity and its components
    template <FrameHook hook> void Walk();
    // fn(component) for o's components with `hook` (their bits in o's `mask`), in order from `first`, while go()
    // holds.
    template <class Go, class Fn>
    static void ForEachHooked(Object& o, std::uint32_t Object::*mask, std::uint8_t hook, Go go, Fn fn,
                              std::size_t first = 0);
    void RebuildWalks();

    std::uint64_t m_id;
    std::uint64_t m_version = 0;
    std::uint64_t m_shapeVersion = 0;
    std::uint64_t m_drawKey = 0;  // see DrawKey()
    std::uint64_t m_drawKeys = 0; // the last key handed out
    IBackKeyHandler* m_backKey = nullptr;
    std::vector<Slot> m_slots;
    std::vector<std::uint32_t> m_freeSlots;
    std::vector<Object*> m_order; // creation order; null where deleted (compacted at commit)
    std::vector<Object*> m_roots;
    // Bit i of each: m_order[i] is active and has a component with that hook. The walks skip the rest (most
    // pooled objects wait inactive) without touching them.
    std::vector<std::uint64_t> m_updateBits;
    std::vector<std::uint64_t> m_lateBits;
    std::vector<PendingCall> m_calls;
    std::vector<std::uint32_t> m_freeCalls;
    std::size_t m_live = 0;
    std::uint64_t m_nextSequence = 1;
    bool m_pendingDeletes = false;
    FrameTime m_time;
    // The last draw walk, kept: each component that drew, in order, with the list's masked draws on or off for
    // it. While the tree keeps its shape the next draw goes down this list instead of the tree, which on an idle
    // screen is mostly objects that draw nothing themselves and children lists to follow. A change of shape
    // during a replay hands the rest of that draw back to the tree walk.
    struct DrawStep
    {
        Component* component = nullptr;
        bool masked = false;
    };
    std::vector<DrawStep> m_drawSteps;
    bool m_drawStepsValid = false;
    bool m_drawStepsMasked = false;     // the list's masked draws when the kept walk began
    std::uint64_t m_drawStepsShape = 0; // m_shapeVersion and m_maskableChanges when it was walked
    std::uint64_t m_drawStepsMaskable = 0;
    std::uint64_t m_maskableChanges = 0; // raised when an object is made maskable or no longer
    std::size_t m_drawComponents = 0;    // components that draw, ever added: room kept for the steps
    bool m_recordingDraw = false;
    RoutineRunner m_routines;
    TweenRunner m_tweens;
};

} // namespace eng
