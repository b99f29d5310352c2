#include "editor/view/EditorView.h"

#include <SDL.h>
#include <SDL_image.h>
#include <imgui.h>
#include <imgui_impl_sdl.h>
#include <imgui_impl_sdlrenderer.h>

#include <algorithm>
#include <fstream>
#include <random>
#include <string>

#include "editor/EditorManager.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "stage/DataManager.h"
#include "stage/RecordJson.h"

namespace m3::editor
{
namespace
{

constexpr float kCell = 72.f;
const ImVec2 kOrigin{36.f, 16.f};

ImU32 ColourOf(ColorType c)
{
    switch (c)
    {
    case ColorType::RED:
        return IM_COL32(226, 64, 64, 255);
    case ColorType::YELLOW:
        return IM_COL32(240, 206, 60, 255);
    case ColorType::GREEN:
        return IM_COL32(80, 190, 80, 255);
    case ColorType::BLUE:
        return IM_COL32(64, 120, 230, 255);
    case ColorType::PURPLE:
        return IM_COL32(160, 80, 200, 255);
    case ColorType::ORANGE:
        return IM_COL32(245, 140, 40, 255);
    default:
        return IM_COL32(235, 235, 235, 255);
    }
}

// Short label of a layer kind for the cell drawing.
std::string Short(const Comp* c)
{
    const std::string name = c->Text();
    std::string s;
    for (char ch : name)
        if ((ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9')) s += ch;
    return s.substr(0, 3) + (c->Defence > 1 ? std::to_string(c->Defence) : "");
}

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

void DrawCell(ImDrawList* dl, const EBoard& cell)
{
    const ImVec2 a{kOrigin.x + cell.X * kCell, kOrigin.y + cell.Y * kCell};
    const ImVec2 b{a.x + kCell - 1, a.y + kCell - 1};
    const ImVec2 mid{a.x + kCell / 2, a.y + kCell / 2};
    if (cell.PanelD_Img.shown && cell.PanelD_Comp)
    {
        ImU32 base = (cell.X + cell.Y) % 2 ? IM_COL32(120, 90, 160, 255) : IM_COL32(140, 110, 180, 255);
        if (cell.PanelD_Comp->m_PanelType == PanelType::Creator_Empty) base = IM_COL32(80, 80, 90, 255);
        dl->AddRectFilled(a, b, base, 6.f);
    }
    else
        dl->AddRect(a, b, IM_COL32(60, 50, 70, 255), 6.f);
    if (cell.PanelF_Comp) dl->AddRectFilled({a.x + 3, a.y + 3}, {b.x - 3, b.y - 3}, IM_COL32(240, 170, 200, 140), 6.f);
    if (cell.PanelB_Comp)
    {
        dl->AddRectFilled({a.x + 2, a.y + 2}, {b.x - 2, b.y - 2}, IM_COL32(120, 160, 200, 200), 4.f);
        dl->AddText({a.x + 4, b.y - 16}, IM_COL32(255, 255, 255, 255),
                    ("S" + std::to_string(cell.PanelB_Value)).c_str());
    }
    if (cell.Item_Comp)
    {
        dl->AddCircleFilled(mid, kCell * 0.3f, ColourOf(cell.Item_Comp->m_ColorType));
        if (cell.Item_Comp->m_ItemType != ItemType::Normal)
            dl->AddText({mid.x - 12, mid.y - 7}, IM_COL32(20, 20, 20, 255), Short(cell.Item_Comp).c_str());
        else if (cell.Item_Comp->m_ColorType == ColorType::Rnd)
            dl->AddText({mid.x - 4, mid.y - 7}, IM_COL32(90, 90, 90, 255), "?");
    }
    if (cell.PanelUn_Comp)
    {
        if (cell.PanelUn_Comp->m_PanelType == PanelType::ConveyerBelt)
        {
            const auto& info = cell.m_ConveyerBeltInfo;
            dl->AddRectFilled({a.x + 6, a.y + 6}, {b.x - 6, b.y - 6}, IM_COL32(70, 70, 70, 230), 4.f);
            const ImVec2 in = SideMid(a, info.Dir_In), out = SideMid(a, info.Dir_Out);
            dl->AddLine(in, mid, IM_COL32(250, 220, 90, 255), 4.f);
            dl->AddLine(mid, out, IM_COL32(250, 220, 90, 255), 4.f);
            dl->AddCircleFilled(out, 5.f, IM_COL32(250, 120, 60, 255));
            if (cell.PanelUn_Img_Sub.shown)
                dl->AddCircle(info.Type == ConveyerBeltType::Start ? in : out, 8.f, IM_COL32(255, 255, 255, 255), 0,
                              2.f);
        }
        else
        {
            dl->AddRectFilled({a.x + 6, a.y + 6}, {b.x - 6, b.y - 6}, IM_COL32(200, 150, 90, 240), 6.f);
            dl->AddText({a.x + 10, a.y + 10}, IM_COL32(40, 20, 0, 255), Short(cell.PanelUn_Comp).c_str());
        }
    }
    if (cell.PanelUp_Comp)
    {
        dl->AddRect({a.x + 4, a.y + 4}, {b.x - 4, b.y - 4}, IM_COL32(180, 230, 255, 255), 4.f, 0, 4.f);
        dl->AddText({a.x + 8, a.y + 6}, IM_COL32(200, 240, 255, 255), Short(cell.PanelUp_Comp).c_str());
    }
    if (cell.PanelT_Comp)
    {
        std::string t = Short(cell.PanelT_Comp);
        if (cell.PanelT_TextShown) t += " " + std::to_string(cell.PanelT_Value);
        const float y = cell.PanelT_Img.y == -10 ? a.y + 2 : b.y - 16;
        dl->AddRectFilled({a.x + 2, y}, {b.x - 2, y + 15}, IM_COL32(30, 30, 60, 200));
        dl->AddText({a.x + 6, y}, IM_COL32(255, 255, 120, 255), t.c_str());
    }
    if (cell.Etc_Comp) dl->AddCircle({b.x - 9, a.y + 9}, 6.f, IM_COL32(255, 255, 0, 255), 0, 2.f);
    if (cell.Drop_EBoard.visible)
        for (DROP_DIR d : cell.Drop_EBoard.DropComps())
        {
            const char* arrow = d == DROP_DIR::U   ? "v"
                                : d == DROP_DIR::D ? "^"
                                : d == DROP_DIR::L ? ">"
                                : d == DROP_DIR::R ? "<"
                                                   : "L";
            dl->AddText({mid.x - 4, mid.y + 12}, IM_COL32(255, 255, 255, 255), arrow);
        }
}

bool WritePng(SDL_Renderer* renderer, int w, int h, const std::string& path)
{
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return false;
    const bool ok = SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, s->pixels, s->pitch) == 0 &&
                    IMG_SavePNG(s, path.c_str()) == 0;
    SDL_FreeSurface(s);
    return ok;
}

} // namespace

int RunEditorView(const EditorViewOptions& options, std::optional<EditorPlay>& play)
{
    const eng::Resources resources({options.overrideDir, {}, options.assetsDir});
    const DataManager data(resources, "", options.outDir);
    EditorManager ed(Palette::Standard(), PanelRules::FromTemplates(options.assetsDir / "templates" / "panels"), &data,
                     0, options.stage);
    ed.LoadStage();

    if (SDL_Init(SDL_INIT_VIDEO) != 0)
    {
        eng::LogError("Editor", std::string("no video: ") + SDL_GetError());
        return 1;
    }
    const int W = 720, H = 1280;
    SDL_Window* window = SDL_CreateWindow("m3 editor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, W, H, 0);
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, 0) : nullptr;
    if (!renderer)
    {
        eng::LogError("Editor", std::string("no renderer: ") + SDL_GetError());
        SDL_Quit();
        return 1;
    }
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGui::GetIO().IniFilename = nullptr;
    ImGui::StyleColorsDark();
    ImGui_ImplSDL2_InitForSDLRenderer(window);
    ImGui_ImplSDLRenderer_Init(renderer);

    std::mt19937 rng(12345);
    int hovered = -1;
    bool quit = false, wantPlay = false, confirmPending = false, newPending = false;
    int stageField = options.stage;
    long long frame = 0;
    while (!quit)
    {
        SDL_Event ev;
        while (SDL_PollEvent(&ev))
        {
            ImGui_ImplSDL2_ProcessEvent(&ev);
            if (ev.type == SDL_QUIT) quit = true;
            if (ev.type == SDL_KEYDOWN && ev.key.keysym.sym == SDLK_KP_ENTER) wantPlay = true;
        }
        ed.isControl = (SDL_GetModState() & KMOD_LCTRL) != 0;
        ImGui_ImplSDLRenderer_NewFrame();
        ImGui_ImplSDL2_NewFrame();
        ImGui::NewFrame();
        ImGuiIO& io = ImGui::GetIO();

        // The grid's pointer events: enter and exit as the pointer moves, a press on a cell, a release anywhere.
        int over = -1;
        const float gx = (io.MousePos.x - kOrigin.x) / kCell, gy = (io.MousePos.y - kOrigin.y) / kCell;
        if (!io.WantCaptureMouse && gx >= 0 && gy >= 0 && gx < 9 && gy < 9)
            over = static_cast<int>(gx) + 9 * static_cast<int>(gy);
        if (over != hovered)
        {
            if (hovered >= 0) ed.PointerExit(hovered);
            if (over >= 0) ed.PointerEnter(over);
            hovered = over;
        }
        if (over >= 0)
        {
            if (ImGui::IsMouseClicked(ImGuiMouseButton_Left)) ed.PointerDown(over, MouseButton::Left);
            if (ImGui::IsMouseClicked(ImGuiMouseButton_Right)) ed.PointerDown(over, MouseButton::Right);
            if (ImGui::IsMouseClicked(ImGuiMouseButton_Middle)) ed.PointerDown(over, MouseButton::Middle);
            if (io.MouseWheel != 0) ed.Wheel(over, io.MouseWheel);
        }
        for (int btn = 0; btn < 3; ++btn)
            if (ImGui::IsMouseReleased(btn)) ed.PointerUp(over);

        ImDrawList* dl = ImGui::GetBackgroundDrawList();
        dl->AddRectFilled({0, 0}, {static_cast<float>(W), static_cast<float>(H)}, IM_COL32(36, 28, 48, 255));
        for (const EBoard& cell : ed.Cells())
            DrawCell(dl, cell);

        ImGui::SetNextWindowPos({8, kOrigin.y + 9 * kCell + 8});
        ImGui::SetNextWindowSize({W - 16.f, 300});
        ImGui::Begin("Palette", nullptr, ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoResize);
        int id = 0;
        for (CompManager& button : ed.m_Palette.Buttons())
        {
            ImGui::PushID(id++);
            const bool on = button.ShowComp && button.ShowComp == ed.SelectComp();
            if (on) ImGui::PushStyleColor(ImGuiCol_Button, IM_COL32(200, 120, 40, 255));
            const std::string label =
                button.ShowComp ? button.ShowComp->Text() +
                                      (button.ShowComp->m_CompType == CompType::Panel && button.ShowComp->Defence > 0
                                           ? " " + std::to_string(button.ShowComp->Defence)
                                           : "")
                                : button.name;
            if (ImGui::Button(label.c_str())) ed.SetSelectComp(button.OnLeftSingleClick(-1));
            if (on) ImGui::PopStyleColor();
            if (ImGui::IsItemClicked(ImGuiMouseButton_Right))
            {
                button.OnRightSingleClick();
                if (button.m_ShowExtention) ImGui::OpenPopup("entries");
            }
            if (ImGui::BeginPopup("entries"))
            {
                for (std::size_t k = 0; k < button.entries.size(); ++k)
                {
                    const Comp* c = button.entries[k];
                    const std::string t =
                        c->Text() + (c->m_CompType == CompType::Panel ? " " + std::to_string(c->Defence) : "");
                    if (ImGui::Selectable((t + "##" + std::to_string(k)).c_str()))
                        ed.SetSelectComp(button.OnLeftSingleClick(static_cast<int>(k)));
                }
                ImGui::EndPopup();
            }
            else
                button.SetShowExtension(false);
            ImGui::PopID();
            if (id % 5 != 0) ImGui::SameLine();
        }
        ImGui::NewLine();
        ImGui::TextDisabled("Left paints, right removes, drag repeats; right-click a button for its entries.");
        ImGui::TextDisabled("Ctrl+wheel numbers warps; the wheel turns belt ends.");
        ImGui::End();

        ImGui::SetNextWindowPos({8, kOrigin.y + 9 * kCell + 316});
        ImGui::SetNextWindowSize({W - 16.f, H - (kOrigin.y + 9 * kCell + 324)});
        ImGui::Begin("Stage", nullptr, ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoResize);
        ImGui::SetNextItemWidth(120);
        if (ImGui::InputInt("Stage", &stageField)) stageField = std::clamp(stageField, 1, 9999);
        ImGui::SameLine();
        if (ImGui::Button("Load"))
        {
            ed.SetStageNumber(stageField);
            ed.LoadStage();
        }
        ImGui::SameLine();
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
        if (ImGui::Button("Play")) wantPlay = true;
        ImGui::TextWrapped("%s", ed.LastMessage().c_str());
        bool columns = ed.ToggleOn();
        if (ImGui::Checkbox(columns ? "Spawn lines: columns (X)" : "Spawn lines: rows (Y)", &columns))
            ed.SetToggleSwitch(columns);
        static const char* kRows[] = {"Default", "Food", "Spiral", "Donut", "TimeBomb", "Mystery", "Chameleon", "Key"};
        for (int r = 0; r < EditorManager::kToggleRows; ++r)
        {
            ImGui::PushID(100 + r);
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

        if (wantPlay)
        {
            wantPlay = false;
            ed.SetStageNumber(stageField);
            if (auto stage = ed.PlayGame(confirmPending))
            {
                // The game reads this folder before its packed stages, so it plays exactly what was edited.
                const auto dir = options.outDir / "play";
                std::error_code ec;
                std::filesystem::create_directories(dir / "Data" / "Stage", ec);
                const auto text = RecordJson::Write(*stage);
                std::ofstream out(dir / "Data" / "Stage" / (std::to_string(stageField) + ".json"), std::ios::binary);
                if (text && out << *text)
                {
                    play = EditorPlay{dir, stageField};
                    quit = true;
                }
            }
        }

        ImGui::Render();
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        ImGui_ImplSDLRenderer_RenderDrawData(ImGui::GetDrawData());
        ++frame;
        if (options.frames && frame >= *options.frames) quit = true;
        if (quit && !options.screenshot.empty() && !WritePng(renderer, W, H, options.screenshot))
            eng::LogWarn("Editor", "screenshot not written: " + options.screenshot);
        SDL_RenderPresent(renderer);
    }
    ImGui_ImplSDLRenderer_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}

} // namespace m3::editor
