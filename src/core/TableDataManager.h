#pragma once
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/AnimalSkin.h"
#include "core/BuyPrice.h"
#include "core/Configs.h"
#include "core/DailyReward.h"
#include "core/FreeBox.h"
#include "core/Language.h"
#include "core/LocalizingT.h"
#include "core/ServiceAchivement.h"
#include "core/ShopList.h"
#include "core/Singleton.h"

namespace eng
{
class Resources;
}

namespace m3
{

class SecurityPlayerPrefs;

// The eight text tables (texts in 22 languages, shop, daily rewards, prices, achievement ladders, reward box
// prizes, configuration values, animal skins), loaded once at start-up and kept for the run, and the localised text
// of every interface label by id in the current language.
//
// A row that does not parse is skipped with a log line naming the table and the line; the rows around it load.
class TableDataManager final : public Singleton<TableDataManager>
{
public:
    static constexpr std::string_view kObjectName = "TableDataManager";
    using Language = m3::Language;

    static constexpr std::string_view kTextTable = "Table/Text";
    static constexpr std::string_view kShopTable = "Table/01_store";
    static constexpr std::string_view kAchivementTable = "Table/02_gpgs";
    static constexpr std::string_view kDailyRewardTable = "Table/03_daily_reward";
    static constexpr std::string_view kBuyPriceTable = "Table/04_buyprice";
    static constexpr std::string_view kFreeBoxTable = "Table/05_freeBox";
    static constexpr std::string_view kConfigsTable = "Table/06_configs";
    static constexpr std::string_view kAnimalSkinTable = "Table/07_animal_skin";
    static constexpr std::string_view kLanguageKey = "CurrenLanguage";

    // Where tables come from and where the language is stored. All borrowed, may be null: without resources every
    // table loads empty; without prefs the language is not stored. zipCode is the archive password setting (hex
    // digit pairs of UTF-16LE text).
    void Configure(const eng::Resources* resources, std::string zipCode, SecurityPlayerPrefs* prefs);

    void LoadAll(); // in start-up order: text, shop, daily reward, prices, achievements, free box, configs, skins

    // Each reads its table resource. The text table is emptied first; the others append to what they hold.
    void Load_LocalizingTable();
    void Load_Shop();
    void Load_DailyReward();
    void Load_BuyGold();
    void Load_Achivement();
    void Load_FreeBoxReward();
    void Load_Configs();
    void Load_AnimalSkin();
    // The same from a table's text (tests, tools).
    void Load_LocalizingTable(std::string_view text);
    void Load_Shop(std::string_view text);
    void Load_DailyReward(std::string_view text);
    void Load_BuyGold(std::string_view text);
    void Load_Achivement(std::string_view text);
    void Load_FreeBoxReward(std::string_view text);
    void Load_Configs(std::string_view text);
    void Load_AnimalSkin(std::string_view text);

    // The text of a table resource: unzipped with the archive password when packed, as it stands when plain.
    // nullopt, with a log line, when it is missing or cannot be opened.
    [[nodiscard]] std::optional<std::string> LoadFromResourceZip(std::string_view path) const;

    // "NULL Not Load" without a text table, "NULL Data" for an unknown id.
    [[nodiscard]] std::string GetLocalizeText(int id) const;
    [[nodiscard]] const std::vector<ServiceAchivement>* GetAchivements(int type) const; // null when none
    [[nodiscard]] std::optional<std::string> GetConfigs(std::string_view key) const;

    // Selects the language by its code (an unknown code keeps the current one) and stores it, unflushed.
    void LocalTextSetting(std::string_view code);
    [[nodiscard]] Language CurrentLanguage() const { return m_currentLanguage; }
    void SetCurrentLanguage(Language language); // not stored
    // Sets the language from the stored "CurrenLanguage"; a missing, unreadable or out-of-range value gives index 0.
    void ApplyStoredLanguage();
    [[nodiscard]] bool isArabic() const { return m_isArabic; }

    // The column a language reads: its own, or for the languages without their own texts the en column.
    [[nodiscard]] static Language ColumnOf(Language language);

    // The tables, read directly by the screens that use them.
    std::vector<LocalizingT> m_LocalizingData;
    std::vector<ShopList> m_ShopList;
    std::vector<DailyReward> m_DailyReward;
    std::vector<BuyPrice> m_buyprice;
    std::map<int, std::vector<ServiceAchivement>> m_achivement;
    std::vector<FreeBox> m_FreeBoxlist;
    std::map<std::string, Configs, std::less<>> m_Configs;
    std::map<int, AnimalSkin> m_AnimalSkin;

private:
    const eng::Resources* m_resources = nullptr;
    std::string m_zipCode;
    SecurityPlayerPrefs* m_prefs = nullptr;
    Language m_currentLanguage = Language::EN;
    bool m_isArabic = false;
};

} // namespace m3
