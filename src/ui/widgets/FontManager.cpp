#include "ui/widgets/FontManager.h"

#include <array>
#include <utility>

#include "core/TableDataManager.h"
#include "engine/scene/Object.h"
#include "engine/ui/UiText.h"

namespace m3
{
namespace
{

// What each display font is made of. Bold faces, for the chunky look of the buttons and banners.
constexpr std::array<std::pair<std::string_view, std::string_view>, 2> kFontFiles{{
    {FontManager::kKoreanFont, "NotoSansCJK-Bold.ttc"},
    {FontManager::kLatinFont, "NotoSansDisplay-Bold.ttf"},
}};

std::optional<FontManager::Font> LoadFont(std::string_view name)
{
    for (const auto& [fontName, file] : kFontFiles)
        if (fontName == name)
        {
            return FontManager::Font{eng::FontRef::Named(file)};
        }
    return std::nullopt;
}

} // namespace

std::map<std::string, std::optional<FontManager::Font>, std::less<>>& FontManager::Fonts()
{
    // Font records never change once loaded, so every scene shares them.
    static std::map<std::string, std::optional<Font>, std::less<>> fonts;
    return fonts;
}

std::string_view FontManager::FontNameFor(Language language)
{
    return language == Language::KO ? kKoreanFont : kLatinFont;
}

eng::CjkVariant FontManager::CjkFor(Language language)
{
    switch (language)
    {
    case Language::KO:
        return eng::CjkVariant::Korean;
    case Language::ZH_CN:
        return eng::CjkVariant::SimplifiedChinese;
    case Language::ZH_TW:
        return eng::CjkVariant::TraditionalChinese;
    default:
        return eng::CjkVariant::Japanese;
    }
}

void FontManager::FontSetting()
{
    eng::UiText* label = GetObject().Get<eng::UiText>();
    if (!label) return;
    if (SetBestFit)
    {
        label->style.bestFit = true;
        label->style.maxSizePx = label->style.sizePx;
    }
    const TableDataManager* tables = TableDataManager::Instance();
    const Language language = tables ? tables->CurrentLanguage() : Language::EN;
    const std::string_view name = FontNameFor(language);
    auto& fonts = Fonts();
    auto it = fonts.find(name);
    if (it == fonts.end()) it = fonts.emplace(std::string(name), LoadFont(name)).first;
    const eng::CjkVariant cjk = CjkFor(language);
    // Without the display font the script fonts alone draw the label.
    label->style.font = it->second ? it->second->file : eng::FontRef{};
    label->style.cjk = cjk;
}

} // namespace m3
