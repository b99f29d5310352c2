#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace m3
{

// The interface languages. The value is the language's column after the id column of the text table, the index
// into the code list, and what "CurrenLanguage" stores.
enum class Language : std::uint8_t
{
    KO,
    EN,
    JA,
    ZH_TW,
    ZH_CN,
    HI,
    AR,
    RU,
    DE,
    PL,
    FR,
    IT,
    ES,
    PT,
    TR,
    TH,
    VI,
    ID,
    MS,
    UK,
    RO,
    NL
};

inline constexpr std::size_t kLanguageCount = 22;
inline constexpr std::array<std::string_view, kLanguageCount> kLanguageCodes{
    "ko", "en", "ja", "zh_tw", "zh_cn", "hi", "ar", "ru", "de", "pl", "fr",
    "it", "es", "pt", "tr",    "th",    "vi", "id", "ms", "uk", "ro", "nl"};
static_assert(static_cast<std::size_t>(Language::NL) + 1 == kLanguageCount);

[[nodiscard]] constexpr std::string_view LanguageCode(Language language)
{
    return kLanguageCodes[static_cast<std::size_t>(language)];
}

[[nodiscard]] constexpr std::optional<Language> LanguageFromCode(std::string_view code)
{
    for (std::size_t i = 0; i < kLanguageCount; ++i)
        if (kLanguageCodes[i] == code) return static_cast<Language>(i);
    return std::nullopt; // the caller keeps its language
}

[[nodiscard]] constexpr std::optional<Language> LanguageFromIndex(int index)
{
    if (index < 0 || index >= static_cast<int>(kLanguageCount)) return std::nullopt;
    return static_cast<Language>(index);
}

} // namespace m3
