#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace eng
{

// Hands an address to whatever the desktop opens addresses with (a browser, a mail program). The game opens only
// a few kinds of address, and only ones it read from its own tables: everything goes through OpenLink, which
// refuses every other scheme, so a damaged or tampered table cannot make the game start a program through a
// "file:" or custom-scheme address.
class IUrlOpener
{
public:
    virtual ~IUrlOpener() = default;
    virtual bool Open(const std::string& url) = 0; // false when the desktop could not open it
};

// The desktop's opener (SDL's, which runs xdg-open on Linux).
class SystemUrlOpener final : public IUrlOpener
{
public:
    bool Open(const std::string& url) override;
};

// Remembers every address instead of opening it: for tests and for headless runs.
class RecordingUrlOpener final : public IUrlOpener
{
public:
    std::vector<std::string> opened;
    bool Open(const std::string& url) override
    {
        opened.push_back(url);
        return true;
    }
};

// The schemes the game opens: web pages over https, a mail to the support address, and the store's own scheme.
inline constexpr std::string_view kStoreScheme = "market:";
[[nodiscard]] bool IsOpenableLink(std::string_view url);

// Opens the address when its scheme is one of those above; otherwise (or for an empty one) logs one line and
// opens nothing. Returns whether it was handed on.
bool OpenLink(IUrlOpener* opener, std::string_view url);

// Escapes text for a part of an address (a mail's subject or body): every byte outside the unreserved set of
// letters, digits and "-._~" becomes %XX, so a space is "%20", "+" is "%2B", "&", "=" and line breaks are escaped.
[[nodiscard]] std::string EscapeUrlComponent(std::string_view text);

} // namespace eng
