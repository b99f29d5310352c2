#pragma once
#include <array>
#include <string_view>
#include <utility>

#include "core/Language.h"
#include "ui/windows/BackBaseWindow.h"

namespace eng
{
class Object;
}

namespace m3
{

// The language list: one button per language, the current one marked. A choice switches the text table,
// re-labels every shown text at once and is saved.
class LanguageWindow final : public eng::ComponentT<LanguageWindow, BackBaseWindow>
{
public:
    static constexpr int kTitleText = 184;
    // The buttons in language order, with the code each one chooses.
    static constexpr std::array<std::pair<std::string_view, std::string_view>, kLanguageCount> kButtons{{
        {"ko_Click", "ko"}, {"en_Click", "en"}, {"ja_Click", "ja"}, {"ch_tw_Click", "zh_tw"}, {"ch_cn_Click", "zh_cn"},
        {"hi_Click", "hi"}, {"ar_Click", "ar"}, {"ru_Click", "ru"}, {"de_Click", "de"},       {"pl_Click", "pl"},
        {"fr_Click", "fr"}, {"it_Click", "it"}, {"es_Click", "es"}, {"pt_Click", "pt"},       {"tr_Click", "tr"},
        {"th_Click", "th"}, {"vi_Click", "vi"}, {"id_Click", "id"}, {"ms_Click", "ms"},       {"uk_Click", "uk"},
        {"ro_Click", "ro"}, {"nl_Click", "nl"},
    }};

    std::array<eng::Object*, kLanguageCount> m_languageList{}; // per language: its selection mark (borrowed)
    int m_nowLanguageindex = 0;

    LanguageWindow() = default;
    LanguageWindow(const LanguageWindow& other) : eng::ComponentT<LanguageWindow, BackBaseWindow>(other) {}

    void OnCreated() override;
    void OnInit() override;
    void BackButtonClick() override { ExitClick(); }

    void Choose(std::string_view code); // what each language button does
    void ExitClick() { Close(); }
};

} // namespace m3
