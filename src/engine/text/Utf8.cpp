/*
 * Converts between UTF-8 bytes and code points. The decoder takes the sequence length from the
 * lead byte, gathers the continuation bytes and checks the result once at the end. The encoder
 * appends code point by code point through AppendUtf8. Both directions put U+FFFD in place of what
 * is not a valid code point, so neither reports an error.
 */
#include "engine/text/Utf8.h"

namespace eng
{

namespace
{

constexpr char32_t kReplacement = 0xFFFD;

bool IsContinuation(unsigned char b) { return (b & 0xC0) == 0x80; }

} // namespace

std::u32string DecodeUtf8(std::string_view text)
{
    std::u32string out;
    // Each code point uses up at least one byte, so the byte count is an upper bound.
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size())
    {
        const auto b0 = static_cast<unsigned char>(text[i]);
        int extra = 0;
        char32_t c = 0;
        // The smallest code point that needs this length. The bytes C0 80 decode to 0, below 0x80,
        // and are refused as overlong.
        char32_t minValue = 0;
        if (b0 < 0x80)
        {
            out.push_back(b0);
            ++i;
            continue;
        }
        if ((b0 & 0xE0) == 0xC0)
        {
            extra = 1;
            c = b0 & 0x1F;
            minValue = 0x80;
        }
        else if ((b0 & 0xF0) == 0xE0)
        {
            extra = 2;
            c = b0 & 0x0F;
            minValue = 0x800;
        }
        else if ((b0 & 0xF8) == 0xF0)
        {
            extra = 3;
            c = b0 & 0x07;
            minValue = 0x10000;
        }
        else
        {
            out.push_back(kReplacement); // stray continuation byte or invalid lead byte
            ++i;
            continue;
        }
        std::size_t j = i + 1;
        int read = 0;
        while (read < extra && j < text.size() && IsContinuation(static_cast<unsigned char>(text[j])))
        {
            c = (c << 6) | (static_cast<unsigned char>(text[j]) & 0x3F);
            ++j;
            ++read;
        }
        if (read < extra || c < minValue || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        {
            out.push_back(kReplacement);
            // j stands on the first byte that did not belong to the sequence, and decoding goes on
            // there: E2 82 41 gives U+FFFD and then 'A'.
            i = j; // a truncated sequence is one error, not one per byte
            continue;
        }
        out.push_back(c);
        i = j;
    }
    return out;
}

void AppendUtf8(std::string& out, char32_t c)
{
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = kReplacement;
    if (c < 0x80)
    {
        out.push_back(static_cast<char>(c));
    }
    else if (c < 0x800)
    {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
    else if (c < 0x10000)
    {
        // Four bits go in the lead byte and six in each of the others: U+20AC becomes E2 82 AC.
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
    else
    {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

std::string EncodeUtf8(std::u32string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (char32_t c : text)
        AppendUtf8(out, c);
    return out;
}

} // namespace eng
