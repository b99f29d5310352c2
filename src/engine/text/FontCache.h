#pragma once
#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

struct _TTF_Font; // SDL_ttf's font; only the .cpp files of this folder see its header

namespace eng
{

// Font files read once into memory and the fonts opened from them, per size and look. Owns the TTF library
// init for its lifetime. Fonts stay valid until Trim(), which the text engine calls between requests.
class FontCache
{
public:
    FontCache();
    ~FontCache();
    FontCache(const FontCache&) = delete;
    FontCache& operator=(const FontCache&) = delete;

    [[nodiscard]] bool IsReady() const { return m_ready; } // false when the font library failed to start
    // Id of a font file, read on first use; -1 when it cannot be read (logged once).
    [[nodiscard]] int FileId(const std::string& path);
    [[nodiscard]] const std::string& Path(int fileId) const;
    // The file's font at a size, bold (synthetic) and outline width; nullptr when it does not open. Borrowed.
    [[nodiscard]] _TTF_Font* Get(int fileId, int faceIndex, int sizePx, bool bold, int outlinePx);
    [[nodiscard]] bool HasGlyph(int fileId, int faceIndex, char32_t c);
    void Trim(); // closes the least recently used fonts above the cap
    // Each open font keeps its own cache of rasterised glyphs, so capping the fonts bounds the glyphs kept too.
    static constexpr std::size_t kMaxOpenFonts = 48;
    [[nodiscard]] std::size_t OpenFonts() const { return m_fonts.size(); }

private:
    struct File
    {
        std::string path;
        std::vector<std::uint8_t> bytes; // fonts read from here while open
        bool failed = false;
    };
    using Key = std::tuple<int, int, int, bool, int>; // file, face, size, bold, outline
    struct Entry
    {
        _TTF_Font* font = nullptr;
        std::list<Key>::iterator lru;
    };

    _TTF_Font* Open(const Key& key);

    bool m_ready = false;
    std::vector<File> m_files;
    std::map<Key, Entry> m_fonts;
    std::list<Key> m_lru; // front = most recently used
};

} // namespace eng
