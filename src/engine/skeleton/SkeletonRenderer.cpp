/*
 * Puts an animated skeleton on a scene object and builds such components from templates. A
 * component shares its loaded data with its copies but owns its pose and tracks. Creation applies
 * the skin and the setup pose, activation starts the named animation, and each update advances the
 * tracks before it recomputes the bones that drawing uses. Templates go through a factory that
 * checks every property and takes the data from a cache of files already read.
 */
#include "engine/skeleton/SkeletonRenderer.h"

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>

#include "engine/scene/Object.h"
#include "engine/scene/PropertyReader.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TemplateLoader.h"

namespace eng
{

// The skeleton and the state are built from `*m_data`, not from the parameter, which has been
// moved from by then. This relies on `m_data` being declared before them in the class.
SkeletonRenderer::SkeletonRenderer(std::shared_ptr<const SkeletonData> data)
    : m_data(std::move(data)), m_skeleton(*m_data), m_state(*m_data)
{
}

// The copy gets a new skeleton and new tracks on the shared data, so it does not continue the
// other's pose or animation. The resolver flag is not copied either, because the new skeleton has
// no resolver until its first draw.
SkeletonRenderer::SkeletonRenderer(const SkeletonRenderer& other)
    : ComponentT<SkeletonRenderer>(other), IColorTarget(other), ISkeletonSource(other), scale(other.scale),
      zOffset(other.zOffset), tag(other.tag), visible(other.visible), skin(other.skin), animation(other.animation),
      timeScale(other.timeScale), m_data(other.m_data), m_skeleton(*m_data), m_state(*m_data)
{
    // Colour lives only in the skeleton and has to be carried over by hand. Skin and animation are
    // kept as names and are applied again by `OnCreated` and `OnActivated`.
    m_skeleton.SetColor(other.m_skeleton.GetColor());
}

void SkeletonRenderer::OnCreated()
{
    if (!skin.empty()) m_skeleton.SetSkin(skin);
    ClearToSetupPose();
}

void SkeletonRenderer::OnActivated()
{
    // A name the data does not know is skipped, and the object keeps its current pose.
    if (!animation.empty() && m_data->FindAnimation(animation)) m_state.SetAnimation(0, animation, true, timeScale);
}

// World transforms are recomputed last, since they follow from the pose just reset. This makes the
// skeleton drawable even if no update ever runs.
void SkeletonRenderer::ClearToSetupPose()
{
    m_state.ClearTracks();
    m_skeleton.SetToSetupPose();
    m_skeleton.UpdateWorldTransform();
}

void SkeletonRenderer::Pose()
{
    m_state.Apply(m_skeleton);
    m_skeleton.UpdateWorldTransform();
}

void SkeletonRenderer::Update(const FrameTime& time)
{
    // Time moves first, so the pose drawn this frame already includes this frame's step.
    m_state.Update(time.dt);
    Pose();
}

namespace
{

// Where a skeleton under this world matrix draws. Only the x-y plane counts: a half turn round y shows as a mirror
// image, not as a turn upside down.
SkeletonTransform PlacementOf(const Affine& m, float scale)
{
    const Vec3 s = m.ColumnScale();
    // The sign of the 2D determinant tells whether the x-y plane is flipped.
    const bool mirrored = m.m[0][0] * m.m[1][1] - m.m[0][1] * m.m[1][0] < 0.0f;
    // For a half turn round y the x axis is (-1, 0) and the determinant is negative. Flipping the
    // sign gives an angle of 0 and a negative x scale; without it, `atan2` would give 180 degrees
    // and turn the image upside down.
    const float sign = mirrored ? -1.0f : 1.0f;
    const float rotation = std::atan2(sign * m.m[1][0], sign * m.m[0][0]) * 57.29578f;
    return {{m.t.x, m.t.y}, {sign * s.x * scale, s.y * scale}, rotation};
}

} // namespace

SkeletonTransform SkeletonRenderer::SourcePlacement() const { return PlacementOf(GetObject().WorldMatrix(), scale); }

float SkeletonRenderer::SourceDepth() const { return GetObject().WorldPosition().z + zOffset; }

void SkeletonRenderer::Draw(DrawContext& context)
{
    if (!visible || m_skeleton.GetColor().a <= 0.0f) return;
    // Set once, on the first draw whose context offers textures; until then each draw tries again.
    // The lambda holds its own copy of the callable, so it does not depend on this context staying
    // alive.
    if (!m_isResolverSet && context.texture)
    {
        // Parts are rastered at the file's own size: they are small and every copy of the creature shares them.
        m_skeleton.SetTextureResolver([texture = context.texture](std::string_view name)
                                      { return texture(name, 0, 0); });
        m_isResolverSet = true;
    }
    const Affine world = GetObject().WorldMatrix(); // once per draw: placement and depth both come from it
    m_skeleton.Draw(context.list, PlacementOf(world, scale), world.t.z + zOffset, tag);
}

namespace
{

using FactoryResult = Result<std::unique_ptr<Component>, std::string>;

// The skeleton files one registration has read, by name; a file that failed stays failed for that registration.
class SkeletonFiles
{
public:
    explicit SkeletonFiles(std::filesystem::path folder) : m_folder(std::move(folder)) {}

    Result<std::shared_ptr<const SkeletonData>, std::string> Get(const std::string& name)
    {
        using R = Result<std::shared_ptr<const SkeletonData>, std::string>;
        // The empty test comes first because `front()` needs at least one character. A leading
        // slash is refused because joining an absolute path would replace the folder altogether.
        if (name.empty() || name.find("..") != std::string::npos || name.front() == '/')
            return R::Fail("\"skeleton\" must name a file of the skeleton folder, not \"" + name + "\"");
        auto found = m_loaded.find(name);
        if (found == m_loaded.end())
        {
            std::ifstream in(m_folder / (name + ".json"), std::ios::binary);
            std::shared_ptr<const SkeletonData> data;
            if (in)
            {
                std::stringstream text;
                text << in.rdbuf();
                auto parsed = SkeletonData::FromJsonText(text.str());
                if (parsed) data = std::make_shared<const SkeletonData>(std::move(parsed.Value()));
            }
            // Stores null too when the file is missing or does not parse. Later requests then fail
            // at once, without reading the file or logging its warning again.
            found = m_loaded.emplace(name, std::move(data)).first;
        }
        if (!found->second) return R::Fail("skeleton \"" + name + "\" did not load");
        return R(found->second);
    }

private:
    std::filesystem::path m_folder;
    std::map<std::string, std::shared_ptr<const SkeletonData>> m_loaded;
};

} // namespace

void RegisterSkeletonRenderer(TemplateLoader& loader, const std::filesystem::path& folder)
{
    // The factory lambda holds a share of the cache, which therefore lives as long as the
    // registered factory and serves every component it makes.
    auto files = std::make_shared<SkeletonFiles>(folder);
    loader.Register("SkeletonRenderer",
                    [files](const nlohmann::json& p) -> FactoryResult
                    {
                        PropertyReader r(p);
                        std::string name;
                        r.Read("skeleton", name);
                        float scale = 1.0f;
                        float zOffset = 0.0f;
                        float timeScale = 1.0f;
                        bool visible = true;
                        int tag = 0;
                        std::string skin;
                        std::string animation;
                        Color color;
                        r.Read("scale", scale);
                        r.Read("zOffset", zOffset);
                        r.Read("visible", visible);
                        r.Read("tag", tag);
                        r.Read("skin", skin);
                        r.Read("animation", animation);
                        r.Read("timeScale", timeScale);
                        r.Read("color", color);
                        if (!r.Finish()) return FactoryResult::Fail(r.Error());
                        // Read as a signed int so that a negative value can be caught here; cast
                        // to unsigned, -1 would become 4294967295.
                        if (tag < 0) return FactoryResult::Fail("\"tag\" must not be negative");
                        auto data = files->Get(name);
                        if (!data) return FactoryResult::Fail(data.Error());
                        const SkeletonData& d = *data.Value();
                        // Skin and animation names are checked while loading, so a misspelt one
                        // gives an error that names the skeleton. Left to `OnActivated`, an
                        // unknown animation would just not play.
                        if (!skin.empty() && !d.FindSkin(skin))
                            return FactoryResult::Fail("skeleton \"" + name + "\" has no skin \"" + skin + "\"");
                        if (!animation.empty() && !d.FindAnimation(animation))
                            return FactoryResult::Fail("skeleton \"" + name + "\" has no animation \"" + animation +
                                                       "\"");
                        auto c = std::make_unique<SkeletonRenderer>(data.Value());
                        c->scale = scale;
                        c->zOffset = zOffset;
                        c->visible = visible;
                        c->tag = static_cast<std::uint32_t>(tag);
                        c->skin = skin;
                        c->animation = animation;
                        c->timeScale = timeScale;
                        c->SetColor(color);
                        return FactoryResult(std::move(c));
                    });
}

} // namespace eng
