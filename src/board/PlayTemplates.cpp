/*
 * Turns a folder of JSON files into the templates of the play scene. RegisterPlayComponents first
 * gives the loader one factory per component name; LoadPlayTemplates then uses that same loader to
 * build the board, the pieces and the panels, and hands them to the match, item and panel
 * managers. The stem of a piece or panel file decides its type, so file names are part of the data
 * format. The first failure ends the load with an error text, except that trouble with a piece's
 * extra parts is only logged and the piece loads without them.
 */
#include "board/PlayTemplates.h"

#include <algorithm>
#include <vector>

#include <nlohmann/json.hpp>

#include "board/Board.h"
#include "board/MatchManager.h"
#include "engine/core/FileRead.h"
#include "engine/core/JsonParse.h"
#include "engine/core/Log.h"
#include "engine/scene/Object.h"
#include "engine/scene/PropertyReader.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TemplateLoader.h"
#include "obstacles/BottleCagePanel.h"
#include "obstacles/BreadPanel.h"
#include "obstacles/CakePanel.h"
#include "obstacles/ConveyerBeltPanel.h"
#include "obstacles/CrackerPanel.h"
#include "obstacles/CreatorEmptyPanel.h"
#include "obstacles/CreatorPanel.h"
#include "obstacles/DefaultPanel.h"
#include "obstacles/EmptyPanel.h"
#include "obstacles/FixedPanel.h"
#include "obstacles/FoodArvPanel.h"
#include "obstacles/IceCagePanel.h"
#include "obstacles/IceCreamCreatorPanel.h"
#include "obstacles/IceCreamPanel.h"
#include "obstacles/JamPanel.h"
#include "obstacles/JellyBearStartPanel.h"
#include "obstacles/JewelTreePanel.h"
#include "obstacles/LollyCagePanel.h"
#include "obstacles/MagicColorPanel.h"
#include "obstacles/PanelManager.h"
#include "obstacles/RingPanel.h"
#include "obstacles/S_TreePanel.h"
#include "obstacles/SteleHidePanel.h"
#include "obstacles/StelePanel.h"
#include "obstacles/WaferPanel.h"
#include "obstacles/WarpInPanel.h"
#include "obstacles/WarpOutPanel.h"
#include "pieces/BombItem.h"
#include "pieces/BonusBombItem.h"
#include "pieces/BonusCrossItem.h"
#include "pieces/ButterFlyItem.h"
#include "pieces/ChameleonItem.h"
#include "pieces/DonutItem.h"
#include "pieces/FoodItem.h"
#include "pieces/GhostItem.h"
#include "pieces/GravityDisplayer.h"
#include "pieces/ItemEyeAni.h"
#include "pieces/ItemManager.h"
#include "pieces/JellyBearItem.h"
#include "pieces/JellyMon.h"
#include "pieces/KeyItem.h"
#include "pieces/LineCItem.h"
#include "pieces/LineXItem.h"
#include "pieces/LineYItem.h"
#include "pieces/MysteryItem.h"
#include "pieces/NormalItem.h"
#include "pieces/RainbowItem.h"
#include "pieces/ShadowPos.h"
#include "pieces/SpiralItem.h"
#include "pieces/TimeBombItem.h"

namespace m3
{

using nlohmann::json;
using FactoryResult = eng::Result<std::unique_ptr<eng::Component>, std::string>;

namespace
{

// Fills the fields common to the pieces; it sees only the Item base, so a property of one derived
// class needs its own read in the factory. The key strings are the format of the template files:
// changing one here means changing it in those files too. No read is checked here, since the
// caller asks for errors once, through Finish().
void ReadItem(eng::PropertyReader& r, Item& i)
{
    r.Read("List_KindSprite", i.List_KindSprite);
    r.Read("CreateScore", i.CreateScore);
    r.Read("DestoryScore", i.DestoryScore);
    r.Read("Match", i.Match);
    r.Read("Switch", i.Switch);
    r.Read("Drop", i.Drop);
    r.Read("m_Brust", i.m_Brust);
    r.Read("ArountBrust", i.ArountBrust);
    r.Read("HaveNextItem", i.HaveNextItem);
}

// The panel counterpart of ReadItem, with the same rule about keys. ArountBrust, CreateScore and
// DestoryScore occur in both lists but are set on separate classes, so a change to one list does
// not carry over to the other.
void ReadPanel(eng::PropertyReader& r, Panel& x)
{
    r.Read("List_Sprite", x.List_Sprite);
    r.Read("CreateScore", x.CreateScore);
    r.Read("DestoryScore", x.DestoryScore);
    r.Read("ItemExist", x.ItemExist);
    r.Read("ItemDrop", x.ItemDrop);
    r.Read("ItemMatch", x.ItemMatch);
    r.Read("ItemSwitch", x.ItemSwitch);
    r.Read("ItemBrust", x.ItemBrust);
    r.Read("PanelBrust", x.PanelBrust);
    r.Read("PanelDestroy", x.PanelDestroy);
    r.Read("ArountBrust", x.ArountBrust);
    r.Read("TogetherMission", x.TogetherMission);
}

// Registers one factory for T under the given name. The lambda captures nothing: T is fixed when
// the template is instantiated, so each piece class gets its own function from this single body. T
// must derive from Item and be default-constructible.
template <class T> void RegisterItem(eng::TemplateLoader& loader, const char* name)
{
    loader.Register(name,
                    [](const json& p) -> FactoryResult
                    {
                        auto c = std::make_unique<T>();
                        eng::PropertyReader r(p);
                        ReadItem(r, *c);
                        // Reads come before this check, so one test covers them all. On failure
                        // the unique_ptr destroys the partly filled component and only the error
                        // text leaves the factory.
                        if (!r.Finish()) return FactoryResult::Fail(r.Error());
                        return FactoryResult(std::move(c));
                    });
}

// Works as RegisterItem does, for classes derived from Panel, with room for a property that a
// single class adds.
template <class T> void RegisterPanel(eng::TemplateLoader& loader, const char* name)
{
    loader.Register(name,
                    [](const json& p) -> FactoryResult
                    {
                        auto c = std::make_unique<T>();
                        eng::PropertyReader r(p);
                        ReadPanel(r, *c);
                        // The branch is compiled for CreatorPanel alone, so the other panel
                        // classes need no rotation member. The test is for the exact type: a class
                        // derived from CreatorPanel would not have its rotation read. The read has
                        // to stay ahead of Finish().
                        if constexpr (std::is_same_v<T, CreatorPanel>) r.Read("rotation", c->rotation);
                        if (!r.Finish()) return FactoryResult::Fail(r.Error());
                        return FactoryResult(std::move(c));
                    });
}

// Lists the regular files directly inside the folder, without descending into subfolders. The
// extension must be exactly ".json", so "A.JSON" is left out. A folder that is missing or cannot
// be opened sets ec and yields an empty list rather than an exception.
std::vector<std::filesystem::path> JsonFiles(const std::filesystem::path& folder)
{
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
        if (entry.is_regular_file() && entry.path().extension() == ".json") files.push_back(entry.path());
    std::sort(files.begin(), files.end()); // the order of the tables does not depend on the file system
    return files;
}

} // namespace

// Has to run on a loader before LoadPlayTemplates uses it. A new piece or panel class needs a line
// here under the name its template files use for the component.
void RegisterPlayComponents(eng::TemplateLoader& loader)
{
    RegisterItem<NormalItem>(loader, "NormalItem");
    RegisterItem<ButterFlyItem>(loader, "ButterFlyItem");
    RegisterItem<LineXItem>(loader, "LineXItem");
    RegisterItem<LineYItem>(loader, "LineYItem");
    RegisterItem<LineCItem>(loader, "LineCItem");
    RegisterItem<BombItem>(loader, "BombItem");
    RegisterItem<RainbowItem>(loader, "RainbowItem");
    RegisterItem<DonutItem>(loader, "DonutItem");
    RegisterItem<SpiralItem>(loader, "SpiralItem");
    RegisterItem<JellyBearItem>(loader, "JellyBearItem");
    RegisterItem<TimeBombItem>(loader, "TimeBombItem");
    RegisterItem<MysteryItem>(loader, "MysteryItem");
    RegisterItem<ChameleonItem>(loader, "ChameleonItem");
    RegisterItem<JellyMon>(loader, "JellyMon");
    RegisterItem<GhostItem>(loader, "GhostItem");
    RegisterItem<KeyItem>(loader, "KeyItem");
    RegisterItem<BonusCrossItem>(loader, "BonusCrossItem");
    RegisterItem<BonusBombItem>(loader, "BonusBombItem");
    RegisterItem<FoodItem>(loader, "FoodItem");

    RegisterPanel<DefaultPanel>(loader, "DefaultPanel");
    RegisterPanel<EmptyPanel>(loader, "EmptyPanel");
    RegisterPanel<CreatorEmptyPanel>(loader, "CreatorEmptyPanel");
    RegisterPanel<FixedPanel>(loader, "FixedPanel");
    RegisterPanel<IceCreamCreatorPanel>(loader, "IceCreamCreatorPanel");
    RegisterPanel<MagicColorPanel>(loader, "MagicColorPanel");
    RegisterPanel<CreatorPanel>(loader, "CreatorPanel");
    RegisterPanel<WarpInPanel>(loader, "WarpInPanel");
    RegisterPanel<WarpOutPanel>(loader, "WarpOutPanel");
    RegisterPanel<FoodArvPanel>(loader, "FoodArvPanel");
    RegisterPanel<JellyBearStartPanel>(loader, "JellyBearStartPanel");
    RegisterPanel<LollyCagePanel>(loader, "LollyCagePanel");
    RegisterPanel<IceCagePanel>(loader, "IceCagePanel");
    RegisterPanel<BottleCagePanel>(loader, "BottleCagePanel");
    RegisterPanel<BreadPanel>(loader, "BreadPanel");
    RegisterPanel<IceCreamPanel>(loader, "IceCreamPanel");
    RegisterPanel<CrackerPanel>(loader, "CrackerPanel");
    RegisterPanel<S_TreePanel>(loader, "S_TreePanel");
    RegisterPanel<RingPanel>(loader, "RingPanel");
    RegisterPanel<JamPanel>(loader, "JamPanel");
    RegisterPanel<WaferPanel>(loader, "WaferPanel");
    RegisterPanel<CakePanel>(loader, "CakePanel");
    RegisterPanel<JewelTreePanel>(loader, "JewelTreePanel");
    RegisterPanel<SteleHidePanel>(loader, "SteleHidePanel");
    RegisterPanel<StelePanel>(loader, "StelePanel");
    RegisterPanel<ConveyerBeltPanel>(loader, "ConveyerBeltPanel");

    loader.Register("Board",
                    [](const json& p) -> FactoryResult
                    {
                        eng::PropertyReader r(p); // takes no properties
                        if (!r.Finish()) return FactoryResult::Fail(r.Error());
                        return FactoryResult(std::make_unique<Board>());
                    });
    loader.Register("ShadowPos",
                    [](const json& p) -> FactoryResult
                    {
                        eng::PropertyReader r(p); // its offset is the one it is created with
                        if (!r.Finish()) return FactoryResult::Fail(r.Error());
                        return FactoryResult(std::make_unique<ShadowPos>());
                    });
    // These fields belong to ItemEyeAni itself, which is no piece or panel, so the factory reads
    // them directly instead of going through ReadItem or ReadPanel.
    loader.Register("ItemEyeAni",
                    [](const json& p) -> FactoryResult
                    {
                        auto c = std::make_unique<ItemEyeAni>();
                        eng::PropertyReader r(p);
                        r.Read("m_openMinTime", c->m_openMinTime);
                        r.Read("m_openMaxTime", c->m_openMaxTime);
                        r.Read("m_closeMinTime", c->m_closeMinTime);
                        r.Read("m_closeMaxTime", c->m_closeMaxTime);
                        r.Read("m_openSprite", c->m_openSprite);
                        r.Read("m_closeSprite", c->m_closeSprite);
                        if (!r.Finish()) return FactoryResult::Fail(r.Error());
                        return FactoryResult(std::move(c));
                    });
    loader.Register("GravityDisplayer",
                    [](const json& p) -> FactoryResult
                    {
                        auto c = std::make_unique<GravityDisplayer>();
                        eng::PropertyReader r(p);
                        // Read into a temporary list first so that its length can be checked
                        // before anything is copied into the component.
                        std::vector<std::string> sprites;
                        r.Read("m_dropDirections", sprites);
                        if (!r.Finish()) return FactoryResult::Fail(r.Error());
                        // An empty list is accepted and leaves the component's directions as they
                        // were constructed. Otherwise exactly four are needed: index 0 is U, 1 is
                        // D, 2 is L and 3 is R, while a list of three or five fails the template.
                        if (!sprites.empty() && sprites.size() != 4)
                            return FactoryResult::Fail("\"m_dropDirections\" needs four sprites: U, D, L, R");
                        for (std::size_t i = 0; i < sprites.size(); ++i)
                            c->m_dropDirections[i] = sprites[i];
                        return FactoryResult(std::move(c));
                    });
}

namespace
{

// A piece template with the extra parts of its kind, when it has some, under its "sprite" child: they hide, scale
// and shake with the piece's picture.
eng::Result<eng::Object*, eng::TemplateError> LoadPieceTemplate(eng::Scene& scene, const eng::TemplateLoader& loader,
                                                                const std::filesystem::path& file,
                                                                const std::filesystem::path& partsFile,
                                                                eng::Object& container)
{
    std::error_code ec;
    // The error_code form does not throw; if the parts file is absent or cannot be examined, the
    // piece is loaded unchanged from its own file.
    if (!std::filesystem::exists(partsFile, ec)) return loader.LoadFile(scene, file, &container);
    // Logs a failure instead of returning it. A file that cannot be read comes back as a null
    // document, which the is_object() tests below turn into the fallback.
    auto read = [](const std::filesystem::path& p)
    {
        nlohmann::json doc;
        const auto text = eng::ReadWholeFile(p);
        if (!text)
        {
            eng::LogWarn("PlayTemplates", p.string() + ": " + std::string(eng::FileReadErrorText(text.Error())));
            return doc;
        }
        std::string error;
        if (!eng::ParseJson(text.Value(), doc, error)) eng::LogWarn("PlayTemplates", p.string() + ": " + error);
        return doc;
    };
    nlohmann::json piece = read(file);
    const nlohmann::json parts = read(partsFile);
    // The order of the tests matters: parts is const, and operator[] on a const document requires
    // the key to exist, so contains() must come before it.
    if (!piece.is_object() || !parts.is_object() || !parts.contains("children") || !parts["children"].is_array())
    {
        eng::LogWarn("templates", partsFile.string() + ": the parts cannot be read; the piece has none");
        // Bad parts do not fail the piece. LoadFile reads the piece file afresh, so if that file
        // was the unreadable one, its result decides whether the load goes on.
        return loader.LoadFile(scene, file, &container);
    }
    // Appends the parts to each direct child named "sprite", after the children it already has:
    // one existing child and two parts give three, the existing one first. When the child has no
    // "children" yet, operator[] adds a null value and push_back turns it into an array. Deeper
    // levels are not searched, and a piece without such a child loads without the parts.
    if (piece.contains("children") && piece["children"].is_array())
        for (nlohmann::json& child : piece["children"])
            if (child.is_object() && child.value("name", "") == "sprite")
                for (const nlohmann::json& part : parts["children"])
                    child["children"].push_back(part);
    // The merge exists only in memory, so the combined document is loaded as text, with the
    // piece's own path passed along; neither file on disk changes.
    return loader.LoadText(scene, piece.dump(), file.string(), &container);
}

} // namespace

// Loads the board first, then the pieces, then the panels, all under the container. It returns at
// the first error, and whatever was handed to the managers before that stays with them; the counts
// are returned only on success.
eng::Result<PlayTemplateCounts, std::string> LoadPlayTemplates(eng::Scene& scene, const eng::TemplateLoader& loader,
                                                               const std::filesystem::path& folder,
                                                               eng::Object& container, MatchManager& match,
                                                               ItemManager& items, PanelManager& panels)
{
    using R = eng::Result<PlayTemplateCounts, std::string>;
    PlayTemplateCounts counts;
    auto board = loader.LoadFile(scene, folder / "board" / "Board.json", &container);
    if (!board) return R::Fail(board.Error().message);
    // A file can load well and still lack the component. Ruling that out here is what lets the
    // mask step below use the Board pointer without another test.
    if (!board.Value()->Get<Board>())
        return R::Fail((folder / "board" / "Board.json").string() + ": no Board component");
    match.Board_Prefab = board.Value();
    // The edge mask is optional: without it pieces entering the board show beyond its edge.
    if (std::error_code ec; std::filesystem::exists(folder / "board" / "Mask.json", ec))
    {
        // An absent mask is skipped, but one that exists and fails to load ends the whole load.
        auto mask = loader.LoadFile(scene, folder / "board" / "Mask.json", &container);
        if (!mask) return R::Fail(mask.Error().message);
        board.Value()->Get<Board>()->m_maskPrefab = mask.Value();
    }

    // The files come sorted by path, so List_Item gets the same order on every machine.
    for (const auto& file : JsonFiles(folder / "pieces"))
    {
        const std::string stem = file.stem().string();
        const auto type = ItemTypeFromName(stem);
        // The name must map to a type, and None is refused as well, since no piece can stand for
        // it. The empty result is tested first because reading the value of an empty optional is
        // undefined.
        if (!type || *type == ItemType::None) return R::Fail(file.string() + ": the file name is not a piece kind");
        // The parts file is found by sharing the stem: pieces/K.json is paired with
        // specials/K.json. A file in specials without a matching piece is never looked at.
        auto made = LoadPieceTemplate(scene, loader, file, folder / "specials" / (stem + ".json"), container);
        if (!made) return R::Fail(made.Error().message);
        if (!made.Value()->Get<Item>()) return R::Fail(file.string() + ": " + stem + ": no piece component");
        // Appended without looking for an earlier entry of the same type, so a second load into
        // the same manager would list its pieces twice.
        items.List_Item.push_back({*type, made.Value()});
        ++counts.pieces;
    }
    // Follows the same path as the pieces, but panels have no extra parts and go straight through
    // LoadFile. The stem picks the type under which the panel manager files the template.
    for (const auto& file : JsonFiles(folder / "panels"))
    {
        const std::string stem = file.stem().string();
        const auto type = PanelTypeFromName(stem);
        if (!type) return R::Fail(file.string() + ": the file name is not a panel type");
        auto made = loader.LoadFile(scene, file, &container);
        if (!made) return R::Fail(made.Error().message);
        if (!made.Value()->Get<Panel>()) return R::Fail(file.string() + ": " + stem + ": no panel component");
        panels.AddTemplate(*type, made.Value());
        ++counts.panels;
    }
    // Only the board file is required: an empty or missing pieces or panels folder still counts as
    // success and shows up as a zero in the counts.
    return R(counts);
}

} // namespace m3
