/*
 * Reads font files into memory once and opens SDL_ttf fonts over those bytes, one for each mix of
 * file, face, size, bold and outline. FileId gives the number that Get and HasGlyph take; Get
 * answers from a map and, on a miss, goes through Open. Each use moves the font's key to the front
 * of a list, and Trim closes from the back. Between calls to Trim the number of open fonts may
 * pass the cap, so borrowed pointers hold until then.
 */
#include "engine/text/FontCache.h"

#include "engine/core/Log.h"

#include <SDL2/SDL_ttf.h>

#include <fstream>

namespace eng
{

namespace
{

constexpr std::string_view kTag = "Text";
// The cap of 134,217,728 bytes also keeps a file's size within the int that SDL_RWFromConstMem
// takes.
constexpr std::uintmax_t kMaxFontFileBytes = 128u << 20;
constexpr int kProbeSizePx = 16; // size of the font used only to ask which glyphs a file has

} // namespace

FontCache::FontCache()
{
    m_ready = TTF_Init() == 0;
    if (!m_ready) LogError(kTag, std::string("font library failed to start: ") + TTF_GetError());
}

FontCache::~FontCache()
{
    // Fonts are closed before TTF_Quit and before m_files frees the bytes they read from.
    for (auto& [key, entry] : m_fonts)
        TTF_CloseFont(entry.font);
    m_fonts.clear();
    if (m_ready) TTF_Quit();
}

int FontCache::FileId(const std::string& path)
{
    // A failed file keeps its entry, so asking again gives -1 without touching the disk or logging
    // twice.
    for (std::size_t i = 0; i < m_files.size(); ++i)
        if (m_files[i].path == path) return m_files[i].failed ? -1 : static_cast<int>(i);
    File file;
    file.path = path;
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    // The stream opens at its end, so tellg gives the size; an empty file counts as unreadable.
    const std::streamoff size = in ? static_cast<std::streamoff>(in.tellg()) : -1;
    if (size <= 0 || static_cast<std::uintmax_t>(size) > kMaxFontFileBytes)
    {
        file.failed = true;
    }
    else
    {
        file.bytes.resize(static_cast<std::size_t>(size));
        in.seekg(0);
        file.failed = !in.read(reinterpret_cast<char*>(file.bytes.data()), size);
    }
    if (file.failed)
    {
        LogWarn(kTag, "font file cannot be read: " + path);
        file.bytes.clear();
    }
    // Moving a File keeps its byte buffer where it is, so fonts already open stay valid when
    // m_files grows.
    m_files.push_back(std::move(file));
    return m_files.back().failed ? -1 : static_cast<int>(m_files.size() - 1);
}

const std::string& FontCache::Path(int fileId) const
{
    static const std::string kNone;
    return fileId >= 0 && static_cast<std::size_t>(fileId) < m_files.size() ? m_files[fileId].path : kNone;
}

_TTF_Font* FontCache::Open(const Key& key)
{
    const auto [fileId, face, size, bold, outline] = key;
    File& file = m_files[static_cast<std::size_t>(fileId)];
    SDL_RWops* rw = SDL_RWFromConstMem(file.bytes.data(), static_cast<int>(file.bytes.size()));
    // The 1 hands rw to SDL_ttf, which frees it even when opening fails, so the retry below needs
    // a new one.
    TTF_Font* font = rw ? TTF_OpenFontIndexRW(rw, 1, size, face) : nullptr;
    if (!font && face != 0)
    {
        // A single-face file asked for a collection's regional face: its only face will do.
        rw = SDL_RWFromConstMem(file.bytes.data(), static_cast<int>(file.bytes.size()));
        font = rw ? TTF_OpenFontIndexRW(rw, 1, size, 0) : nullptr;
    }
    if (!font)
    {
        LogWarn(kTag, "font does not open: " + file.path + " (" + TTF_GetError() + ")");
        file.failed = true;
        return nullptr;
    }
    TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    if (bold) TTF_SetFontStyle(font, TTF_STYLE_BOLD);
    if (outline > 0) TTF_SetFontOutline(font, outline);
    return font;
}

_TTF_Font* FontCache::Get(int fileId, int faceIndex, int sizePx, bool bold, int outlinePx)
{
    if (!m_ready || fileId < 0 || static_cast<std::size_t>(fileId) >= m_files.size() ||
        m_files[static_cast<std::size_t>(fileId)].failed)
        return nullptr;
    const Key key{fileId, faceIndex, sizePx, bold, outlinePx};
    if (auto it = m_fonts.find(key); it != m_fonts.end())
    {
        // Splicing relinks the node without invalidating the iterator kept in the Entry.
        m_lru.splice(m_lru.begin(), m_lru, it->second.lru);
        return it->second.font;
    }
    TTF_Font* font = Open(key);
    if (!font) return nullptr;
    m_lru.push_front(key);
    m_fonts.emplace(key, Entry{font, m_lru.begin()});
    return font;
}

bool FontCache::HasGlyph(int fileId, int faceIndex, char32_t c)
{
    TTF_Font* font = Get(fileId, faceIndex, kProbeSizePx, false, 0);
    return font && TTF_GlyphIsProvided32(font, static_cast<Uint32>(c)) != 0;
}

void FontCache::Trim()
{
    while (m_fonts.size() > kMaxOpenFonts)
    {
        const Key key = m_lru.back();
        m_lru.pop_back();
        if (auto it = m_fonts.find(key); it != m_fonts.end())
        {
            TTF_CloseFont(it->second.font);
            m_fonts.erase(it);
        }
    }
}

} // namespace eng
