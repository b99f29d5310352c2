// Sections: 1. prepared text (markup, fonts per character, bidi levels, break points)  2. measuring runs
// 3. wrapping and best fit  4. final layout (lines, visual runs, glyph cells, links)  5. rasterising.
#include "engine/text/TextEngine.h"

#include "engine/core/Log.h"
#include "engine/text/Bidi.h"
#include "engine/text/FontCache.h"
#include "engine/text/Markup.h"
#include "engine/text/Utf8.h"

#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <map>

namespace eng
{

namespace
{

constexpr std::string_view kTag = "Text";
constexpr int kMaxSizePx = 1024;
constexpr int kMaxOutlinePx = 64;
constexpr int kMaxImageSide = 8192; // larger images are cut (and logged): no texture would take them

// One face inside one font file. Size, bold and outline are left out, so a face picked for a
// character holds for every size that is tried.
struct Face
{
    int file = -1;
    int faceIndex = 0;
    friend bool operator==(const Face&, const Face&) = default;
};

// HarfBuzz script tag for a run; the shaper needs it for joining (Arabic) and mark placement (Thai).
const char* ScriptTag(TextScript s, char32_t firstChar)
{
    // The choice for CJK rests on the first character alone: a run starting with a Hangul syllable
    // or jamo gets Hang, one starting with kana gets Kana, and other CJK text gets Hani.
    switch (s)
    {
    case TextScript::Arabic:
        return "Arab";
    case TextScript::Hebrew:
        return "Hebr";
    case TextScript::Thai:
        return "Thai";
    case TextScript::Devanagari:
        return "Deva";
    case TextScript::Cjk:
        if ((firstChar >= 0xAC00 && firstChar <= 0xD7AF) || (firstChar >= 0x1100 && firstChar <= 0x11FF)) return "Hang";
        if (firstChar >= 0x3040 && firstChar <= 0x30FF) return "Kana";
        return "Hani";
    default:
        return "Latn";
    }
}

bool EndsWith(const std::string& s, std::string_view suffix)
{
    // Only s is lowered, so the suffix must be given in lower case: "A.TTC" matches ".ttc".
    return s.size() >= suffix.size() &&
           std::equal(suffix.rbegin(), suffix.rend(), s.rbegin(), [](char a, char b) { return std::tolower(a) == b; });
}

// The share of the free space that goes before the content: with 30 pixels free, 0 puts none
// there, 1 puts 15 and other values put 30.
float AlignShare(int align) { return align == 0 ? 0.0f : (align == 1 ? 0.5f : 1.0f); }

// Straight-alpha "over" of one colour with a coverage onto an RGBA pixel.
void BlendPixel(std::uint8_t* dst, const Color& c, float coverage)
{
    const float srcA = std::clamp(coverage * c.a, 0.0f, 1.0f);
    // Leaving here keeps outA above zero for the division below.
    if (srcA <= 0.0f) return;
    const float dstA = dst[3] / 255.0f;
    const float outA = srcA + dstA * (1.0f - srcA);
    const float src[3] = {c.r, c.g, c.b};
    for (int i = 0; i < 3; ++i)
    {
        const float d = dst[i] / 255.0f;
        // Each colour is weighted by its own alpha and divided by the resulting one. On an empty
        // pixel the result is the source colour unchanged, with only alpha carrying the coverage,
        // so glyph edges do not darken. Red at coverage 0.5 over opaque blue gives 128, 0, 128 and
        // alpha 255.
        const float v = (std::clamp(src[i], 0.0f, 1.0f) * srcA + d * dstA * (1.0f - srcA)) / outA;
        dst[i] = static_cast<std::uint8_t>(std::lround(v * 255.0f));
    }
    dst[3] = static_cast<std::uint8_t>(std::lround(outA * 255.0f));
}

} // namespace

// ---------------------------------------------------------------------------------------------------------------
// 1. Prepared text: everything that does not depend on the size.

struct Prepared
{
    // Its text is what the indexes in this struct, and in Run and Line, refer to; the vectors
    // below have the same length.
    MarkupText markup;
    std::vector<int> face;           // per code point, index into Impl::m_faces, -1 = none
    std::vector<TextScript> script;  // per code point, Common resolved to its neighbours' script
    std::vector<std::uint8_t> level; // bidi embedding level
    std::vector<bool> breakBefore;   // a wrapped line may start here
    // Half-open range without its line feed; begin equals end for an empty paragraph.
    struct Paragraph
    {
        int begin = 0;
        int end = 0;
        bool rtl = false;
    };
    std::vector<Paragraph> paragraphs;
    [[nodiscard]] int Size() const { return static_cast<int>(markup.text.size()); }
};

// A stretch of one line with one face, style and level, in logical order.
struct Run
{
    // Half-open range; the width is in pixels at the size it was measured for and leaves out the
    // outline.
    int begin = 0;
    int end = 0;
    int width = 0;
};

struct Line
{
    int begin = 0;
    int end = 0; // trailing spaces excluded
    int width = 0;
    // Ascent and descent are both distances from the baseline, zero or more, so their sum is the
    // line's height.
    int ascent = 0;
    int descent = 0;
    bool rtl = false;
};

// Holds what outlives a single request: the open fonts and the answers already found for faces,
// bold siblings and named fonts. These tables only grow, and misses are remembered too, so a font
// installed while the engine runs is not noticed for a name already looked up.
struct TextEngine::Impl
{
    explicit Impl(FontSet fonts) : m_fontSet(std::move(fonts)) {}

    FontSet m_fontSet;
    FontCache m_cache;
    // Entries are only appended, so a face id stays valid for as long as the engine lives.
    std::vector<Face> m_faces;
    bool m_warnedNoFont = false;
    std::map<int, int> m_boldFiles;            // regular file -> its bold sibling, -1 = none (synthetic bold)
    std::map<std::uint16_t, int> m_namedFiles; // FontRef id -> file, -1 = not installed

    // "NotoSans-Regular.ttf" -> "NotoSans-Bold.ttf", "DejaVuSans.ttf" -> "DejaVuSans-Bold.ttf", when installed:
    // a real bold face is wider than the regular one, where the synthetic bold keeps the regular advances.
    int BoldFile(int file)
    {
        if (const auto it = m_boldFiles.find(file); it != m_boldFiles.end()) return it->second;
        // This must be a copy: FileId below may add a file, which can move the string that Path
        // refers to.
        std::filesystem::path path = m_cache.Path(file);
        std::string stem = path.stem().string();
        const std::size_t regular = stem.rfind("-Regular");
        stem = regular != std::string::npos ? stem.substr(0, regular) + "-Bold" : stem + "-Bold";
        // The sibling is looked for in the same folder with the same extension, so a collection
        // leads to a collection and the face index can be reused.
        path.replace_filename(stem + path.extension().string());
        std::error_code ec;
        const int bold = std::filesystem::is_regular_file(path, ec) ? m_cache.FileId(path.string()) : -1;
        m_boldFiles.emplace(file, bold);
        return bold;
    }

    int FaceId(Face f)
    {
        // The same face must always give the same id, because SameRun compares ids to decide where
        // a run ends.
        for (std::size_t i = 0; i < m_faces.size(); ++i)
            if (m_faces[i] == f) return static_cast<int>(i);
        m_faces.push_back(f);
        return static_cast<int>(m_faces.size() - 1);
    }

    int FaceIndexFor(TextScript s, const std::string& path, CjkVariant cjk) const
    {
        // The number of the variant serves directly as the index of the regional face in a
        // collection; other files use face 0.
        return (s == TextScript::Cjk && EndsWith(path, ".ttc")) ? static_cast<int>(cjk) : 0;
    }

    // The file of a font a label names; -1 when it is not installed (logged once per name).
    int NamedFile(FontRef font)
    {
        if (!font) return -1;
        if (const auto it = m_namedFiles.find(font.Id()); it != m_namedFiles.end()) return it->second;
        const std::string path = m_fontSet.Resolve(font.Name());
        const int file = path.empty() ? -1 : m_cache.FileId(path);
        if (file < 0) LogWarn(kTag, "font not found, using the script fonts: " + std::string(font.Name()));
        // A miss is stored as -1 as well, which keeps the warning to one per name.
        m_namedFiles.emplace(font.Id(), file);
        return file;
    }

    // The label's named font when it has the glyph; else the first face of the script's chain that has it, then
    // of the other chains; else the first face that opens at all, so the text still gets measured (it shows the
    // font's missing-glyph box). Punctuation and digits the script's main font lacks come from the Latin font
    // rather than from another font of the script.
    int PickFace(char32_t c, TextScript s, CjkVariant cjk, FontRef named = {})
    {
        if (const int file = NamedFile(named); file >= 0)
        {
            // A named collection uses the regional face whatever the script of the character.
            const int index = EndsWith(m_cache.Path(file), ".ttc") ? static_cast<int>(cjk) : 0;
            if (m_cache.HasGlyph(file, index, c)) return FaceId({file, index});
        }
        // Searches one chain and gives a face id or -1. Without needGlyph it is enough that the
        // font opens; with firstOnly the search ends at the first readable file.
        const auto tryChain = [&](TextScript chainScript, bool needGlyph, bool firstOnly) -> int
        {
            for (const std::string& path : m_fontSet.Chain(chainScript))
            {
                const int file = m_cache.FileId(path);
                if (file < 0) continue;
                const int index = FaceIndexFor(chainScript, path, cjk);
                // Size 16 without bold or outline is the same font that HasGlyph probes with, so
                // both share one cache entry.
                if (!needGlyph ? m_cache.Get(file, index, 16, false, 0) != nullptr : m_cache.HasGlyph(file, index, c))
                    return FaceId({file, index});
                if (firstOnly) return -1;
            }
            return -1;
        };
        // For a digit in Arabic text the order is the first Arabic font, then the Latin chain,
        // then the whole Arabic chain, then the other scripts.
        const bool common = ScriptOfChar(c) == TextScript::Common;
        if (const int f = tryChain(s, true, common); f >= 0) return f;
        if (common && s != TextScript::Latin)
            if (const int f = tryChain(TextScript::Latin, true, false); f >= 0) return f;
        if (common)
            if (const int f = tryChain(s, true, false); f >= 0) return f;
        for (std::size_t t = 0; t < kFontScriptCount; ++t)
            if (static_cast<TextScript>(t) != s)
                if (const int f = tryChain(static_cast<TextScript>(t), true, false); f >= 0) return f;
        // No font has the glyph, so from here on a face that merely opens is accepted.
        if (const int f = tryChain(s, false, false); f >= 0) return f;
        for (std::size_t t = 0; t < kFontScriptCount; ++t)
            if (const int f = tryChain(static_cast<TextScript>(t), false, false); f >= 0) return f;
        return -1;
    }

    // The face that stands for plain Latin text. Its metrics give each line a minimum height, and
    // finding it is the test for whether text can be drawn at all.
    int PrimaryFace(CjkVariant cjk) { return PickFace(U'A', TextScript::Latin, cjk); }

    // Fills the per-character tables in the order they depend on each other: markup, paragraphs,
    // scripts, faces, then levels and break points. Nothing here uses the pixel size, so
    // ChooseSize can lay out one Prepared at many sizes.
    Prepared Prepare(std::string_view utf8, const TextStyle& style)
    {
        Prepared p;
        p.markup = ParseMarkup(utf8, MarkupStyle{style.color, false, style.bold, -1}, style.markup);
        const std::u32string& t = p.markup.text;
        const int n = p.Size();
        p.face.assign(t.size(), -1);
        p.script.assign(t.size(), TextScript::Latin);
        p.level.assign(t.size(), 0);
        p.breakBefore.assign(t.size(), false);

        int begin = 0;
        // Running to n inclusive closes the last paragraph. "a\n" gives the ranges 0 to 1 and 2 to
        // 2, and empty text gives one empty paragraph, so the list is never empty.
        for (int i = 0; i <= n; ++i)
        {
            if (i < n && t[static_cast<std::size_t>(i)] != U'\n') continue;
            p.paragraphs.push_back({begin, i, false});
            begin = i + 1;
        }

        // Spares repeated font searches within this call. The script is part of the key because
        // the same digit may take different fonts beside Arabic and beside Latin letters.
        std::map<std::pair<char32_t, TextScript>, int> picked;
        for (Prepared::Paragraph& para : p.paragraphs)
        {
            // Common characters take the script of the letter before them, or after them at the start.
            TextScript last = TextScript::Common;
            for (int i = para.begin; i < para.end; ++i)
            {
                const TextScript s = ScriptOfChar(t[static_cast<std::size_t>(i)]);
                if (s != TextScript::Common) last = s;
                p.script[static_cast<std::size_t>(i)] = s == TextScript::Common ? last : s;
            }
            TextScript next = TextScript::Latin;
            // After the forward pass only characters before the first letter are still Common.
            // Walking backwards gives them the script of that letter, or Latin when the paragraph
            // has none: in "12" followed by Hebrew letters, both digits become Hebrew.
            for (int i = para.end - 1; i >= para.begin; --i)
            {
                auto& s = p.script[static_cast<std::size_t>(i)];
                if (s == TextScript::Common)
                    s = next;
                else
                    next = s;
            }
            for (int i = para.begin; i < para.end; ++i)
            {
                const auto u = static_cast<std::size_t>(i);
                // If the base character has no face, the mark goes through the normal search
                // instead.
                if (i > para.begin && IsCombiningChar(t[u]) && p.face[u - 1] >= 0)
                {
                    p.face[u] = p.face[u - 1]; // a mark is shaped with its base character
                    p.script[u] = p.script[u - 1];
                    continue;
                }
                const auto key = std::make_pair(t[u], p.script[u]);
                auto it = picked.find(key);
                if (it == picked.end())
                    it = picked.emplace(key, PickFace(t[u], p.script[u], style.cjk, style.font)).first;
                p.face[u] = it->second;
            }
            const BidiParagraph bidi =
                ResolveBidi(std::u32string_view(t).substr(static_cast<std::size_t>(para.begin),
                                                          static_cast<std::size_t>(para.end - para.begin)),
                            style.direction);
            para.rtl = bidi.rtl;
            // ResolveBidi counts from the start of the paragraph, so its levels are copied in at
            // para.begin.
            std::copy(bidi.levels.begin(), bidi.levels.end(), p.level.begin() + para.begin);
            for (int i = para.begin + 1; i < para.end; ++i)
            {
                const char32_t a = t[static_cast<std::size_t>(i - 1)];
                const char32_t b = t[static_cast<std::size_t>(i)];
                // A break falls after spaces and never before one: with two spaces between words
                // it is placed before the second word. The paragraph's first character keeps
                // false, since a line starts there anyway.
                p.breakBefore[static_cast<std::size_t>(i)] =
                    IsSpaceChar(b) ? false : (IsSpaceChar(a) || CanBreakBetween(a, b));
            }
        }
        return p;
    }

    // -----------------------------------------------------------------------------------------------------------
    // 2. Measuring: a run is drawn by one TTF call, with the direction of its level.

    bool SameRun(const Prepared& p, int a, int b) const
    {
        const auto ua = static_cast<std::size_t>(a);
        const auto ub = static_cast<std::size_t>(b);
        // Comparing style indexes is enough because the markup parser reuses the index of an equal
        // style. A change of colour alone also ends a run, as a run is drawn in one colour.
        return p.face[ua] == p.face[ub] && p.markup.styleOf[ua] == p.markup.styleOf[ub] && p.level[ua] == p.level[ub];
    }

    // Gives the font for the run that starts at a character, set up for that run. The cache shares
    // fonts between runs, so direction and script are set on each call, and the font must be used
    // before another call changes them.
    TTF_Font* RunFont(const Prepared& p, int at, int sizePx, int outlinePx)
    {
        const int f = p.face[static_cast<std::size_t>(at)];
        if (f < 0) return nullptr;
        const MarkupStyle& st = p.markup.styles[p.markup.styleOf[static_cast<std::size_t>(at)]];
        const Face& face = m_faces[static_cast<std::size_t>(f)];
        TTF_Font* font = nullptr;
        // The real bold file is opened with bold off, or it would be thickened a second time; the
        // synthetic style is used only when no sibling opens.
        if (st.bold)
            if (const int bold = BoldFile(face.file); bold >= 0)
                font = m_cache.Get(bold, face.faceIndex, sizePx, false, outlinePx);
        if (!font) font = m_cache.Get(face.file, face.faceIndex, sizePx, st.bold, outlinePx);
        if (!font) return nullptr;
        // Odd bidi levels read from right to left.
        const bool rtl = (p.level[static_cast<std::size_t>(at)] & 1) != 0;
        TTF_SetFontDirection(font, rtl ? TTF_DIRECTION_RTL : TTF_DIRECTION_LTR);
        TTF_SetFontScriptName(
            font, ScriptTag(p.script[static_cast<std::size_t>(at)], p.markup.text[static_cast<std::size_t>(at)]));
        return font;
    }

    // joinTail measures a prefix with its last letter in the joined form it has inside the whole run.
    int SpanWidth(const Prepared& p, int begin, int end, int sizePx, bool joinTail = false)
    {
        // The range must lie inside one run, as the font is taken from its first character. An
        // empty range, a missing font or a failed measurement counts as width 0.
        if (end <= begin) return 0;
        TTF_Font* font = RunFont(p, begin, sizePx, 0);
        if (!font) return 0;
        std::string utf8 =
            EncodeUtf8(std::u32string_view(p.markup.text)
                           .substr(static_cast<std::size_t>(begin), static_cast<std::size_t>(end - begin)));
        if (joinTail) AppendUtf8(utf8, U'\u200D'); // zero width joiner: no advance of its own
        int w = 0;
        int h = 0;
        if (TTF_SizeUTF8(font, utf8.c_str(), &w, &h) != 0) return 0;
        return w;
    }

    std::vector<Run> Runs(const Prepared& p, int begin, int end, int sizePx)
    {
        std::vector<Run> runs;
        int start = begin;
        // Going on to end closes the last run; an empty range gives no runs.
        for (int i = begin + 1; i <= end; ++i)
        {
            if (i < end && SameRun(p, start, i)) continue;
            runs.push_back({start, i, SpanWidth(p, start, i, sizePx)});
            start = i;
        }
        return runs;
    }

    int Measure(const Prepared& p, int begin, int end, int sizePx)
    {
        int w = 0;
        // Runs are measured separately and added up, which matches how they are drawn: one call
        // each, side by side.
        for (const Run& r : Runs(p, begin, end, sizePx))
            w += r.width;
        return w;
    }

    static int TrimEnd(const Prepared& p, int begin, int end)
    {
        while (end > begin && IsSpaceChar(p.markup.text[static_cast<std::size_t>(end - 1)]))
            --end;
        return end;
    }

    // -----------------------------------------------------------------------------------------------------------
    // 3. Wrapping (greedy, by break points; a word wider than the line is cut between characters) and best fit.

    std::vector<Line> Wrap(const Prepared& p, int sizePx, int maxWidth, CjkVariant cjk)
    {
        // Splits the paragraphs into lines first and measures the finished lines at the end. A
        // maxWidth of 0 turns wrapping off, leaving one line per paragraph.
        std::vector<Line> lines;
        for (const Prepared::Paragraph& para : p.paragraphs)
        {
            int pos = para.begin;
            // The body runs at least once, so an empty paragraph still gives a line and keeps its
            // height.
            do
            {
                int lineEnd = para.end;
                // Trailing spaces do not count towards the width, so a space at the edge never
                // pushes a word down.
                if (maxWidth > 0 && Measure(p, pos, TrimEnd(p, pos, para.end), sizePx) > maxWidth)
                {
                    int lastFit = -1;
                    for (int b = pos + 1; b <= para.end; ++b)
                    {
                        if (b < para.end && !p.breakBefore[static_cast<std::size_t>(b)]) continue;
                        if (Measure(p, pos, TrimEnd(p, pos, b), sizePx) > maxWidth) break;
                        lastFit = b;
                    }
                    if (lastFit < 0)
                    {
                        // At least one character is taken even if it is wider than the line;
                        // otherwise pos would not advance and the loop would not end. Its
                        // combining marks go with it.
                        lastFit = pos + 1;
                        while (lastFit < para.end && IsCombiningChar(p.markup.text[static_cast<std::size_t>(lastFit)]))
                            ++lastFit;
                        for (int b = lastFit + 1; b < para.end; ++b)
                        {
                            // A cut is never made in front of a mark, which would part it from its
                            // base.
                            if (IsCombiningChar(p.markup.text[static_cast<std::size_t>(b)])) continue;
                            if (Measure(p, pos, b, sizePx) > maxWidth) break;
                            lastFit = b;
                        }
                    }
                    lineEnd = lastFit;
                }
                Line line;
                line.begin = pos;
                line.end = TrimEnd(p, pos, lineEnd);
                line.rtl = para.rtl;
                lines.push_back(line);
                pos = lineEnd;
                while (pos < para.end && IsSpaceChar(p.markup.text[static_cast<std::size_t>(pos)]))
                    ++pos; // spaces at a wrap point are dropped, not carried to the next line
            } while (pos < para.end);
        }
        for (Line& line : lines)
            Measure(line, p, sizePx, cjk);
        return lines;
    }

    // Sets the line's width and the largest ascent and descent among its fonts.
    void Measure(Line& line, const Prepared& p, int sizePx, CjkVariant cjk)
    {
        line.width = Measure(p, line.begin, line.end, sizePx);
        const auto take = [&](TTF_Font* font)
        {
            if (!font) return;
            line.ascent = std::max(line.ascent, TTF_FontAscent(font));
            // SDL_ttf reports the descent as a negative number; here it is kept positive.
            line.descent = std::max(line.descent, -TTF_FontDescent(font));
        };
        const int primary = PrimaryFace(cjk);
        // The primary font always counts, so a line without characters has a height too.
        if (primary >= 0)
            take(m_cache.Get(m_faces[static_cast<std::size_t>(primary)].file,
                             m_faces[static_cast<std::size_t>(primary)].faceIndex, sizePx, false, 0));
        // One look per run is enough, since its characters share a font.
        for (int i = line.begin; i < line.end; ++i)
            if (i == line.begin || !SameRun(p, i - 1, i)) take(RunFont(p, i, sizePx, 0));
    }

    static int LinePitch(const Line& line, float spacing)
    {
        // Distance from the top of one line to the next: ascent 20 and descent 6 at spacing 1.5
        // give 39.
        return static_cast<int>(std::lround(static_cast<float>(line.ascent + line.descent) * spacing));
    }

    static std::pair<int, int> BlockSize(const std::vector<Line>& lines, float spacing)
    {
        int w = 0;
        int h = 0;
        for (std::size_t i = 0; i < lines.size(); ++i)
        {
            w = std::max(w, lines[i].width);
            // Spacing applies between lines only, so the last one adds its plain height: two lines
            // of 26 at spacing 1.5 make 39 + 26 = 65.
            h += i + 1 < lines.size() ? LinePitch(lines[i], spacing) : lines[i].ascent + lines[i].descent;
        }
        return {w, std::max(h, 0)};
    }

    struct Fit
    {
        int sizePx = 0;
        std::vector<Line> lines;
        bool fits = true;
    };

    // Lays the text out at one size and tells whether it stays inside the box. A box side of 0 or
    // less sets no limit.
    Fit FitAt(const Prepared& p, const TextStyle& style, int sizePx, int outline)
    {
        Fit fit;
        fit.sizePx = sizePx;
        // The outline takes room on both sides: a box of 200 with outline 3 wraps at 194. The
        // minimum is 1 because 0 would turn wrapping off.
        const int wrapWidth = style.wrap && style.boxWidth > 0 ? std::max(1, style.boxWidth - 2 * outline) : 0;
        fit.lines = Wrap(p, sizePx, wrapWidth, style.cjk);
        const auto [w, h] = BlockSize(fit.lines, std::max(0.0f, style.lineSpacing));
        // The width is checked even after wrapping, since a single character can be wider than the
        // box.
        fit.fits = (style.boxWidth <= 0 || w + 2 * outline <= style.boxWidth) &&
                   (style.boxHeight <= 0 || h + 2 * outline <= style.boxHeight);
        return fit;
    }

    Fit ChooseSize(const Prepared& p, const TextStyle& style, int outline)
    {
        const int size = std::clamp(style.sizePx, 1, kMaxSizePx);
        const bool hasBox = style.boxWidth > 0 || style.boxHeight > 0;
        // Without a box there is nothing to fit into, so the style's own size is used.
        if (!style.bestFit || !hasBox) return FitAt(p, style, size, outline);
        // When no maximum is given, the style's size is the upper limit; lo is then kept from
        // passing hi.
        const int hi = std::clamp(style.maxSizePx > 0 ? style.maxSizePx : size, 1, kMaxSizePx);
        const int lo = std::clamp(style.minSizePx, 1, hi);
        Fit best = FitAt(p, style, hi, outline);
        if (best.fits) return best;
        // Largest fitting size in [lo, hi): sizes fit from some size down, so a binary search finds it.
        Fit smallest = FitAt(p, style, lo, outline);
        // Even the smallest size is too large, so it is returned with fits false. This also ends
        // the case where lo equals hi.
        if (!smallest.fits) return smallest;
        int good = lo;
        int bad = hi;
        best = std::move(smallest);
        // good always fits and bad never does. With lo 10, hi 20 and 13 the largest that fits, the
        // sizes tried are 15, 12, 13 and 14, and the result is 13.
        while (bad - good > 1)
        {
            const int mid = good + (bad - good) / 2;
            Fit f = FitAt(p, style, mid, outline);
            if (f.fits)
            {
                good = mid;
                best = std::move(f);
            }
            else
            {
                bad = mid;
            }
        }
        return best;
    }

    // -----------------------------------------------------------------------------------------------------------
    // 4. Final layout: lines placed, runs in visual order, a cell per character.

    struct Placed
    {
        // The layout for the caller together with what drawing needs. Runs are stored from left to
        // right within each line, while cells follow the logical order of the text.
        TextLayout layout;
        struct DrawRun
        {
            int begin = 0;
            int end = 0;
            int x = 0; // image pixels
            int baseline = 0;
        };
        std::vector<DrawRun> runs;
        std::vector<Rect> cells; // per code point; w < 0 = not shown
    };

    // Cells of one run's characters from the widths of its logical prefixes; marks share their base's cell.
    void CellsOfRun(const Prepared& p, const Run& run, int x, bool rtl, int sizePx, float top, float height,
                    std::vector<Rect>& cells)
    {
        // Arabic letters change shape with their neighbours; a prefix measured alone would end in a final form.
        const bool joining = p.script[static_cast<std::size_t>(run.begin)] == TextScript::Arabic;
        // prev is the width of the characters already handled, so next - prev is the advance of
        // the current one.
        int prev = 0;
        int clusterStart = run.begin;
        for (int i = run.begin; i < run.end; ++i)
        {
            // The last character ends at the run's own width, so the cells add up to it exactly.
            // The others are clamped because a longer prefix may measure narrower after shaping,
            // and a negative width would mark the cell as hidden.
            const int next = i + 1 == run.end
                                 ? run.width
                                 : std::clamp(SpanWidth(p, run.begin, i + 1, sizePx, joining), prev, run.width);
            const bool mark = i > run.begin && IsCombiningChar(p.markup.text[static_cast<std::size_t>(i)]);
            if (!mark) clusterStart = i;
            if (mark)
            {
                // Grow the base character's cell over the mark's advance (usually none).
                Rect& base = cells[static_cast<std::size_t>(clusterStart)];
                const float extra = static_cast<float>(next - prev);
                // In a right-to-left run the advance extends to the left, so the left edge moves
                // and the right one stays.
                if (rtl) base.x -= extra;
                base.w += extra;
                cells[static_cast<std::size_t>(i)] = Rect{0, 0, -1, 0};
            }
            else
            {
                // For a run at x 100 of width 30 with prefix widths 10, 18 and 30, the left edges
                // are 100, 110 and 118 from left to right, but 120, 112 and 100 from right to
                // left.
                const float left = rtl ? static_cast<float>(x + run.width - next) : static_cast<float>(x + prev);
                cells[static_cast<std::size_t>(i)] = Rect{left, top, static_cast<float>(next - prev), height};
            }
            prev = next;
        }
    }

    // Picks the size, then walks the lines from top to bottom to place their runs and cells, and
    // finally collects glyphs and link rectangles from the cells. Line, run and cell positions are
    // in image pixels, with the outline's margin included; L.offset places the image in the box.
    Placed Place(const Prepared& p, const TextStyle& style)
    {
        Placed out;
        TextLayout& L = out.layout;
        const int outline = std::clamp(style.outlinePx, 0, kMaxOutlinePx);
        Fit fit = ChooseSize(p, style, outline);
        const float spacing = std::max(0.0f, style.lineSpacing);
        const auto [w, h] = BlockSize(fit.lines, spacing);
        L.sizePx = fit.sizePx;
        L.fits = fit.fits;
        L.width = w;
        L.height = h;
        L.outlinePx = outline;
        L.plainText = p.markup.text;
        L.rtl = !p.paragraphs.empty() && p.paragraphs.front().rtl;
        // Text that has no width, such as only spaces, gets a 0 by 0 image, which Rasterise takes
        // as nothing to draw.
        const bool empty = p.markup.text.empty() || w == 0;
        L.imageWidth = empty ? 0 : w + 2 * outline;
        L.imageHeight = empty ? 0 : h + 2 * outline;
        const float hShare = AlignShare(static_cast<int>(style.hAlign));
        const float vShare = AlignShare(static_cast<int>(style.vAlign));
        // An image 80 wide centred in a box of 200 starts at 60. An image larger than the box gets
        // a negative offset: in a box of 60 it starts at -10 and sticks out equally on both sides.
        L.offset = Vec2{
            std::round((static_cast<float>(std::max(style.boxWidth, 0)) - static_cast<float>(L.imageWidth)) * hShare),
            std::round((static_cast<float>(std::max(style.boxHeight, 0)) - static_cast<float>(L.imageHeight)) *
                       vShare)};
        // Characters that no run covers, such as line feeds and spaces dropped at a line's end,
        // stay hidden.
        out.cells.assign(p.markup.text.size(), Rect{0, 0, -1, 0});

        int top = outline;
        for (std::size_t li = 0; li < fit.lines.size(); ++li)
        {
            const Line& line = fit.lines[li];
            // Shorter lines are aligned within the widest one: centred, a line of 60 in a block of
            // 100 starts 20 further right.
            const int lineX = outline + static_cast<int>(std::lround(static_cast<float>(w - line.width) * hShare));
            const int baseline = top + line.ascent;
            const int height = line.ascent + line.descent;
            TextLine tl;
            tl.rect = Rect{static_cast<float>(lineX), static_cast<float>(top), static_cast<float>(line.width),
                           static_cast<float>(height)};
            tl.baseline = static_cast<float>(baseline);
            tl.begin = line.begin;
            tl.end = line.end;
            tl.rtl = line.rtl;
            L.lines.push_back(tl);

            std::vector<Run> runs = Runs(p, line.begin, line.end, fit.sizePx);
            std::vector<std::uint8_t> levels;
            for (const Run& r : runs)
                levels.push_back(p.level[static_cast<std::size_t>(r.begin)]);
            int x = lineX;
            // Runs are placed from left to right in display order, with x moving on by each width.
            // With levels 1, 2, 1 the logically last run comes first.
            for (int ri : VisualRunOrder(levels))
            {
                const Run& r = runs[static_cast<std::size_t>(ri)];
                const bool rtl = (levels[static_cast<std::size_t>(ri)] & 1) != 0;
                out.runs.push_back({r.begin, r.end, x, baseline});
                CellsOfRun(p, r, x, rtl, fit.sizePx, static_cast<float>(top), static_cast<float>(height), out.cells);
                x += r.width;
            }
            // Must advance as BlockSize does, or the lines would not match the image height
            // computed from it.
            top += li + 1 < fit.lines.size() ? LinePitch(line, spacing) : height;
        }

        // This second walk follows logical order, so glyphs are listed in reading order even where
        // runs are shown reversed.
        for (std::size_t li = 0; li < L.lines.size(); ++li)
        {
            const TextLine& line = L.lines[li];
            for (int i = line.begin; i < line.end; ++i)
            {
                const auto u = static_cast<std::size_t>(i);
                const Rect& cell = out.cells[u];
                const char32_t c = p.markup.text[u];
                // Marks were merged into their base's cell and get no glyph entry of their own.
                if (cell.w < 0) continue;
                const MarkupStyle& st = p.markup.styles[p.markup.styleOf[u]];
                if (!IsSpaceChar(c)) L.glyphs.push_back({i, c, static_cast<int>(li), cell, line.baseline, st.color});
                // Spaces give no glyph but do count here, so a link of several words is one
                // unbroken rectangle.
                if (st.link >= 0) AddLinkRect(L, p.markup.links, st.link, cell);
            }
        }
        return out;
    }

    // Adds a cell to the rectangles of its link, widening the one already there for that line if
    // there is one.
    static void AddLinkRect(TextLayout& L, const std::vector<std::string>& ids, int link, const Rect& cell)
    {
        // One TextLink per [url] span, one rectangle per line it touches (cells of a line share y and height).
        while (L.links.size() <= static_cast<std::size_t>(link))
            L.links.push_back({ids[L.links.size()], {}});
        TextLink& tl = L.links[static_cast<std::size_t>(link)];
        for (Rect& r : tl.rects)
        {
            // Exact comparison works because the cells of a line are given the same top and height
            // values. A cell from 18 to 25 joined to a rectangle from 10 to 18 makes 10 to 25.
            if (r.y == cell.y && r.h == cell.h)
            {
                const float right = std::max(r.x + r.w, cell.x + cell.w);
                r.x = std::min(r.x, cell.x);
                r.w = right - r.x;
                return;
            }
        }
        tl.rects.push_back(cell);
    }

    // -----------------------------------------------------------------------------------------------------------
    // 5. Rasterising: outlines of every run first, then the fills, so no outline covers a neighbour's fill.

    void Blit(TextImage& img, SDL_Surface* s, int x0, int y0, const Color& color)
    {
        // Rendering gives a null surface on failure; the run is then left out.
        if (!s) return;
        if (SDL_MUSTLOCK(s)) SDL_LockSurface(s);
        for (int y = 0; y < s->h; ++y)
        {
            const int dy = y0 + y;
            if (dy < 0 || dy >= img.height) continue;
            // Rows are stepped by pitch in bytes, which may be larger than the width times four.
            const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
            for (int x = 0; x < s->w; ++x)
            {
                const int dx = x0 + x;
                // Text is rendered in white and only its alpha, the top byte, is read; the colour
                // comes from the caller.
                const Uint32 a = row[x] >> 24;
                if (a == 0 || dx < 0 || dx >= img.width) continue;
                BlendPixel(&img.rgba[(static_cast<std::size_t>(dy) * static_cast<std::size_t>(img.width) +
                                      static_cast<std::size_t>(dx)) *
                                     4],
                           color, static_cast<float>(a) / 255.0f);
            }
        }
        if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
    }

    static void FillRect(TextImage& img, int x, int y, int w, int h, const Color& color)
    {
        // The loop bounds clip the rectangle to the image, so positions outside it are harmless.
        for (int yy = std::max(0, y); yy < std::min(img.height, y + h); ++yy)
            for (int xx = std::max(0, x); xx < std::min(img.width, x + w); ++xx)
                BlendPixel(&img.rgba[(static_cast<std::size_t>(yy) * static_cast<std::size_t>(img.width) +
                                      static_cast<std::size_t>(xx)) *
                                     4],
                           color, 1.0f);
    }

    void DrawStrikes(TextImage& img, const Prepared& p, const Placed& placed, int outline, bool outlinePass,
                     const Color& outlineColor)
    {
        const int size = placed.layout.sizePx;
        // At size 32 the bar is 2 pixels thick and rise is 9; with the baseline at 40 it covers
        // rows 30 and 31.
        const int thickness = std::max(1, static_cast<int>(std::lround(size / 16.0f)));
        const int rise = static_cast<int>(std::lround(size * 0.28f)); // about half the height of a small letter
        for (const TextLine& line : placed.layout.lines)
        {
            for (int i = line.begin; i < line.end; ++i)
            {
                const auto u = static_cast<std::size_t>(i);
                const MarkupStyle& st = p.markup.styles[p.markup.styleOf[u]];
                const Rect& cell = placed.cells[u];
                // Merged marks and characters without width are skipped. Each other character
                // draws its own piece of the bar, so the bar follows colour changes inside a line.
                if (!st.strike || cell.w <= 0) continue;
                const int x = static_cast<int>(std::lround(cell.x));
                const int w = static_cast<int>(std::lround(cell.w));
                const int y = static_cast<int>(line.baseline) - rise - thickness / 2;
                if (outlinePass)
                    FillRect(img, x - outline, y - outline, w + 2 * outline, thickness + 2 * outline, outlineColor);
                else
                    FillRect(img, x, y, w, thickness, st.color);
            }
        }
    }

    // Draws the placed runs into a transparent RGBA image, four bytes per pixel.
    TextImage Rasterise(const Prepared& p, const Placed& placed, const TextStyle& style)
    {
        TextImage img;
        const TextLayout& L = placed.layout;
        if (L.imageWidth <= 0 || L.imageHeight <= 0) return img;
        // Only the image is cut; the layout keeps its full size, and drawing clips at the edge.
        img.width = std::min(L.imageWidth, kMaxImageSide);
        img.height = std::min(L.imageHeight, kMaxImageSide);
        if (img.width != L.imageWidth || img.height != L.imageHeight)
            LogWarn(kTag, "text image cut to " + std::to_string(kMaxImageSide) + " pixels");
        img.rgba.assign(static_cast<std::size_t>(img.width) * static_cast<std::size_t>(img.height) * 4, 0);
        const int outline = L.outlinePx;
        const SDL_Color white{255, 255, 255, 255};
        // Pass 0 draws outlines and pass 1 fills; without an outline the loop starts at 1.
        for (int pass = outline > 0 ? 0 : 1; pass < 2; ++pass)
        {
            const bool outlinePass = pass == 0;
            for (const Placed::DrawRun& run : placed.runs)
            {
                TTF_Font* font = RunFont(p, run.begin, L.sizePx, outlinePass ? outline : 0);
                // The baseline offset is taken from the plain font in both passes, which keeps
                // fill and outline aligned. The two are separate cache entries, as the outline
                // width is part of the key.
                TTF_Font* fill = outlinePass ? RunFont(p, run.begin, L.sizePx, 0) : font;
                if (!font || !fill) continue;
                const std::string utf8 = EncodeUtf8(
                    std::u32string_view(p.markup.text)
                        .substr(static_cast<std::size_t>(run.begin), static_cast<std::size_t>(run.end - run.begin)));
                // A run of spaces has no pixels to draw; a strike through it is still drawn by
                // DrawStrikes.
                if (utf8.find_first_not_of(' ') == std::string::npos) continue;
                SDL_Surface* s = TTF_RenderUTF8_Blended(font, utf8.c_str(), white);
                // An outlined glyph is the plain one grown by the outline on every side.
                const int x = run.x - (outlinePass ? outline : 0);
                // The surface's top lies one ascent above the baseline: baseline 40 and ascent 30
                // put the fill at 10, and an outline of 2 puts the outlined image at 8.
                const int y = run.baseline - TTF_FontAscent(fill) - (outlinePass ? outline : 0);
                const MarkupStyle& st = p.markup.styles[p.markup.styleOf[static_cast<std::size_t>(run.begin)]];
                Blit(img, s, x, y, outlinePass ? style.outlineColor : st.color);
                SDL_FreeSurface(s);
            }
            // Strikes follow the glyphs of the same pass, so the bar lies over the letters while
            // its outline stays beneath the fills.
            DrawStrikes(img, p, placed, outline, outlinePass, style.outlineColor);
        }
        return img;
    }

    bool CheckReady()
    {
        // The variant only matters if the letter has to come from a CJK collection.
        if (m_cache.IsReady() && PrimaryFace(CjkVariant::Japanese) >= 0) return true;
        if (!m_warnedNoFont) LogError(kTag, "no usable font: text is not drawn");
        // Limits the message to one for the engine's lifetime, although the check is repeated for
        // each request.
        m_warnedNoFont = true;
        return false;
    }
};

TextEngine::TextEngine() : TextEngine(FontSet::FindSystem()) {}

TextEngine::TextEngine(FontSet fonts) : m_impl(std::make_unique<Impl>(std::move(fonts))) {}

// Defined here because Impl is a complete type only in this file, and deleting it needs that.
TextEngine::~TextEngine() = default;

// Does the same test as CheckReady without logging that no font is usable; it may open a font to
// find out.
bool TextEngine::IsReady() const { return m_impl->m_cache.IsReady() && m_impl->PrimaryFace(CjkVariant::Japanese) >= 0; }

TextLayout TextEngine::Layout(std::string_view utf8, const TextStyle& style)
{
    // Trimming happens before any font is borrowed. Doing it later in the request could close a
    // font still in use.
    m_impl->m_cache.Trim();
    if (!m_impl->CheckReady())
    {
        TextLayout empty;
        // An engine without fonts reports an empty layout that does not fit, so the caller can
        // tell it from empty text.
        empty.fits = false;
        return empty;
    }
    const Prepared p = m_impl->Prepare(utf8, style);
    return std::move(m_impl->Place(p, style).layout);
}

RenderedText TextEngine::Render(std::string_view utf8, const TextStyle& style)
{
    m_impl->m_cache.Trim();
    RenderedText out;
    if (!m_impl->CheckReady())
    {
        out.layout.fits = false;
        return out;
    }
    const Prepared p = m_impl->Prepare(utf8, style);
    Impl::Placed placed = m_impl->Place(p, style);
    // Rasterise still reads placed.layout, so the layout is moved out only afterwards.
    out.image = m_impl->Rasterise(p, placed, style);
    out.layout = std::move(placed.layout);
    return out;
}

std::vector<FontRun> TextEngine::SplitRuns(std::string_view utf8, CjkVariant cjk, FontRef font)
{
    m_impl->m_cache.Trim();
    std::vector<FontRun> runs;
    if (!m_impl->m_cache.IsReady()) return runs;
    TextStyle style;
    // Brackets count as ordinary characters here. Indexes count code points after control
    // characters have been dropped.
    style.markup = false;
    style.cjk = cjk;
    style.font = font;
    const Prepared p = m_impl->Prepare(utf8, style);
    for (int i = 0; i < p.Size(); ++i)
    {
        const auto u = static_cast<std::size_t>(i);
        if (p.markup.text[u] == U'\n') continue;
        const int face = p.face[u];
        // Extends the last run only if it ends right here and has the same face. A skipped line
        // feed leaves a gap, so "ab\ncd" in one font gives 0 to 2 and 3 to 5.
        if (!runs.empty() && runs.back().end == i && p.face[u - 1] == face)
        {
            runs.back().end = i + 1;
            continue;
        }
        FontRun r;
        r.begin = i;
        r.end = i + 1;
        r.script = p.script[u];
        // The path is empty when no font could be opened for these characters.
        r.fontPath =
            face >= 0 ? m_impl->m_cache.Path(m_impl->m_faces[static_cast<std::size_t>(face)].file) : std::string{};
        runs.push_back(std::move(r));
    }
    return runs;
}

} // namespace eng
