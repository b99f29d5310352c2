#include "engine/text/TextScript.h"

#include <string_view>

namespace eng
{

namespace
{

bool InRange(char32_t c, char32_t lo, char32_t hi) { return c >= lo && c <= hi; }

bool IsThaiMark(char32_t c) { return c == 0x0E31 || InRange(c, 0x0E33, 0x0E3A) || InRange(c, 0x0E47, 0x0E4E); }
// Vowel signs, the virama and the nasal signs: they belong to the consonant before them.
bool IsDevanagariMark(char32_t c)
{
    return InRange(c, 0x0900, 0x0903) || InRange(c, 0x093A, 0x093C) || InRange(c, 0x093E, 0x094F) ||
           InRange(c, 0x0951, 0x0957) || InRange(c, 0x0962, 0x0963);
}
bool IsThaiLeadingVowel(char32_t c) { return InRange(c, 0x0E40, 0x0E44); }

// Characters that must not start a line in CJK text (closing brackets, full stops, small kana, prolonged mark).
constexpr std::u32string_view kNoStart = U"\u3001\u3002\uFF0C\uFF0E\uFF01\uFF1F\uFF1A\uFF1B\u300D\u300F\u3011\u3009"
                                         U"\u300B\uFF09\uFF3D\uFF5D\u30FC\u3063\u30C3\u3083\u3085\u3087\u30E3"
                                         U"\u30E5\u30E7\u2026\u00BB)]},.!?:;%";
// Characters that must not end a line (opening brackets).
constexpr std::u32string_view kNoEnd = U"\u300C\u300E\u3010\u3008\u300A\uFF08\uFF3B\uFF5B\u00AB([{";

bool IsNoStartChar(char32_t c) { return kNoStart.find(c) != std::u32string_view::npos; }
bool IsNoEndChar(char32_t c) { return kNoEnd.find(c) != std::u32string_view::npos; }

bool IsHangul(char32_t c)
{
    return InRange(c, 0x1100, 0x11FF) || InRange(c, 0x3130, 0x318F) || InRange(c, 0xA960, 0xA97F) ||
           InRange(c, 0xAC00, 0xD7FF);
}

// Chinese, Japanese and Thai put no spaces between words; Korean does, so its words stay whole.
bool BreaksPerChar(char32_t c)
{
    const TextScript s = ScriptOfChar(c);
    return (s == TextScript::Cjk && !IsHangul(c)) || s == TextScript::Thai;
}

} // namespace

TextScript ScriptOfChar(char32_t c)
{
    if (c < 0x80)
    {
        const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
        return letter ? TextScript::Latin : TextScript::Common;
    }
    if (InRange(c, 0x0080, 0x00BF) || c == 0x00D7 || c == 0x00F7) return TextScript::Common;
    if (IsCombiningChar(c) && !InRange(c, 0x0591, 0x05C7) && !InRange(c, 0x0610, 0x061A) &&
        !InRange(c, 0x064B, 0x065F) && c != 0x0670 && !IsThaiMark(c) && !IsDevanagariMark(c))
        return TextScript::Common;
    if (InRange(c, 0x0590, 0x05FF) || InRange(c, 0xFB1D, 0xFB4F)) return TextScript::Hebrew;
    if (InRange(c, 0x0600, 0x06FF) || InRange(c, 0x0750, 0x077F) || InRange(c, 0x08A0, 0x08FF) ||
        InRange(c, 0xFB50, 0xFDFF) || InRange(c, 0xFE70, 0xFEFF))
        return TextScript::Arabic;
    if (InRange(c, 0x0E00, 0x0E7F)) return TextScript::Thai;
    if (InRange(c, 0x0900, 0x097F) || InRange(c, 0xA8E0, 0xA8FF)) return TextScript::Devanagari;
    if (InRange(c, 0x1100, 0x11FF) || InRange(c, 0x2E80, 0x2FDF) || InRange(c, 0x3040, 0x30FF) ||
        InRange(c, 0x3100, 0x31FF) || InRange(c, 0x3400, 0x4DBF) || InRange(c, 0x4E00, 0x9FFF) ||
        InRange(c, 0xA960, 0xA97F) || InRange(c, 0xAC00, 0xD7FF) || InRange(c, 0xF900, 0xFAFF) ||
        InRange(c, 0xFF00, 0xFFEF) || InRange(c, 0x20000, 0x3FFFF))
        return TextScript::Cjk;
    // Punctuation, symbols, CJK punctuation and the replacement character go with their neighbours.
    if (InRange(c, 0x2000, 0x2BFF) || InRange(c, 0x3000, 0x303F) || InRange(c, 0xFE00, 0xFE0F) ||
        InRange(c, 0xFFF0, 0xFFFF))
        return TextScript::Common;
    return TextScript::Latin;
}

bool IsSpaceChar(char32_t c)
{
    return c == ' ' || c == '\t' || c == 0x1680 || (c >= 0x2000 && c <= 0x2006) || (c >= 0x2008 && c <= 0x200A) ||
           c == 0x205F || c == 0x3000;
}

bool IsCombiningChar(char32_t c)
{
    return InRange(c, 0x0300, 0x036F) || InRange(c, 0x0483, 0x0489) || InRange(c, 0x0591, 0x05BD) || c == 0x05BF ||
           InRange(c, 0x05C1, 0x05C2) || InRange(c, 0x05C4, 0x05C5) || c == 0x05C7 || InRange(c, 0x0610, 0x061A) ||
           InRange(c, 0x064B, 0x065F) || c == 0x0670 || IsThaiMark(c) || IsDevanagariMark(c) ||
           InRange(c, 0x1AB0, 0x1AFF) || InRange(c, 0x1DC0, 0x1DFF) || InRange(c, 0x200C, 0x200D) ||
           InRange(c, 0x20D0, 0x20FF) || InRange(c, 0xFE00, 0xFE0F) || InRange(c, 0xFE20, 0xFE2F);
}

bool CanBreakBetween(char32_t before, char32_t after)
{
    if (IsCombiningChar(after) || IsNoStartChar(after) || IsNoEndChar(before)) return false;
    if (before == 0x00A0 || after == 0x00A0 || before == 0x2060 || after == 0x2060)
        return false;                             // no-break space and word joiner
    if (IsThaiLeadingVowel(before)) return false; // a leading vowel stays with its consonant
    // Without spaces between words, a break between characters is the accepted fallback.
    return BreaksPerChar(before) || BreaksPerChar(after);
}

} // namespace eng
