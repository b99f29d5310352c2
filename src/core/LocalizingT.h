#pragma once
#include <string>

#include "core/Language.h"

namespace m3
{

// One row of the text table: an id and one text per language, in column order.
struct LocalizingT
{
    int index = 0;
    std::string ko, en, ja, zh_tw, zh_cn, hi, ar, ru, de, pl, fr, it, es, pt, tr, th, vi, id, ms, uk, ro, nl;

    // The column of a language as it stands in the file (no fallback to another column).
    [[nodiscard]] const std::string& Column(Language language) const { return this->*ColumnMember(language); }
    [[nodiscard]] std::string& Column(Language language) { return this->*ColumnMember(language); }

private:
    static std::string LocalizingT::*ColumnMember(Language language)
    {
        static constexpr std::string LocalizingT::*kColumns[kLanguageCount] = {
            &LocalizingT::ko, &LocalizingT::en, &LocalizingT::ja, &LocalizingT::zh_tw, &LocalizingT::zh_cn,
            &LocalizingT::hi, &LocalizingT::ar, &LocalizingT::ru, &LocalizingT::de,    &LocalizingT::pl,
            &LocalizingT::fr, &LocalizingT::it, &LocalizingT::es, &LocalizingT::pt,    &LocalizingT::tr,
            &LocalizingT::th, &LocalizingT::vi, &LocalizingT::id, &LocalizingT::ms,    &LocalizingT::uk,
            &LocalizingT::ro, &LocalizingT::nl};
        return kColumns[static_cast<std::size_t>(language)];
    }
};

} // namespace m3
