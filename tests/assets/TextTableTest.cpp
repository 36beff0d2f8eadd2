// The generated text table against the fonts the game ships: every character
// of every language, in the table and in the language directories' gadget and
// booster files, is drawn by the game font or one of the tree's fallback fonts,
// and a label in each script puts ink on the screen.
#include "engine/base/AutoreleasePool.h"
#include "engine/core/Layer.h"
#include "engine/core/Scene.h"
#include "engine/io/FileUtils.h"
#include "engine/io/PropertyList.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/TextRenderer.h"
#include "engine/scene/Label.h"
#include "game/app/CMOXTextProvider.h"
#include "tests/support/Harness.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

using namespace eng;
namespace fs = std::filesystem;

namespace {

// An empty result means MUNGO_ASSETS is unset, which SetUp answers with a skip.
fs::path assetDir()
{
    const char* dir = std::getenv("MUNGO_ASSETS");
    return dir ? fs::path(dir) : fs::path();
}

// The code points of valid UTF-8 (the pipeline has refused anything else).
std::vector<char32_t> codePoints(const std::string& s)
{
    std::vector<char32_t> out;
    for (std::size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        // The lead byte gives the length, and 0x7F >> n strips its length bits. For the bytes D0
        // 96, n is 2 and the mask 0x1F, so cp starts at 0x10; the second byte adds its low six
        // bits, 0x16, giving (0x10 << 6) | 0x16 = U+0416.
        const int n = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
        char32_t cp = n == 1 ? b : b & (0x7F >> n);
        // The size check keeps a sequence cut off at the end from reading past the string.
        for (int k = 1; k < n && i + k < s.size(); ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        out.push_back(cp);
        i += n;
    }
    return out;
}

// Every string inside a property-list value.
void collectStrings(const Value& v, std::vector<std::string>& out)
{
    if (v.getType() == Value::Type::String)
        out.push_back(v.asString());
    else if (v.isVector())
        for (const Value& e : v.asValueVector())
            collectStrings(e, out);
    else if (v.isMap())
        for (const auto& [key, e] : v.asValueMap())
            collectStrings(e, out);
}

std::optional<Value> readPlist(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return PropertyList::parse(bytes.str(), path.filename().string());
}

// Engine language codes, one per column of the table.
struct Language {
    const char* column;
    int code;
};
// The column name is also the suffix of the language's mungo_ directory, and the array order fixes
// the rows of the label test, where labels[i] belongs to kLanguages[i].
constexpr Language kLanguages[] = {{"en", 0}, {"zht", 16}, {"zh", 15}, {"fr", 2},  {"it", 3},  {"de", 4},  {"es", 5},
                                   {"ru", 6}, {"ko", 7},   {"ja", 8},  {"pt", 10}, {"id", 12}, {"th", 13}, {"ms", 14}};

// Both tests work on the one shared TextRenderer, so its fallback list is saved before it is
// replaced.
class TextTableFonts : public ::testing::Test {
protected:
    void SetUp() override
    {
        // An absent tree skips the test, but a table that is there and does not parse to a map
        // fails it, so a broken table can't pass for a missing one.
        if (assetDir().empty() || !fs::is_regular_file(assetDir() / "Common" / "LocalizedText.plist"))
            GTEST_SKIP() << "no generated asset tree (build the assets target)";
        auto value = readPlist(assetDir() / "Common" / "LocalizedText.plist");
        ASSERT_TRUE(value && value->isMap());
        table = value->asValueMap();
        TextRenderer& text = TextRenderer::getInstance();
        savedFallbacks = text.getFallbackFonts();
        text.setFallbackFonts(TextRenderer::defaultFallbackFonts(fs::absolute(assetDir() / "Common" / "Fonts")));
    }
    void TearDown() override
    {
        TextRenderer& text = TextRenderer::getInstance();
        text.setFallbackFonts(savedFallbacks);
        text.setLanguagePreference("");
        text.purgeCache();
    }
    ValueMap table;
    std::vector<std::string> savedFallbacks;
};

} // namespace

TEST_F(TextTableFonts, EveryCharacterOfEveryLanguageHasAGlyph)
{
    TextRenderer& text = TextRenderer::getInstance();
    TextStyle style;
    style.fontPath = fs::absolute(assetDir() / "Common" / "Mungo.ttf").string();
    style.size = 30;
    for (const Language& language : kLanguages) {
        SCOPED_TRACE(language.column);
        text.setLanguagePreference(language.code);
        const Value& column = table[language.column];
        ASSERT_TRUE(column.isVector());
        // One entry per text number is required, whatever its type; collectStrings then digs the
        // strings out of entries that are themselves arrays or maps.
        ASSERT_EQ(column.asValueVector().size(), std::size_t(CMOXTextProvider::kStringsCount));
        std::vector<std::string> texts;
        collectStrings(column, texts);
        for (const char* file : {"Gadgets.plist", "Boosters.plist"}) {
            auto items =
                readPlist(assetDir() / "Common" / "Localization" / (std::string("mungo_") + language.column) / file);
            ASSERT_TRUE(items && items->isMap()) << file;
            collectStrings(*items, texts);
        }
        std::vector<std::string> missing;
        for (const std::string& t : texts)
            for (char32_t cp : codePoints(t)) {
                // A newline breaks the line and is not drawn, so it needs no glyph. Other control
                // characters get no such exemption: a tab without a glyph is reported.
                if (cp == U'\n' || text.hasGlyph(cp, style))
                    continue;
                char hex[16];
                std::snprintf(hex, sizeof hex, "U+%04X", unsigned(cp));
                missing.push_back(t + ": " + hex);
            }
        // The streamed text is evaluated only on failure, so front() is never called on an empty
        // vector. Being an EXPECT, it lets the remaining languages be checked too.
        EXPECT_TRUE(missing.empty()) << missing.size() << " missing, first: " << missing.front();
    }
}

// One label per language of text 4 ("Settings") and 111 ("Resume") on a
// white screen; each must leave dark pixels inside its own box. With
// MUNGO_SHOTS set, the picture is kept there for a look.
TEST_F(TextTableFonts, ALabelInEachScriptDrawsItsText)
{
    test::Harness h({.framePixels = {768, 1024}, .render = true});
    FileUtils::getInstance().setSearchPaths({"Common"});
    Scene* scene = Scene::create();
    LayerColor* white = LayerColor::create(Color4B(255, 255, 255, 255));
    scene->addChild(white);
    std::vector<Label*> labels;
    int row = 0;
    for (const Language& language : kLanguages) {
        Application::getInstance().setCurrentLanguage(language.code);
        TextRenderer::getInstance().setLanguagePreference(language.code);
        const std::string line = std::string(language.column) + ": " + CMOXTextProvider::getLocalizedString(4) + " / " +
                                 CMOXTextProvider::getLocalizedString(111);
        Label* label = Label::create(line, "Mungo.ttf", 40);
        ASSERT_NE(label, nullptr);
        label->setColor(Color3B(0, 0, 0));
        label->setAnchorPoint({0, 0.5f});
        // With the anchor at the middle of the left edge, row 0 is centred at y = 984 and row 13
        // at 984 - 910 = 74, so all fourteen rows fit the 1024-high frame.
        label->setPosition({20, 1024 - 40 - 70.0f * row++});
        scene->addChild(label);
        labels.push_back(label);
    }
    h.show(scene);
    const PixelImage frame = h.frameImage();
    ASSERT_GT(frame.width, 0);
    for (std::size_t i = 0; i < labels.size(); ++i) {
        SCOPED_TRACE(kLanguages[i].column);
        const Rect box = labels[i]->getBoundingBox();
        EXPECT_GT(box.size.width, 200) << labels[i]->getString();
        // The text is black on white, so the red channel alone tells ink from paper; edge pixels
        // of 100 or more are not counted.
        int ink = 0;
        // Node y grows upward and image rows grow downward, so the box is flipped: one from y 964
        // to 1004 covers rows 20 to 59. This takes one node unit as one pixel. Columns stop at the
        // frame width in case a label runs past the right edge.
        for (int y = int(1024 - box.getMaxY()); y < int(1024 - box.getMinY()); ++y)
            for (int x = int(box.getMinX()); x < int(box.getMaxX()) && x < frame.width; ++x)
                ink += frame.at(x, y).r < 100;
        EXPECT_GT(ink, 200);
    }
    // Failed EXPECTs above do not end the test, so the picture is written for such a run as well.
    if (const char* shots = std::getenv("MUNGO_SHOTS"))
        h.screenshot((fs::path(shots) / "text-scripts.png").string());
}
