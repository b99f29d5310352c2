#pragma once
#include <array>
#include <memory>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace m3
{

// A quad mesh of `size` with its corner (not its centre) at the object's origin, `depth` toward the viewer, and
// optionally a collider over it that takes the presses it covers (colliders are flat: it is picked at the
// object's own z).
class UIMask final : public eng::ComponentT<UIMask>
{
public:
    struct Mesh
    {
        std::array<eng::Vec3, 4> vertices;
        std::array<eng::Vec2, 4> uv;
        std::array<int, 6> triangles{};
        eng::Vec3 boundsCenter;
        eng::Vec3 boundsExtents;
    };
    static constexpr std::array<eng::Vec2, 4> uv{{{0.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 1.0f}}};
    static constexpr std::array<int, 6> indices{0, 3, 1, 2, 3, 0};

    UIMask() = default;
    UIMask(const UIMask& other); // the settings; the copy builds its own mesh
    UIMask& operator=(const UIMask&) = delete;

    eng::Vec2 size{1.0f, 1.0f};
    float depth = 1.0f;
    bool createBoxCollider = true;

    void Build(); // fills the mesh (made on first use) and adds, places or switches off the collider
    [[nodiscard]] const Mesh* GetMesh() const { return m_mesh.get(); } // null before the first Build

    void OnCreated() override { Build(); }
    // The built quad hides the maskable draws behind it, as the board's own masks do.
    void Draw(eng::DrawContext& context) override;

private:
    std::unique_ptr<Mesh> m_mesh; // the mask's own: never copied, gone with the mask
};

} // namespace m3
