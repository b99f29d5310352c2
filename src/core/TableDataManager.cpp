/*
 * Loads the game's text tables and answers lookups in them. Configure must come before LoadAll,
 * because the loaders without a parameter get their text through LoadFromResourceZip and pass it
 * to the overload that takes text. That overload runs ForEachRow with a lambda that fills one row
 * and stores it only when its fields have parsed. The language is shared state, m_currentLanguage
 * with m_isArabic beside it; GetLocalizeText uses the first to choose a column and the second to
 * decide on right-to-left conversion.
 */
#include "core/TableDataManager.h"

#include "core/RightToLeftText.h"
#include "core/SecurityPlayerPrefs.h"
#include "core/TableReader.h"
#include "core/Util.h"
#include "engine/core/Log.h"
#include "engine/resources/ArchivePassword.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Zip.h"

// Sections: set-up and resources, the eight table loaders, texts and language.

namespace m3
{

namespace
{

constexpr std::string_view kTag = "tables";

// Runs parseRow over every row; a row it rejects is skipped with one line naming loader, table and line.
template <class ParseRow>
void ForEachRow(std::string_view text, std::string_view loader, std::string_view table, ParseRow parseRow)
{
    // The rows are views into text, so parseRow must copy what it keeps, as RowFields::Text does
    // into a std::string.
    const TableReader reader(text);
    // Reading stops at the first empty line; when that is the first line, the whole table is silently gone.
    if (reader.Rows().empty())
        eng::LogWarn(kTag, std::string(loader) + ": " + std::string(table) + " loaded no rows" +
                               (text.find_first_not_of("\r\n\xEF\xBB\xBF") != std::string_view::npos
                                    ? " (its first line is blank, and reading stops there)"
                                    : " (it is empty)"));
    for (const TableReader::Row& row : reader.Rows())
    {
        // A new RowFields for each row, so the error of one rejected row cannot turn up in the log
        // line of the next.
        RowFields fields(row);
        std::string reason;
        if (parseRow(fields, reason)) continue;
        // A loader fills reason only for a rule of its own, such as a key defined twice; otherwise
        // the field error kept by RowFields explains the skip.
        if (reason.empty()) reason = fields.Error();
        eng::LogWarn(kTag, std::string(loader) + ": " + std::string(table) + " line " + std::to_string(row.lineNumber) +
                               " skipped: " + reason);
    }
}

// A sign, blank or point makes this false, and so does empty text: "120" passes, "-5" does not.
bool IsOnlyDigits(std::string_view text)
{
    if (text.empty()) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

// from must not be empty: find would match at each new position and the loop would not end.
void ReplaceAll(std::string& text, std::string_view from, std::string_view to)
{
    std::size_t at = 0;
    while ((at = text.find(from, at)) != std::string::npos)
    {
        text.replace(at, from.size(), to);
        // Continues behind the inserted text, so one call moves a bracket over one line break
        // only: "[\n\n" becomes "\n[\n", not "\n\n[".
        at += to.size();
    }
}

} // namespace

// --- set-up and resources ----------------------------------------------------------------------------------------

void TableDataManager::Configure(const eng::Resources* resources, std::string zipCode, SecurityPlayerPrefs* prefs)
{
    // Nothing is read yet: the tables wait for LoadAll and the language for ApplyStoredLanguage.
    m_resources = resources;
    m_zipCode = std::move(zipCode);
    m_prefs = prefs;
}

void TableDataManager::LoadAll()
{
    // The loads do not depend on one another's success, so a missing table does not stop those
    // after it. A second call would double the lists and the achievement ladders, while configs
    // and skins would reject the repeated keys.
    Load_LocalizingTable();
    Load_Shop();
    Load_DailyReward();
    Load_BuyGold();
    Load_Achivement();
    Load_FreeBoxReward();
    Load_Configs();
    Load_AnimalSkin();
}

std::optional<std::string> TableDataManager::LoadFromResourceZip(std::string_view path) const
{
    if (!m_resources)
    {
        eng::LogWarn(kTag, std::string(path) + ": no resources to load from");
        return std::nullopt;
    }
    auto resource = m_resources->Load(path);
    if (!resource)
    {
        eng::LogWarn(kTag, std::string(path) + " is missing");
        return std::nullopt;
    }
    std::string text;
    if (resource->packed)
    {
        // Only the first entry of the archive is used, so a packed table needs no file name inside
        // it.
        auto entry = eng::ZipReadFirstEntry(resource->bytes, eng::ArchivePasswordFromSetting(m_zipCode));
        if (!entry)
        {
            eng::LogWarn(kTag, std::string(path) + " cannot be opened (empty, damaged or another password)");
            return std::nullopt;
        }
        text = std::move(entry.Value());
    }
    else
    {
        text = std::move(resource->bytes);
    }
    // A text shorter than three bytes simply compares unequal, so no length check is needed.
    // TableReader drops the mark as well; removing it here means that other callers get the text
    // without it.
    if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) text.erase(0, 3);
    return text;
}

// --- the eight table loaders -------------------------------------------------------------------------------------

void TableDataManager::Load_LocalizingTable()
{
    // Emptied before the resource is tried, so a failed load leaves no old texts behind and
    // GetLocalizeText answers "NULL Not Load".
    m_LocalizingData.clear();
    const std::optional<std::string> text = LoadFromResourceZip(kTextTable);
    if (!text)
    {
        Util::Debug::LogError("Load_LocalizingTable null");
        return;
    }
    Load_LocalizingTable(*text);
}

void TableDataManager::Load_LocalizingTable(std::string_view text)
{
    m_LocalizingData.clear();
    ForEachRow(text, "Load_LocalizingTable", kTextTable,
               [this](RowFields& f, std::string&)
               {
                   LocalizingT row;
                   // Field 0 is the id and language i is in field 1 + i, so the order of the
                   // Language values must match the table's columns. With 22 languages a row needs
                   // 23 fields. The width is checked first, so a short row is logged with its
                   // field count; extra fields are ignored.
                   if (!f.Has(1 + kLanguageCount) || !f.Int(0, row.index)) return false;
                   for (std::size_t i = 0; i < kLanguageCount; ++i)
                       if (!f.Text(1 + i, row.Column(static_cast<Language>(i)))) return false;
                   m_LocalizingData.push_back(std::move(row));
                   return true;
               });
}

void TableDataManager::Load_Shop()
{
    // Without text the list stays as it was; LoadFromResourceZip has already logged the reason.
    if (const auto text = LoadFromResourceZip(kShopTable)) Load_Shop(*text);
}

void TableDataManager::Load_Shop(std::string_view text)
{
    ForEachRow(text, "Load_Shop", kShopTable,
               [this](RowFields& f, std::string&)
               {
                   ShopList r;
                   // The chain stops at the first field that fails, which is the one the log line
                   // names, and the row is stored only when all thirteen have been read. price
                   // stays text, exactly as written in the table.
                   if (!(f.Int(0, r.index) && f.Int(1, r.saletype) && f.Text(2, r.price) && f.Int(3, r.gold) &&
                         f.Int(4, r.salegold) && f.Int(5, r.item1) && f.Int(6, r.item2) && f.Int(7, r.item3) &&
                         f.Int(8, r.saleitem1) && f.Int(9, r.saleitem2) && f.Int(10, r.saleitem3) &&
                         f.Int(11, r.display) && f.Int(12, r.productkind)))
                       return false;
                   m_ShopList.push_back(std::move(r));
                   return true;
               });
}

void TableDataManager::Load_DailyReward()
{
    if (const auto text = LoadFromResourceZip(kDailyRewardTable)) Load_DailyReward(*text);
}

void TableDataManager::Load_DailyReward(std::string_view text)
{
    ForEachRow(text, "Load_DailyReward", kDailyRewardTable,
               [this](RowFields& f, std::string&)
               {
                   DailyReward r;
                   if (!(f.Int(0, r.index) && f.Int(1, r.type) && f.Int(2, r.reward))) return false;
                   m_DailyReward.push_back(r);
                   return true;
               });
}

void TableDataManager::Load_BuyGold()
{
    if (const auto text = LoadFromResourceZip(kBuyPriceTable)) Load_BuyGold(*text);
}

void TableDataManager::Load_BuyGold(std::string_view text)
{
    ForEachRow(text, "Load_BuyGold", kBuyPriceTable,
               [this](RowFields& f, std::string&)
               {
                   BuyPrice r;
                   if (!(f.Int(0, r.index) && f.Text(1, r.type) && f.Int(2, r.typeindex) && f.Int(3, r.buyprice)))
                       return false;
                   m_buyprice.push_back(std::move(r));
                   return true;
               });
}

void TableDataManager::Load_Achivement()
{
    if (const auto text = LoadFromResourceZip(kAchivementTable)) Load_Achivement(*text);
}

void TableDataManager::Load_Achivement(std::string_view text)
{
    ForEachRow(text, "Load_Achivement", kAchivementTable,
               [this](RowFields& f, std::string&)
               {
                   ServiceAchivement r;
                   if (!(f.Int(0, r.type) && f.Int(1, r.value))) return false;
                   // The first row of a type creates its ladder, and later ones follow in table
                   // order, unsorted. A rejected row returns before this, so it cannot create an
                   // empty ladder.
                   m_achivement[r.type].push_back(r);
                   return true;
               });
}

void TableDataManager::Load_FreeBoxReward()
{
    if (const auto text = LoadFromResourceZip(kFreeBoxTable)) Load_FreeBoxReward(*text);
}

void TableDataManager::Load_FreeBoxReward(std::string_view text)
{
    ForEachRow(text, "Load_FreeBoxReward", kFreeBoxTable,
               [this](RowFields& f, std::string&)
               {
                   FreeBox r;
                   if (!(f.Int(0, r.index) && f.Int(1, r.type) && f.Text(2, r.kind) && f.Int(3, r.reward) &&
                         f.Int(4, r.rate1) && f.Int(5, r.rate2)))
                       return false;
                   m_FreeBoxlist.push_back(std::move(r));
                   return true;
               });
}

void TableDataManager::Load_Configs()
{
    if (const auto text = LoadFromResourceZip(kConfigsTable)) Load_Configs(*text);
}

void TableDataManager::Load_Configs(std::string_view text)
{
    ForEachRow(text, "Load_Configs", kConfigsTable,
               [this](RowFields& f, std::string& reason)
               {
                   Configs r;
                   if (!(f.Text(0, r.key) && f.Text(1, r.value))) return false;
                   // The first definition wins. The fields themselves were read without error, so
                   // RowFields has nothing to report and the reason must be set here.
                   if (m_Configs.count(r.key) != 0)
                   {
                       reason = "key " + r.key + " is already defined";
                       return false;
                   }
                   // The record keeps its key as well, so the map gets a separate copy, made
                   // before r is moved from.
                   std::string key = r.key;
                   m_Configs.emplace(std::move(key), std::move(r));
                   return true;
               });
}

void TableDataManager::Load_AnimalSkin()
{
    if (const auto text = LoadFromResourceZip(kAnimalSkinTable)) Load_AnimalSkin(*text);
}

void TableDataManager::Load_AnimalSkin(std::string_view text)
{
    ForEachRow(text, "Load_AnimalSkin", kAnimalSkinTable,
               [this](RowFields& f, std::string& reason)
               {
                   AnimalSkin r;
                   if (!(f.Int(0, r.index) && f.Int(1, r.price))) return false;
                   // The first row wins here too: indexes 3, 4, 3 keep the first 3 and log the
                   // last one as skipped.
                   if (m_AnimalSkin.count(r.index) != 0)
                   {
                       reason = "index " + std::to_string(r.index) + " is already defined";
                       return false;
                   }
                   m_AnimalSkin.emplace(r.index, r);
                   return true;
               });
}

// --- texts and language ------------------------------------------------------------------------------------------

TableDataManager::Language TableDataManager::ColumnOf(Language language)
{
    // The 13 languages listed read their own column; the others, AR among them, read EN. A
    // language that gains its own texts must be added here, or its column is loaded but
    // GetLocalizeText does not read it.
    switch (language)
    {
    case Language::KO:
    case Language::EN:
    case Language::JA:
    case Language::ZH_TW:
    case Language::ZH_CN:
    case Language::RU:
    case Language::DE:
    case Language::PL:
    case Language::FR:
    case Language::IT:
    case Language::ES:
    case Language::PT:
    case Language::RO:
        return language;
    default:
        return Language::EN;
    }
}

std::string TableDataManager::GetLocalizeText(int id) const
{
    if (m_LocalizingData.empty()) return "NULL Not Load";
    const LocalizingT* row = nullptr;
    // Searches in table order, so of two rows with the same id the first one is used.
    for (const LocalizingT& candidate : m_LocalizingData)
        if (candidate.index == id)
        {
            row = &candidate;
            break;
        }
    if (!row)
    {
        Util::Debug::LogError(std::to_string(id) + " : Localizing Data NULL");
        return "NULL Data";
    }
    // A copy, because the replacements below change it and the loaded row must stay as it was.
    std::string text = row->Column(ColumnOf(m_currentLanguage));

    // The flag follows the selected language and not the column read, so the EN text that AR falls
    // back to is converted as well. A text of digits alone skips the conversion.
    if (m_isArabic && !IsOnlyDigits(text))
    {
        // Each authored line is converted as its own paragraph, so line breaks survive the reordering.
        ReplaceAll(text, "\\n", "\n");
        text = RightToLeftText::ToDisplayOrder(text);
        // Moves an opening bracket from before a line break to after it, and a closing one from
        // after to before, so that it stands on the line of the text it encloses. The "\r\n"
        // passes must come first: "\n]" taken earlier would turn "\r\n]" into "\r]\n" and split
        // the pair.
        ReplaceAll(text, "[/\r\n", "\r\n[/");
        ReplaceAll(text, "[\r\n", "\r\n[");
        ReplaceAll(text, "\r\n]", "]\r\n");
        ReplaceAll(text, "[/\n", "\n[/");
        ReplaceAll(text, "[\n", "\n[");
        ReplaceAll(text, "\n]", "]\n");
    }
    // Texts that skipped the branch above still hold a backslash and an n as two characters here.
    ReplaceAll(text, "\\n", "\n");
    return text;
}

const std::vector<ServiceAchivement>* TableDataManager::GetAchivements(int type) const
{
    auto it = m_achivement.find(type);
    // An empty ladder counts as none, so a non-null result has at least one entry. The pointer
    // leads into m_achivement itself, so loading achievements again can lengthen the ladder behind
    // it.
    if (it == m_achivement.end() || it->second.empty()) return nullptr;
    return &it->second;
}

std::optional<std::string> TableDataManager::GetConfigs(std::string_view key) const
{
    // The map compares with std::less<>, so the view is looked up without building a std::string.
    auto it = m_Configs.find(key);
    if (it == m_Configs.end()) return std::nullopt;
    return it->second.value;
}

void TableDataManager::SetCurrentLanguage(Language language)
{
    m_currentLanguage = language;
    // Must change together with the language, or GetLocalizeText would convert texts for the wrong
    // one.
    m_isArabic = language == Language::AR;
}

void TableDataManager::LocalTextSetting(std::string_view code)
{
    if (const std::optional<Language> language = LanguageFromCode(code)) SetCurrentLanguage(*language);
    // Runs for an unknown code too and then stores the current language again, so the stored value
    // matches the one in use.
    if (m_prefs) m_prefs->SetInt(kLanguageKey, static_cast<int>(m_currentLanguage));
}

void TableDataManager::ApplyStoredLanguage()
{
    const int stored = m_prefs ? m_prefs->GetInt(kLanguageKey, 0) : 0;
    std::optional<Language> language = LanguageFromIndex(stored);
    if (!language)
    {
        eng::LogWarn(kTag, "stored language " + std::to_string(stored) + " is not one of the 22; using the default");
        // Index 0 must always give a language, because the result is dereferenced below without
        // another check.
        language = LanguageFromIndex(0);
    }
    SetCurrentLanguage(*language);
}

} // namespace m3
