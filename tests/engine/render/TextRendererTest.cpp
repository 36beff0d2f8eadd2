/*
 * Renders strings to textures with the shared TextRenderer and judges layout from the size of the
 * texture and from its ink, the pixels whose alpha passes a threshold. The renderer is a single
 * instance that keeps its fallback fonts and language from one test to the next, so SetUp restores
 * both before each test. Font, size, box and alignment travel in a TextStyle that each test gets
 * anew. The tests cover glyph lookup across scripts, wrapping, alignment, baselines and broken
 * input, and are skipped when the main font is not installed.
 */
#include "engine/render/TextRenderer.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/render/Texture2D.h"

#include <filesystem>
#include <gtest/gtest.h>

using namespace eng;

namespace {

// The game font is a copy of this one.
const char* kMainFont = "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf";

// Counts pixels with alpha above 64, which leaves out the faintest edge pixels, and reports the
// leftmost and rightmost inked columns. With no ink the outputs keep their start values, 1 << 30
// and -1, so check the count before using them.
int inkCount(const Texture2D* t, int* minX = nullptr, int* maxX = nullptr)
{
    int n = 0, lo = 1 << 30, hi = -1;
    for (int y = 0; y < t->getPixelsHigh(); ++y)
        for (int x = 0; x < t->getPixelsWide(); ++x)
            if (t->getPixel(x, y).a > 64) {
                ++n;
                lo = std::min(lo, x);
                hi = std::max(hi, x);
            }
    if (minX)
        *minX = lo;
    if (maxX)
        *maxX = hi;
    return n;
}

// Holds the shared renderer by reference, while the pool and the style belong to each test.
class TextRendererTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Skipping in SetUp also skips the test body, which would otherwise measure some other
        // font.
        if (!std::filesystem::exists(kMainFont))
            GTEST_SKIP() << "fonts-comfortaa is not installed";
        // Tests change these two settings and do not put them back; one of them even empties the
        // font list.
        tr.setFallbackFonts(TextRenderer::defaultFallbackFonts());
        tr.setLanguagePreference("");
        style.fontPath = kMainFont;
        style.size = 32;
    }
    AutoreleasePool pool;
    TextRenderer& tr = TextRenderer::getInstance();
    TextStyle style;
};

TEST_F(TextRendererTest, EveryLanguageOfTheGameHasGlyphsAndInk)
{
    const struct {
        const char* lang;
        const char* text;
    } cases[] = {
        {"en", "Settings"},       {"fr", "Paramètres"},     {"it", "Impostazioni"}, {"de", "Einstellungen"},
        {"es", "Configuración"},  {"ru", "Настройки"},      {"ko", "설정"},         {"ja", "設定をタップ"},
        {"pt", "Configurações"},  {"id", "Pengaturan"},     {"th", "การตั้งค่า"},      {"ms", "Tetapan"},
        {"zh-Hant", "設定 遊戲"}, {"zh-Hans", "设置 游戏"},
    };
    for (const auto& c : cases) {
        tr.setLanguagePreference(c.lang);
        const std::string text = c.text;
        // No empty boxes: every character is found in some font.
        for (std::size_t i = 0; i < text.size();) {
            // Decodes UTF-8 by hand. The first byte tells the length and gives the top bits, and
            // each further byte adds six: for "è", 0xc3 gives 3, and 0xa8 makes it (3 << 6) | 0x28
            // = 0xe8. The texts are valid literals, so nothing is checked here.
            const auto b = static_cast<unsigned char>(text[i]);
            const int len = b < 0x80 ? 1 : b < 0xe0 ? 2 : b < 0xf0 ? 3 : 4;
            char32_t cp = len == 1 ? b : len == 2 ? (b & 0x1f) : len == 3 ? (b & 0x0f) : (b & 0x07);
            for (int k = 1; k < len; ++k)
                cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3f);
            i += len;
            // The space is let through because it needs no visible shape.
            EXPECT_TRUE(cp == ' ' || tr.hasGlyph(cp, style)) << c.lang << " U+" << std::hex << unsigned(cp);
        }
        Texture2D* t = tr.render(text, style);
        ASSERT_TRUE(t) << c.lang;
        EXPECT_GT(inkCount(t), 50) << c.lang;
    }
}

TEST_F(TextRendererTest, MeasuredSizeIsTheRenderedSize)
{
    // A dimension of 0 leaves that side to the text; any other value is the exact size the texture
    // must have. The texts mix explicit newlines, wrapping, several scripts and a newline at the
    // end.
    const struct {
        const char* text;
        Size dims;
        TextHAlign h;
        TextVAlign v;
    } cases[] = {
        {"Mungo", {}, TextHAlign::Left, TextVAlign::Top},
        {"Avoid the \n deadly vortex \n of death", {}, TextHAlign::Center, TextVAlign::Top},
        {"Collect cookies to buy Boosts and Gadgets", {200, 0}, TextHAlign::Center, TextVAlign::Top},
        {"GOT IT", {300, 120}, TextHAlign::Right, TextVAlign::Center},
        {"混合 text と 한국어 и кириллица", {150, 0}, TextHAlign::Left, TextVAlign::Bottom},
        {"line\n", {}, TextHAlign::Left, TextVAlign::Top},
    };
    for (const auto& c : cases) {
        style.dimensions = c.dims;
        style.hAlign = c.h;
        style.vAlign = c.v;
        // Layout code relies on measure without rendering, so both must agree to the pixel.
        const Size m = tr.measure(c.text, style);
        Texture2D* t = tr.render(c.text, style);
        ASSERT_TRUE(t) << c.text;
        EXPECT_EQ(m, Size(float(t->getPixelsWide()), float(t->getPixelsHigh()))) << c.text;
        if (c.dims.width > 0) {
            EXPECT_EQ(t->getPixelsWide(), int(c.dims.width)) << c.text;
        }
        if (c.dims.height > 0) {
            EXPECT_EQ(t->getPixelsHigh(), int(c.dims.height)) << c.text;
        }
    }
    // Empty text has no size and no texture, so callers of render must expect null.
    EXPECT_EQ(tr.measure("", style), Size());
    EXPECT_EQ(tr.render("", style), nullptr);
}

TEST_F(TextRendererTest, LinesBreakAtNewlinesAndWrapToTheWidth)
{
    // The height of one line is the unit for the checks below. An empty line between two newlines
    // counts as a full one.
    const Size one = tr.measure("Collect", style);
    EXPECT_EQ(tr.measure("Collect\ncookies", style).height, one.height * 2);
    EXPECT_EQ(tr.measure("Collect\n\ncookies", style).height, one.height * 3);

    // Just wide enough for the first word; the 4 extra points absorb rounding.
    style.dimensions = {one.width + 4, 0};
    Texture2D* t = tr.render("Collect cookies to buy", style);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->getPixelsHigh(), int(one.height) * 4); // a word per line
    // A word longer than the box breaks inside it rather than overflowing.
    style.dimensions = {40, 0};
    EXPECT_GT(tr.measure("Lasagnas", style).height, one.height);
    // Text without spaces (Thai, Chinese) wraps too.
    style.dimensions = {100, 0};
    EXPECT_GT(tr.measure("ทดสอบการตั้งค่าภาษาไทย", style).height, one.height);
    EXPECT_GT(tr.measure("每日挑战将在一天后重置", style).height, one.height);
}

// Where a script without spaces may wrap: never between a Thai consonant and
// the vowel after it, nor after a vowel written before its consonant, nor
// before closing punctuation. Each text gets a box one piece too narrow, so
// the last pair must move to the second line together.
TEST_F(TextRendererTest, WrappingKeepsSyllablesAndPunctuationTogether)
{
    struct Case {
        const char* text;   // wraps once
        const char* fits;   // what the box holds
        const char* second; // what the second line must show
    } const cases[] = {
        {"กะกะ", "กะก", "กะ"},
        {"เกเก", "เกเ", "เก"},
        {"好。好。", "好。好", "好。"},
    };
    // In the first case the box holds all but the final vowel. Breaking right there would leave
    // that vowel alone on line two, so its consonant has to come along.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Measured without a box, since the previous case left a width in the style that would
        // wrap these strings too.
        style.dimensions = {};
        const Size box = tr.measure(c.fits, style);
        const Size second = tr.measure(c.second, style);
        // One point of slack, so that the part meant to fit is not pushed out by rounding.
        style.dimensions = {box.width + 1, 0};
        RefPtr<Texture2D> t(tr.render(c.text, style));
        ASSERT_TRUE(t);
        ASSERT_EQ(t->getPixelsHigh(), int(box.height) * 2);
        // The ink of the second line alone.
        const int w = t->getPixelsWide(), top = int(box.height);
        // Start values that the first inked pixel replaces. If the line were empty, the width
        // below would come out at zero or less and fail.
        int lo = w, hi = -1;
        for (int y = top; y < t->getPixelsHigh(); ++y)
            for (int x = 0; x < w; ++x)
                if (t->getPixel(x, y).a > 64) {
                    lo = std::min(lo, x);
                    hi = std::max(hi, x);
                }
        // A measured width includes some blank space around the ink, so 0.6 of it is asked for:
        // enough to tell the pair from its last character alone.
        EXPECT_GT(hi - lo + 1, int(0.6f * second.width));
    }
}

TEST_F(TextRendererTest, AlignmentPlacesTheInk)
{
    style.dimensions = {300, 60};
    int centres[3];
    const TextHAlign aligns[3] = {TextHAlign::Left, TextHAlign::Center, TextHAlign::Right};
    for (int i = 0; i < 3; ++i) {
        style.hAlign = aligns[i];
        Texture2D* t = tr.render("Hi", style);
        ASSERT_TRUE(t);
        int lo = 0, hi = 0;
        ASSERT_GT(inkCount(t, &lo, &hi), 0);
        // The middle of the ink, which for a short word in a 300 point box should be near the left
        // end, at 150, or near the right end.
        centres[i] = (lo + hi) / 2;
    }
    EXPECT_LT(centres[0], 60);
    EXPECT_NEAR(centres[1], 150, 10);
    EXPECT_GT(centres[2], 240);
}

TEST_F(TextRendererTest, FontsShareTheBaselineOfALine)
{
    // "H" from the main font beside Thai and Chinese from fallback fonts with
    // other ascents: all sit on one baseline.
    const int hWidth = int(tr.measure("H", style).width);
    for (const char* text : {"Hก", "H一"}) {
        Texture2D* t = tr.render(text, style);
        ASSERT_TRUE(t);
        const int w = t->getPixelsWide();
        int hBottom = -1, otherBottom = -1, otherTop = t->getPixelsHigh();
        for (int y = 0; y < t->getPixelsHigh(); ++y)
            for (int x = 0; x < w; ++x)
                if (t->getPixel(x, y).a > 128) {
                    // Columns up to the measured width of "H" belong to it, the rest to the other
                    // glyph. Rows are visited downwards, so the last one stored is the lowest ink.
                    if (x < hWidth)
                        hBottom = y;
                    else {
                        otherBottom = y;
                        otherTop = std::min(otherTop, y);
                    }
                }
        // Still -1 if no ink was found on that side, and then the comparisons below would mean
        // nothing.
        ASSERT_GE(hBottom, 0) << text;
        ASSERT_GE(otherBottom, 0) << text;
        if (std::string(text) == "Hก") {
            EXPECT_NEAR(otherBottom, hBottom, 2) << text; // Thai consonants stand on the baseline
        } else {
            // The ideograph's horizontal stroke sits at mid-height of the H.
            EXPECT_LT(otherTop, hBottom) << text;
            EXPECT_GT(otherTop, hBottom - int(tr.measure("H", style).height)) << text;
        }
    }
}

TEST_F(TextRendererTest, GlyphsAreWhiteWithAlpha)
{
    Texture2D* t = tr.render("Mungo", style);
    ASSERT_TRUE(t);
    // Transparent pixels must be white as well. Shape lives in alpha alone, so a tint can colour
    // the text and no dark fringe appears when edges are filtered.
    for (const std::uint32_t p : t->getArgb())
        ASSERT_EQ(p & 0xffffffu, 0xffffffu);
}

TEST_F(TextRendererTest, LanguagePreferencePicksTheRegionalFace)
{
    // U+76F4 is drawn differently in Japanese and simplified Chinese.
    tr.setLanguagePreference("ja");
    // Held by a RefPtr, because it is compared again at the end of the test after more text has
    // been rendered.
    RefPtr<Texture2D> ja = tr.render("直", style);
    tr.setLanguagePreference("zh-Hans");
    RefPtr<Texture2D> sc = tr.render("直", style);
    ASSERT_TRUE(ja && sc);
    EXPECT_NE(ja->getArgb(), sc->getArgb());

    // By the engine's language codes.
    const std::pair<int, const char*> codes[] = {{1, "zh-Hant"}, {16, "zh-Hant"}, {15, "zh-Hans"}, {7, "ko"},
                                                 {8, "ja"},      {6, ""},         {0, ""}};
    // Codes with no regional variant, such as 6 and 0, give an empty tag, which is the setting
    // SetUp uses.
    for (const auto& [code, tag] : codes)
        EXPECT_EQ(TextRenderer::languageTagForEngineCode(code), tag) << code;
    // The overload that takes the engine's number; 8 must act like "ja" and give the same pixels
    // as before.
    tr.setLanguagePreference(8);
    RefPtr<Texture2D> ja2 = tr.render("直", style);
    ASSERT_TRUE(ja2);
    EXPECT_EQ(ja2->getArgb(), ja->getArgb());
}

TEST_F(TextRendererTest, BadInputDoesNotStopText)
{
    LogCapture logs;
    style.fontPath = "/nonexistent/Mungo.ttf";
    Texture2D* t = tr.render("Hello", style);
    ASSERT_TRUE(t); // drawn with a fallback font
    EXPECT_GT(inkCount(t), 20);
    tr.render("Hello again", style);
    // Two renders with the same missing font give one message, so text redrawn often does not
    // flood the log.
    EXPECT_EQ(logs.count("/nonexistent/Mungo.ttf"), 1u);

    style.fontPath = kMainFont;
    // 0xff and 0xfe never occur in UTF-8, and 0xc3 announces a second byte that is not there, so a
    // decoder must not read past the end. The readable "ab" still has to appear.
    Texture2D* bad = tr.render(std::string("ab\xff\xfe\xc3", 5), style);
    ASSERT_TRUE(bad);
    EXPECT_GT(inkCount(bad), 20);

    // With no fallbacks just the main font is left, and it lacks this character. The list stays
    // empty until the next SetUp.
    tr.setFallbackFonts({});
    EXPECT_FALSE(tr.hasGlyph(U'設', style));
    logs.clear();
    tr.render("設 設", style); // drawn as boxes, and said once
    tr.render("設", style);
    // The character occurs three times in two strings and is reported once.
    EXPECT_EQ(logs.count("U+8A2D"), 1u);
}

} // namespace
