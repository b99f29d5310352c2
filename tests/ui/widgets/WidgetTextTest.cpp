/*
 * Checks that labels show the text and font of the current language. The fixture fills the table
 * manager with two rows; labels read it when they are shown and again when the shared change
 * signal is raised, to which they listen only while active. The last test leaves the fixture
 * aside, loads the shipped text table and looks up every visible character in the font that the
 * text engine picks for it.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/SceneContext.h"
#include "core/TableDataManager.h"
#include "engine/scene/Scene.h"
#include "engine/text/FontCache.h"
#include "engine/text/TextEngine.h"
#include "engine/text/Utf8.h"
#include "engine/ui/UiText.h"
#include "ui/widgets/FontManager.h"
#include "ui/widgets/TextLocalization.h"

namespace
{

std::string Row(int id, const std::string& ko, const std::string& en, const std::string& ja)
{
    // A row is the id and 22 language columns parted by bars. The first three are Korean, English
    // and Japanese; the other 19 are filled from the English text, from Play-3 to Play-21, so that
    // no column is missing.
    std::string row = std::to_string(id) + "|" + ko + "|" + en + "|" + ja;
    for (int i = 3; i < 22; ++i)
        row += "|" + en + "-" + std::to_string(i);
    return row;
}

// A scene with its context bound and a small text table: ids 7 and 8 in Korean, English and Japanese.
class WidgetText : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The members below are built before SetUp runs, so the context is already bound when the
        // manager is asked for.
        tables = m3::TableDataManager::Instance();
        ASSERT_NE(tables, nullptr);
        tables->Load_LocalizingTable(Row(7, "시작", "Play", "プレイ") + "\n" + Row(8, "닫기", "Close", "閉じる"));
        tables->SetCurrentLanguage(m3::Language::KO);
    }
    eng::UiText& Label(const char* name, int id, bool withFont)
    {
        eng::Object& o = scene.Create(name);
        o.SetActive(false); // set up as a layout would, then shown
        eng::UiText& text = o.Add<eng::UiText>();
        if (withFont) o.Add<m3::FontManager>();
        o.Add<m3::TextLocalization>().TextIndex = id;
        // Showing the object is what fills in the text, so the id has to be set before this.
        o.SetActive(true);
        return text;
    }
    void Switch(m3::Language language)
    {
        // The language is set before the signal is raised, because the labels read the current
        // language while they are being called. The other way round they would refresh to the old
        // one.
        tables->SetCurrentLanguage(language);
        m3::TextLocalization::ChangeCall()();
    }

    // Declared in the order of their dependence: the binding is undone first, then the context
    // goes, then the scene.
    eng::Scene scene;
    m3::SceneContext context{scene};
    m3::SceneContext::Bind bound{context};
    m3::TableDataManager* tables = nullptr;
};

TEST_F(WidgetText, ALanguageSwitchRefreshesActiveLabelsAndHiddenOnesWhenShownAgain)
{
    eng::UiText& shown = Label("shown", 7, true);
    eng::UiText& hidden = Label("hidden", 8, true);
    EXPECT_EQ(shown.Text(), "시작");
    EXPECT_EQ(shown.style.font, eng::FontRef::Named("NotoSansCJK-Bold.ttc"));
    EXPECT_EQ(shown.style.cjk, eng::CjkVariant::Korean);
    hidden.GetObject().SetActive(false);
    EXPECT_FALSE(hidden.GetObject().Get<m3::TextLocalization>()->IsListening());

    Switch(m3::Language::EN);
    EXPECT_EQ(shown.Text(), "Play");
    EXPECT_EQ(shown.style.font, eng::FontRef::Named("NotoSansDisplay-Bold.ttf")); // the Latin display font
    EXPECT_EQ(hidden.Text(), "닫기");                                             // not listening while hidden

    hidden.GetObject().SetActive(true);
    EXPECT_EQ(hidden.Text(), "Close");
    EXPECT_EQ(hidden.style.font, eng::FontRef::Named("NotoSansDisplay-Bold.ttf"));

    Switch(m3::Language::JA);
    EXPECT_EQ(shown.Text(), "プレイ");
    EXPECT_EQ(hidden.Text(), "閉じる");
    EXPECT_EQ(shown.style.cjk, eng::CjkVariant::Japanese);
}

TEST_F(WidgetText, ALabelStopsListeningWhenDisabledOrDestroyed)
{
    // The signal is shared by all labels and not owned by the fixture, so the test compares with
    // the count found at the start instead of assuming zero.
    const std::size_t before = m3::TextLocalization::ChangeCall().Count();
    eng::UiText& a = Label("a", 7, false);
    Label("b", 8, false);
    EXPECT_EQ(m3::TextLocalization::ChangeCall().Count(), before + 2);
    a.GetObject().SetActive(false);
    EXPECT_EQ(m3::TextLocalization::ChangeCall().Count(), before + 1);
    a.GetObject().SetActive(false); // a second disable changes nothing
    a.GetObject().SetActive(true);
    a.GetObject().SetActive(true);
    EXPECT_EQ(m3::TextLocalization::ChangeCall().Count(), before + 2); // listed once, not twice
    scene.Destroy(a.GetObject());
    // Destroy only marks the object; it is removed here, and the count is read after that.
    scene.CommitPending();
    EXPECT_EQ(m3::TextLocalization::ChangeCall().Count(), before + 1);

    // A copy (a window built from a layout) listens on its own, and reads its own label.
    eng::Object& original = *scene.Objects().back();
    // With a removed, the last object in the scene is b, whose id 8 reads Close in English. It is
    // active, so its copy starts listening at once and the count goes up by one.
    eng::Object& copy = scene.Instantiate(original);
    EXPECT_EQ(m3::TextLocalization::ChangeCall().Count(), before + 2);
    Switch(m3::Language::EN);
    EXPECT_EQ(copy.Get<eng::UiText>()->Text(), "Close");
    EXPECT_EQ(original.Get<eng::UiText>()->Text(), "Close");
}

TEST_F(WidgetText, BestFitTakesTheCurrentSizeAsItsLargest)
{
    eng::UiText& fit = Label("fit", 7, true);
    EXPECT_TRUE(fit.style.bestFit);
    EXPECT_EQ(fit.style.maxSizePx, fit.style.sizePx);
    eng::Object& o = scene.Create("plain");
    o.SetActive(false);
    eng::UiText& plain = o.Add<eng::UiText>();
    // This label has no TextLocalization, so the font it gets comes from FontManager alone.
    o.Add<m3::FontManager>().SetBestFit = false;
    o.SetActive(true);
    EXPECT_FALSE(plain.style.bestFit);
    EXPECT_EQ(plain.style.font, eng::FontRef::Named("NotoSansCJK-Bold.ttc")); // the font is put on all the same
}

// Whatever display font the language names, every character of the shipped texts is drawn with a font that has
// its glyph: the display font where it has one, the engine's font for that script otherwise.
TEST(FontManagerTable, EveryLanguagesTextsHaveTheirGlyphs)
{
    std::ifstream file(M3_SOURCE_DIR "/assets/Table/Text.txt");
    ASSERT_TRUE(file);
    std::stringstream all;
    all << file.rdbuf();
    eng::Scene scene;
    m3::SceneContext context{scene};
    m3::SceneContext::Bind bound{context};
    m3::TableDataManager* tables = m3::TableDataManager::Instance();
    tables->Load_LocalizingTable(all.str());
    // An empty or badly read table would let the loops below pass without checking anything.
    ASSERT_GT(tables->m_LocalizingData.size(), 10u);

    eng::TextEngine engine;
    ASSERT_TRUE(engine.IsReady());
    eng::FontCache fonts;
    eng::Object& o = scene.Create("label");
    eng::UiText& label = o.Add<eng::UiText>();
    m3::FontManager& manager = o.Add<m3::FontManager>();
    for (std::size_t l = 0; l < m3::kLanguageCount; ++l)
    {
        const auto language = static_cast<m3::Language>(l);
        tables->SetCurrentLanguage(language);
        // Called directly: no label here listens to the signal, so a new language would not reach
        // the style by itself.
        manager.FontSetting();
        ASSERT_TRUE(label.style.font) << l;
        int missing = 0;
        for (const m3::LocalizingT& row : tables->m_LocalizingData)
        {
            const std::string text = tables->GetLocalizeText(row.index);
            // The bounds of a run count characters, not bytes, so the text is decoded before it is
            // indexed with them.
            const std::u32string chars = eng::DecodeUtf8(text);
            for (const eng::FontRun& run : engine.SplitRuns(text, label.style.cjk, label.style.font))
            {
                const int id = fonts.FileId(run.fontPath);
                // A .ttc file holds several faces, and the value of the CJK variant is used as the
                // face number. The order of that enum therefore has to match the faces in the
                // file. Other font files have the one face 0.
                const bool ttc = run.fontPath.size() > 4 && run.fontPath.substr(run.fontPath.size() - 4) == ".ttc";
                const int face = ttc ? static_cast<int>(label.style.cjk) : 0;
                for (int i = run.begin; i < run.end; ++i)
                {
                    const char32_t c = chars[static_cast<std::size_t>(i)];
                    if (c == U' ' || c == U'\r' || c < 0x20) continue;
                    // A font file that cannot be opened counts as a missing glyph too.
                    if (id < 0 || !fonts.HasGlyph(id, face, c))
                    {
                        ++missing;
                        ADD_FAILURE() << "language " << m3::LanguageCode(language) << " text " << row.index
                                      << " char U+" << std::hex << static_cast<std::uint32_t>(c) << " in "
                                      << run.fontPath;
                    }
                }
            }
            // ADD_FAILURE does not stop the test, so it ends here once a language has more than
            // five gaps, which keeps a wrong font from flooding the log.
            if (missing > 5) return;
        }
    }
    // And the display font itself draws what it has: Latin in the Latin one, Hangul in the Korean one.
    const auto fileOf = [&](m3::Language language, std::string_view text)
    {
        tables->SetCurrentLanguage(language);
        manager.FontSetting();
        // Each sample word is in a single script, so its first run speaks for all of it. Only the
        // file name is compared, since the folder depends on the machine.
        const std::string path = engine.SplitRuns(text, label.style.cjk, label.style.font).at(0).fontPath;
        return path.substr(path.rfind('/') + 1);
    };
    EXPECT_EQ(fileOf(m3::Language::EN, "Achievements"), "NotoSansDisplay-Bold.ttf");
    EXPECT_EQ(fileOf(m3::Language::KO, "업적"), "NotoSansCJK-Bold.ttc");
}

} // namespace
