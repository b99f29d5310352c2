#pragma once
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "core/Language.h"
#include "engine/scene/Component.h"
#include "engine/text/FontRef.h"
#include "engine/text/TextStyle.h"

namespace m3
{

// Puts the current language's display font on the object's text label: the Korean one for Korean, the Latin one
// for every other language. A display font lacks most scripts, so it is only asked first: every character it has
// no glyph for is drawn with the engine's font for that script (Japanese, Chinese, Russian never show boxes).
class FontManager final : public eng::ComponentT<FontManager>
{
public:
    // A loaded display font: the file the label asks for.
    struct Font
    {
        eng::FontRef file;
    };
    static constexpr std::string_view kKoreanFont = "Font_KO";
    static constexpr std::string_view kLatinFont = "Font_Latin";

    bool SetBestFit = true; // shrink the text to fit, its current size the largest

    // Display fonts by name, loaded on first use; a name that does not load is kept as none.
    [[nodiscard]] static std::map<std::string, std::optional<Font>, std::less<>>& Fonts();
    [[nodiscard]] static std::string_view FontNameFor(Language language);
    // The regional glyph forms of a language's Han characters (Korean for KO, Chinese forms for the Chinese
    // languages, Japanese otherwise).
    [[nodiscard]] static eng::CjkVariant CjkFor(Language language);

    void FontSetting(); // in the language of the table manager (English without one)
    void OnActivated() override { FontSetting(); }
};

} // namespace m3
