#include "engine/platform/UrlOpener.h"

#include <SDL.h>

#include "engine/core/Log.h"

namespace eng
{

bool SystemUrlOpener::Open(const std::string& url)
{
    if (SDL_OpenURL(url.c_str()) == 0) return true;
    LogWarn("platform", std::string("cannot open an address: ") + SDL_GetError());
    return false;
}

namespace
{

bool StartsWithNoCase(std::string_view text, std::string_view prefix)
{
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
    {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

} // namespace

bool IsOpenableLink(std::string_view url)
{
    // Control characters and spaces never belong in an address the game builds; a line break could also smuggle a
    // second argument to the opener's shell script.
    for (const char c : url)
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f) return false;
    return (StartsWithNoCase(url, "https://") && url.size() > 8) ||
           (StartsWithNoCase(url, "mailto:") && url.size() > 7) ||
           (StartsWithNoCase(url, kStoreScheme) && url.size() > kStoreScheme.size());
}

bool OpenLink(IUrlOpener* opener, std::string_view url)
{
    if (!IsOpenableLink(url))
    {
        // The address itself stays out of the log: it came from a table and may be anything.
        LogWarn("platform", "a link was not opened: its address is empty or not https, mailto or the store's");
        return false;
    }
    if (!opener)
    {
        LogWarn("platform", "a link was not opened: no opener");
        return false;
    }
    return opener->Open(std::string(url));
}

std::string EscapeUrlComponent(std::string_view text)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size() * 3);
    for (const char ch : text)
    {
        const auto c = static_cast<unsigned char>(ch);
        const bool unreserved = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                                c == '-' || c == '.' || c == '_' || c == '~';
        if (unreserved)
        {
            out += ch;
            continue;
        }
        out += '%';
        out += kHex[c >> 4];
        out += kHex[c & 0x0f];
    }
    return out;
}

} // namespace eng
