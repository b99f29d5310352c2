/*
 * Runs the stage editor's window: an SDL renderer with Dear ImGui panels below a 9 by 9 grid. Each
 * pass of the loop in RunEditorView gathers events, forwards pointer changes to EditorManager,
 * draws the grid from the manager's cells, builds the panels whose widgets call the manager, and
 * then renders, takes requested screenshots and presents. The manager holds the stage, while the
 * loop keeps window state such as the hovered cell and pending confirmations. GameLooks decides
 * which sprites to draw and SpriteTextures turns their names into cached textures, which must be
 * released before the renderer.
 */
#include "editor/view/EditorView.h"

#include <SDL.h>
#include <SDL_image.h>
#include <imgui.h>
#include <imgui_impl_sdl.h>
#include <imgui_impl_sdlrenderer.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <tuple>

#include "editor/EditorManager.h"
#include "editor/view/CellLook.h"
#include "engine/core/Log.h"
#include "engine/render/IRenderer.h"
#include "engine/render/sdl/SdlRenderer.h"
#include "engine/resources/Resources.h"
#include "stage/DataManager.h"
#include "stage/RecordJson.h"

namespace m3::editor
{
namespace
{

// Pixels per cell. The grid is 9 * 72 = 648 wide, so an origin of 36 leaves the same margin on
// both sides of the 720 pixel window.
constexpr float kCell = 72.f;
const ImVec2 kOrigin{36.f, 16.f};

// The game's sprites as textures of the editor's renderer, decoded by the engine's sprite loader at the size
// they are drawn and kept for the window's life.
class SpriteTextures
{
public:
    // The renderer is borrowed, not owned, and has to outlive this object.
    SpriteTextures(SDL_Renderer* renderer, eng::SpriteLookup lookup) : m_renderer(renderer), m_lookup(std::move(lookup))
    {
    }
    // Needs the renderer still alive, so RunEditorView empties its optional by hand before
    // shutting down instead of leaving this to the end of the scope. Null entries stand for failed
    // loads.
    ~SpriteTextures()
    {
        for (auto& [key, tex] : m_cache)
            if (tex) SDL_DestroyTexture(tex);
    }
    // A copy would hold the same texture pointers and destroy them a second time.
    SpriteTextures(const SpriteTextures&) = delete;
    SpriteTextures& operator=(const SpriteTextures&) = delete;

    // Null (logged once) for a sprite that is missing or does not decode.
    SDL_Texture* Get(const std::string& name, int w, int h)
    {
        // The size is part of the key, so one sprite shown at 72 pixels on the grid and at 40 in
        // the palette has two textures, each decoded for its use.
        const auto key = std::make_tuple(name, w, h);
        if (const auto it = m_cache.find(key); it != m_cache.end()) return it->second;
        // Inserts a null entry before the load is tried. Each failing path leaves it there, so the
        // next request is answered from the cache without a new lookup or log line. The reference
        // stays valid because std::map does not move its elements.
        SDL_Texture*& tex = m_cache[key];
        const auto file = m_lookup(name);
        if (!file)
        {
            eng::LogWarn("Editor", "sprite not found: '" + name + "'");
            return nullptr;
        }
        if (SDL_Surface* s = eng::DecodeSpriteSurface(*file, name, w, h))
        {
            // The texture gets its own copy of the pixels, so the surface can be freed whether or
            // not this succeeds.
            tex = SDL_CreateTextureFromSurface(m_renderer, s);
            SDL_FreeSurface(s);
            if (tex)
            {
                SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
                SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
            }
        }
        return tex;
    }

private:
    SDL_Renderer* m_renderer;
    eng::SpriteLookup m_lookup;
    std::map<std::tuple<std::string, int, int>, SDL_Texture*> m_cache;
};

// Red sits in the highest byte and alpha in the lowest: 0xFF8000FF gives 255, 128, 0, 255. The
// default tint of all ones is opaque white, which leaves a texture's colours unchanged.
ImU32 ImColour(std::uint32_t rgba)
{
    return IM_COL32(rgba >> 24, (rgba >> 16) & 0xff, (rgba >> 8) & 0xff, rgba & 0xff);
}

void DrawSprite(ImDrawList* dl, SpriteTextures& textures, const SpriteDraw& d)
{
    // Adding 0.5 rounds to the nearest pixel: a width of 0.7 cells is 50.4 pixels and becomes 50.
    // The rounded size just selects the texture; the quad below keeps the exact one.
    const int pw = static_cast<int>(d.w * kCell + 0.5f), ph = static_cast<int>(d.h * kCell + 0.5f);
    SDL_Texture* tex = textures.Get(d.sprite, pw, ph);
    if (!tex) return;
    // Corners of the picture about its centre, y upwards as the game turns its sprites: mirrored first, then turned.
    const float hw = d.w * kCell / 2, hh = d.h * kCell / 2;
    const float cx = kOrigin.x + (d.x + d.w / 2) * kCell, cy = kOrigin.y + (d.y + d.h / 2) * kCell;
    const float rad = d.rotationZ * 3.14159265f / 180.f, c = std::cos(rad), s = std::sin(rad);
    // The texture coordinates stay tied to the corner order while the corners move. Turned by 90
    // degrees, the top-left corner (-36, 36) of a one-cell sprite lands 36 pixels left of and 36
    // below the centre, a counter-clockwise turn. Subtracting the second term from cy converts y
    // up to the screen's y down.
    ImVec2 p[4];
    const float corner[4][2] = {{-hw, hh}, {hw, hh}, {hw, -hh}, {-hw, -hh}}; // top-left, clockwise
    for (int i = 0; i < 4; ++i)
    {
        const float x = corner[i][0], y = d.flippedX ? -corner[i][1] : corner[i][1];
        p[i] = {cx + (x * c - y * s), cy - (x * s + y * c)};
    }
    dl->AddImageQuad(tex, p[0], p[1], p[2], p[3], {0, 0}, {1, 0}, {1, 1}, {0, 1}, ImColour(d.tint));
}

// An entry's name with its strength, as the designer picks it.
std::string EntryName(const Comp& c)
{
    // A strength of 0 or less adds nothing, and entries other than panels show their text alone.
    return c.Text() + (c.m_CompType == CompType::Panel && c.Defence > 0 ? " " + std::to_string(c.Defence) : "");
}

// The entry's picture at a square size; false when it has none.
bool EntryImage(const Comp& c, float size, const GameLooks& looks, SpriteTextures& textures)
{
    // The empty placeholder takes the same room as a picture, so the names beside it in the popup
    // stay aligned.
    const std::string sprite = looks.SpriteOf(c);
    SDL_Texture* tex = sprite.empty() ? nullptr : textures.Get(sprite, static_cast<int>(size), static_cast<int>(size));
    if (tex)
        ImGui::Image(tex, {size, size});
    else
        ImGui::Dummy({size, size});
    return tex != nullptr;
}

// A palette button with the entry's picture, or its short name where it has none.
bool EntryButton(const Comp* c, float size, const GameLooks& looks, SpriteTextures& textures)
{
    // A null entry is accepted and shows a question mark. The text button is 8 pixels larger than
    // the picture size because the image button adds 4 pixels of padding on each side, which keeps
    // both kinds equal.
    const std::string sprite = c ? looks.SpriteOf(*c) : std::string();
    SDL_Texture* tex = sprite.empty() ? nullptr : textures.Get(sprite, static_cast<int>(size), static_cast<int>(size));
    if (tex) return ImGui::ImageButton(tex, {size, size}, {0, 0}, {1, 1}, 4);
    const std::string label = c ? EntryName(*c).substr(0, 5) : std::string("?");
    return ImGui::Button(label.c_str(), {size + 8, size + 8});
}

// a is the cell's top-left corner in window pixels; the result lies 4 pixels inside the middle of
// the chosen side.
ImVec2 SideMid(ImVec2 a, ConveyerBeltDir d)
{
    switch (d)
    {
    case ConveyerBeltDir::Left:
        return {a.x + 4, a.y + kCell / 2};
    case ConveyerBeltDir::Top:
        return {a.x + kCell / 2, a.y + 4};
    case ConveyerBeltDir::Right:
        return {a.x + kCell - 4, a.y + kCell / 2};
    case ConveyerBeltDir::Bottom:
        return {a.x + kCell / 2, a.y + kCell - 4};
    }
    return a;
}

// Text with a dark outline, legible over any sprite.
void Label(ImDrawList* dl, ImVec2 at, ImU32 colour, const std::string& text)
{
    // Four copies shifted by one pixel form the outline, and the real text goes on last to cover
    // their middle.
    for (const ImVec2 o : {ImVec2{-1, 0}, ImVec2{1, 0}, ImVec2{0, -1}, ImVec2{0, 1}})
        dl->AddText({at.x + o.x, at.y + o.y}, IM_COL32(20, 16, 30, 255), text.c_str());
    dl->AddText(at, colour, text.c_str());
}

// What only the editor shows over the game's pictures: warp numbers, stele anchors, the free end of a belt, the
// focus mark and the cell under the pointer.
void DrawMarks(ImDrawList* dl, const EBoard& cell, bool hovered)
{
    const ImVec2 a{kOrigin.x + cell.X * kCell, kOrigin.y + cell.Y * kCell};
    const ImVec2 b{a.x + kCell, a.y + kCell};
    // The same anchor test as in DrawPanel, so the label appears once per block. The number after
    // S is the shape.
    if (cell.PanelB_Comp && cell.PanelB_TextShown && cell.PanelB_Value == cell.INDEX)
        Label(dl, {a.x + 4, a.y + 2}, IM_COL32(200, 230, 255, 255), "S" + std::to_string(cell.PanelB_Comp->Defence));
    if (cell.PanelT_Comp && cell.PanelT_TextShown)
        Label(dl, {a.x + kCell - 18, b.y - 18}, IM_COL32(255, 240, 120, 255), std::to_string(cell.PanelT_Value));
    if (cell.PanelUn_Comp && cell.PanelUn_Img_Sub.shown)
    {
        const auto& info = cell.m_ConveyerBeltInfo;
        // A Start piece is open on the side things come in and gets a green dot; other types get a
        // red dot on their outgoing side.
        const ImVec2 end = SideMid(a, info.Type == ConveyerBeltType::Start ? info.Dir_In : info.Dir_Out);
        dl->AddCircleFilled(
            end, 7.f, info.Type == ConveyerBeltType::Start ? IM_COL32(90, 220, 120, 255) : IM_COL32(240, 90, 70, 255));
        dl->AddCircle(end, 7.f, IM_COL32(255, 255, 255, 255), 0, 2.f);
    }
    if (cell.Etc_Comp) dl->AddCircle({b.x - 10, a.y + 10}, 6.f, IM_COL32(255, 230, 0, 255), 0, 3.f);
    if (cell.Drop_EBoard.visible && cell.Drop_EBoard.enabled[DropEBoard::Drop_Last])
        Label(dl, {a.x + 4, b.y - 18}, IM_COL32(255, 255, 255, 255), "list");
    if (hovered) dl->AddRect({a.x + 1, a.y + 1}, {b.x - 1, b.y - 1}, IM_COL32(255, 255, 255, 200), 4.f, 0, 2.f);
}

// Reads what has been drawn to the current target, so it must run before SDL_RenderPresent, after
// which the back buffer's contents are no longer defined. A failed read skips the save, and the
// surface is freed either way.
bool WritePng(SDL_Renderer* renderer, const SDL_Rect& area, const std::string& path)
{
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, area.w, area.h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return false;
    const bool ok = SDL_RenderReadPixels(renderer, &area, SDL_PIXELFORMAT_RGBA32, s->pixels, s->pitch) == 0 &&
                    IMG_SavePNG(s, path.c_str()) == 0;
    SDL_FreeSurface(s);
    return ok;
}

} // namespace

// Returns 1 when video or the renderer cannot be set up and 0 after a normal end. play is assigned
// only when a stage was saved for playing; closing the window leaves it as the caller passed it.
int RunEditorView(const EditorViewOptions& options, std::optional<EditorPlay>& play)
{
    const eng::Resources resources({options.overrideDir, {}, options.assetsDir});
    const DataManager data(resources, "", options.outDir);
    // The manager receives the address of data, which is declared first and therefore destroyed
    // after it.
    EditorManager ed(Palette::FromFile(options.assetsDir / "editor" / "palette.json"),
                     PanelRules::FromTemplates(options.assetsDir / "templates" / "panels"), &data, 0, options.stage);
    ed.LoadStage();

    if (SDL_Init(SDL_INIT_VIDEO) != 0)
    {
        eng::LogError("Editor", std::string("no video: ") + SDL_GetError());
        return 1;
    }
    const int W = 720, H = 1280;
    SDL_Window* window = SDL_CreateWindow("m3 editor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, W, H, 0);
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, 0) : nullptr;
    // Covers a failed window as well, since renderer is null then too.
    if (!renderer)
    {
        eng::LogError("Editor", std::string("no renderer: ") + SDL_GetError());
        SDL_Quit();
        return 1;
    }
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    // Keeps Dear ImGui from writing a layout file; the panels are placed by code in every frame.
    ImGui::GetIO().IniFilename = nullptr;
    ImGui::StyleColorsDark();
    ImGui_ImplSDL2_InitForSDLRenderer(window);
    ImGui_ImplSDLRenderer_Init(renderer);

    // Read once, so a template changed on disk shows up after the editor is opened again.
    const GameLooks looks = GameLooks::FromTemplates(options.assetsDir / "templates");
    std::optional<SpriteTextures> textures;
    // Names are looked up in the sprites folder first and then from the assets root, so a file in
    // the former wins. The optional allows the textures to be destroyed ahead of the renderer.
    textures.emplace(renderer,
                     [sprites = eng::FolderSpriteLookup(options.assetsDir / "sprites"),
                      root = eng::FolderSpriteLookup(options.assetsDir)](std::string_view name)
                     {
                         if (auto file = sprites(name)) return file;
                         return root(name);
                     });
    // With a fixed seed the generator behind the Random button starts from the same state in each
    // run.
    std::mt19937 rng(12345);
    int hovered = -1;
    // confirmPending is shared by Save and Play, so a refusal from one can be confirmed through
    // the other; New has its own flag because it asks about something else.
    bool quit = false, wantPlay = false, confirmPending = false, newPending = false;
    int stageField = options.stage;
    int setField = ed.SetNumber();
    long long frame = 0;
    std::optional<ImVec2> pointer; // the last pointer position the window's events gave
    while (!quit)
    {
        // Used at the end of the pass to fill up 33 ms: a frame that took 12 sleeps 21 more. With
        // a frame limit set there is no sleep.
        const Uint32 frameStart = SDL_GetTicks();
        SDL_Event ev;
        while (SDL_PollEvent(&ev))
        {
            // Dear ImGui gets each event first, so its widgets see the same input the checks below
            // read.
            ImGui_ImplSDL2_ProcessEvent(&ev);
            if (ev.type == SDL_MOUSEMOTION)
                pointer = ImVec2(static_cast<float>(ev.motion.x), static_cast<float>(ev.motion.y));
            if (ev.type == SDL_MOUSEBUTTONDOWN || ev.type == SDL_MOUSEBUTTONUP)
                pointer = ImVec2(static_cast<float>(ev.button.x), static_cast<float>(ev.button.y));
            // Without a stored position the one from the backend stands, which keeps the last cell
            // from staying hovered after the pointer has left.
            if (ev.type == SDL_WINDOWEVENT && ev.window.event == SDL_WINDOWEVENT_LEAVE) pointer.reset();
            if (ev.type == SDL_QUIT) quit = true;
            if (ev.type == SDL_KEYDOWN && ev.key.keysym.sym == SDLK_KP_ENTER) wantPlay = true;
        }
        // Refreshed before this frame's pointer and wheel calls reach the manager. Just the left
        // Ctrl key counts.
        ed.isControl = (SDL_GetModState() & KMOD_LCTRL) != 0;
        ImGui_ImplSDLRenderer_NewFrame();
        ImGui_ImplSDL2_NewFrame();
        // The window's own pointer events say where the pointer is; the backend's global query can lag behind
        // them (it may answer from a cache that synthetic pointer input never refreshes).
        ImGuiIO& io = ImGui::GetIO();
        // Has to come after the backend's frame start, which may write its own position, and
        // before ImGui::NewFrame, which works out hovering from it.
        if (pointer) io.MousePos = *pointer;
        ImGui::NewFrame();

        // The grid's pointer events: enter and exit as the pointer moves, a press on a cell, a release anywhere.
        int over = -1;
        // Pixel 200, 100 gives gx = 2.28 and gy = 1.17, so cell 2 + 9 * 1 = 11. The sign is tested
        // before the cast because truncation would turn -0.5 into column 0. While a panel wants
        // the mouse, the pointer counts as off the grid.
        const float gx = (io.MousePos.x - kOrigin.x) / kCell, gy = (io.MousePos.y - kOrigin.y) / kCell;
        if (!io.WantCaptureMouse && gx >= 0 && gy >= 0 && gx < 9 && gy < 9)
            over = static_cast<int>(gx) + 9 * static_cast<int>(gy);
        // Sent on a change alone, with the exit from the old cell before the entry into the new
        // one. -1 stands for no cell and is not passed to either call.
        if (over != hovered)
        {
            if (hovered >= 0) ed.PointerExit(hovered);
            if (over >= 0) ed.PointerEnter(over);
            hovered = over;
        }
        if (over >= 0)
        {
            // True just in the frame of the press, so holding a button does not repeat the call; a
            // drag reaches further cells through PointerEnter.
            if (ImGui::IsMouseClicked(ImGuiMouseButton_Left)) ed.PointerDown(over, MouseButton::Left);
            if (ImGui::IsMouseClicked(ImGuiMouseButton_Right)) ed.PointerDown(over, MouseButton::Right);
            if (ImGui::IsMouseClicked(ImGuiMouseButton_Middle)) ed.PointerDown(over, MouseButton::Middle);
            if (io.MouseWheel != 0) ed.Wheel(over, io.MouseWheel);
        }
        // Not limited to the grid: a release outside it is passed on with -1, so a drag that began
        // on a cell still ends. Buttons 0 to 2 are left, right and middle.
        for (int btn = 0; btn < 3; ++btn)
            if (ImGui::IsMouseReleased(btn)) ed.PointerUp(over);

        // This list is painted behind the ImGui windows, and in the order of the calls, so the
        // backdrop has to come first.
        ImDrawList* dl = ImGui::GetBackgroundDrawList();
        dl->AddRectFilled({0, 0}, {static_cast<float>(W), static_cast<float>(H)}, IM_COL32(36, 28, 48, 255));
        dl->AddRectFilled({kOrigin.x - 6, kOrigin.y - 6}, {kOrigin.x + 9 * kCell + 6, kOrigin.y + 9 * kCell + 6},
                          IM_COL32(24, 18, 34, 255), 10.f);
        // The sprites are worked out anew from the cells in each frame, so an edit made above is
        // already visible in this one.
        for (const SpriteDraw& d : looks.Draws(ed.Cells()))
            DrawSprite(dl, *textures, d);
        // A second loop, so that no sprite reaching over from a neighbouring cell can cover a
        // mark.
        for (const EBoard& cell : ed.Cells())
            DrawMarks(dl, cell, cell.INDEX == hovered);

        // With the grid ending at 664, this panel spans 672 to 876 and the Stage panel 884 to
        // 1272, which leaves 8 pixels between them and at the window's bottom.
        ImGui::SetNextWindowPos({8, kOrigin.y + 9 * kCell + 8});
        ImGui::SetNextWindowSize({W - 16.f, 204});
        ImGui::Begin("Palette", nullptr, ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoResize);
        // Each button shows its entry's own picture; the selected one is framed. Hover for the name.
        constexpr float kButton = 40.f;
        // 688 pixels of room give 696 / 54 = 12.9, so 12 buttons a row. The minimum of 1 matters
        // because the value is a divisor further down.
        const float perRow = std::max(1.f, std::floor((ImGui::GetContentRegionAvail().x + 8) / (kButton + 14)));
        int id = 0;
        for (CompManager& button : ed.m_Palette.Buttons())
        {
            // Buttons can share a label or a texture, so the number keeps their ids apart and also
            // gives each one its own "entries" popup. After the increment, id is the count of
            // buttons begun so far, which the row break below uses.
            ImGui::PushID(id++);
            // Kept in a variable because a click can change the selection between the push and the
            // pop of the colour, and the two must stay paired.
            const bool on = button.ShowComp && button.ShowComp == ed.SelectComp();
            if (on) ImGui::PushStyleColor(ImGuiCol_Button, IM_COL32(220, 130, 40, 255));
            // -1 is passed where the popup passes the index of an entry.
            if (EntryButton(button.ShowComp, kButton, looks, *textures)) ed.SetSelectComp(button.OnLeftSingleClick(-1));
            if (on) ImGui::PopStyleColor();
            // This and the right-click test refer to the last item submitted, so they must
            // directly follow the button.
            if (ImGui::IsItemHovered())
                ImGui::SetTooltip("%s%s", button.ShowComp ? EntryName(*button.ShowComp).c_str() : button.name.c_str(),
                                  button.entries.size() > 1 ? "  (right click: more)" : "");
            if (ImGui::IsItemClicked(ImGuiMouseButton_Right))
            {
                button.OnRightSingleClick();
                if (button.m_ShowExtention) ImGui::OpenPopup("entries");
            }
            // A popup also closes by a click elsewhere, which the button is not told about. The
            // else branch therefore clears its flag in each frame in which the popup is not open.
            if (ImGui::BeginPopup("entries"))
            {
                for (std::size_t k = 0; k < button.entries.size(); ++k)
                {
                    const Comp* c = button.entries[k];
                    ImGui::PushID(static_cast<int>(k));
                    EntryImage(*c, 24.f, looks, *textures);
                    ImGui::SameLine();
                    // Picking an entry also closes the popup, the default behaviour of a
                    // Selectable.
                    if (ImGui::Selectable(EntryName(*c).c_str(), c == button.ShowComp))
                        ed.SetSelectComp(button.OnLeftSingleClick(static_cast<int>(k)));
                    ImGui::PopID();
                }
                ImGui::EndPopup();
            }
            else
                button.SetShowExtension(false);
            ImGui::PopID();
            if (id % static_cast<int>(perRow) != 0) ImGui::SameLine();
        }
        // Ends the last row if SameLine left it open, so the text below starts on a line of its
        // own.
        ImGui::NewLine();
        ImGui::Text("Painting: %s", ed.SelectComp() ? EntryName(*ed.SelectComp()).c_str() : "nothing");
        ImGui::PushStyleColor(ImGuiCol_Text, ImGui::GetStyleColorVec4(ImGuiCol_TextDisabled));
        ImGui::TextWrapped("Left paints, right removes, a drag repeats; right click a button for its other entries; "
                           "Ctrl+wheel numbers a warp, the wheel turns a belt's free end.");
        ImGui::PopStyleColor();
        ImGui::End();

        ImGui::SetNextWindowPos({8, kOrigin.y + 9 * kCell + 220});
        ImGui::SetNextWindowSize({W - 16.f, H - (kOrigin.y + 9 * kCell + 228)});
        ImGui::Begin("Stage", nullptr, ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoResize);
        ImGui::SetNextItemWidth(120);
        // Typing changes the field alone. Load, Save, New and Play each hand the number to the
        // manager before they act.
        if (ImGui::InputInt("Stage", &stageField)) stageField = std::clamp(stageField, 1, 9999);
        ImGui::SameLine();
        if (ImGui::Button("Load"))
        {
            ed.SetStageNumber(stageField);
            ed.LoadStage();
        }
        ImGui::SameLine();
        // Works in two clicks: the first passes false, and if the manager asks for confirmation
        // the label changes and the next click passes true. Another result clears the flag.
        if (ImGui::Button(confirmPending ? "Save anyway" : "Save"))
        {
            ed.SetStageNumber(stageField);
            confirmPending = ed.SaveStage(confirmPending) == EditorManager::SaveResult::NeedsConfirmation;
        }
        ImGui::SameLine();
        if (ImGui::Button(newPending ? "New: overwrite?" : "New"))
        {
            ed.SetStageNumber(stageField);
            newPending = ed.NewStage(newPending) == EditorManager::SaveResult::NeedsConfirmation;
        }
        ImGui::SameLine();
        if (ImGui::Button("Random")) ed.RandomStage(rng);
        ImGui::SameLine();
        if (ImGui::Button("Rotate")) ed.RotStage();
        ImGui::SameLine();
        if (ImGui::Button("Rotate falls")) ed.RotStage_Drop();
        ImGui::SameLine();
        if (ImGui::Button(confirmPending ? "Play anyway" : "Play")) wantPlay = true;
        // The data set names the folder the stages are saved into (A, B, ...).
        ImGui::SetNextItemWidth(120);
        // Clamped first, because the value also forms the folder letter below: set 2 shows as C.
        if (ImGui::InputInt("Set", &setField))
        {
            setField = std::clamp(setField, 0, DataManager::kSetCount - 1);
            ed.SetSetNumber(setField);
        }
        ImGui::SameLine();
        ImGui::TextDisabled("saves into folder %c", static_cast<char>('A' + setField));
        // The last message, with every fault a save found, in a box of its own that scrolls when it is long.
        ImGui::BeginChild("message", {0, 86}, true);
        if (!ed.Refusals().empty()) ImGui::PushStyleColor(ImGuiCol_Text, IM_COL32(255, 190, 120, 255));
        // Passed through "%s" so that a percent sign in the message is not read as a format.
        ImGui::TextWrapped("%s", ed.LastMessage().c_str());
        if (!ed.Refusals().empty()) ImGui::PopStyleColor();
        ImGui::EndChild();
        bool columns = ed.ToggleOn();
        if (ImGui::Checkbox(columns ? "Spawn lines: columns (X)" : "Spawn lines: rows (Y)", &columns))
            ed.SetToggleSwitch(columns);
        // Indexed by row number, so it needs a name for each row below kToggleRows, in the
        // manager's order.
        static const char* kRows[] = {"Default", "Food", "Spiral", "Donut", "TimeBomb", "Mystery", "Chameleon", "Key"};
        for (int r = 0; r < EditorManager::kToggleRows; ++r)
        {
            // The hidden labels repeat in each row and column, so the ids pushed here and in the
            // inner loop are what tells the boxes apart.
            ImGui::PushID(100 + r);
            // The box is ticked when all nine toggles are on. Clicking it with eight on therefore
            // asks for the full row, and clicking a full row asks to clear it. The single boxes
            // are read after that call.
            bool all = true;
            for (int k = 0; k < 9; ++k)
                all = all && ed.Toggle(r, k);
            if (ImGui::Checkbox("##all", &all)) ed.clickAllCheckToggle(r, all);
            for (int k = 0; k < 9; ++k)
            {
                ImGui::SameLine();
                bool v = ed.Toggle(r, k);
                ImGui::PushID(k);
                if (ImGui::Checkbox("##t", &v)) ed.SetToggle(r, k, v);
                ImGui::PopID();
            }
            ImGui::SameLine();
            ImGui::TextUnformatted(kRows[r]);
            ImGui::PopID();
        }
        std::string counts;
        for (const auto& [k, n] : ed.ItemCounts())
            counts += std::string(ItemTypeName(k)) + " " + std::to_string(n) + "   ";
        for (const auto& [k, n] : ed.PanelCounts())
            counts += std::string(PanelTypeName(k)) + " " + std::to_string(n) + "   ";
        ImGui::TextWrapped("%s", counts.c_str());
        ImGui::End();

        // Handled here once for both the keypad Enter key and the Play button. The request is
        // cleared first, so a refused attempt is not repeated in the next frame.
        if (wantPlay)
        {
            wantPlay = false;
            ed.SetStageNumber(stageField);
            const auto dir = options.outDir / "play";
            const auto result = ed.PlayGameInto(dir, confirmPending);
            // A refusal asks first, as Save does: Play again (or Save anyway) goes ahead.
            confirmPending = result == EditorManager::SaveResult::NeedsConfirmation;
            // Quitting takes effect at the loop's test, so this frame is still drawn and any
            // screenshot is still written.
            if (result == EditorManager::SaveResult::Saved)
            {
                play = EditorPlay{dir, stageField};
                quit = true;
            }
        }

        ImGui::Render();
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        // The clear must come before the ImGui data is drawn, as that data includes the grid.
        SDL_RenderClear(renderer);
        ImGui_ImplSDLRenderer_RenderDrawData(ImGui::GetDrawData());
        ++frame;
        // Checked after drawing and before the screenshots, so with a limit of 3 the pictures show
        // the third frame.
        if (options.frames && frame >= *options.frames) quit = true;
        if (quit && !options.screenshot.empty() && !WritePng(renderer, {0, 0, W, H}, options.screenshot))
            eng::LogWarn("Editor", "screenshot not written: " + options.screenshot);
        // The same rectangle as the grid's backdrop, 6 pixels beyond the cells on each side: 660
        // by 660 pixels from 30, 10.
        const SDL_Rect grid{static_cast<int>(kOrigin.x) - 6, static_cast<int>(kOrigin.y) - 6,
                            static_cast<int>(9 * kCell) + 12, static_cast<int>(9 * kCell) + 12};
        if (quit && !options.gridScreenshot.empty() && !WritePng(renderer, grid, options.gridScreenshot))
            eng::LogWarn("Editor", "grid screenshot not written: " + options.gridScreenshot);
        SDL_RenderPresent(renderer);
        // About 30 frames a second, plenty for editing: the software renderer would otherwise spin a core.
        if (!options.frames)
            if (const Uint32 spent = SDL_GetTicks() - frameStart; spent < 33) SDL_Delay(33 - spent);
    }
    textures.reset(); // before the renderer that owns them
    // Taken down in the reverse order of setup: the backends need the ImGui context, and the
    // renderer has to go before its window.
    ImGui_ImplSDLRenderer_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}

} // namespace m3::editor
