// The text table as the game reads it: the generated table by number and
// language, and what a missing or damaged table gives.
#include "engine/base/Log.h"
#include "engine/core/Application.h"
#include "engine/io/FileUtils.h"
#include "game/app/CMOXTextProvider.h"
#include "tests/support/Harness.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

using eng::test::Harness;
namespace fs = std::filesystem;

namespace {

// The variable alone is not enough: a directory without the built table counts as no asset tree.
// The null test comes first because a path cannot be made from a null pointer.
bool haveAssetTree()
{
    const char* dir = std::getenv("MUNGO_ASSETS");
    return dir && fs::is_regular_file(fs::path(dir) / "Common" / "LocalizedText.plist");
}

// The language is application-wide and stays set after the call. Returning a std::string makes the
// tests compare contents, not pointers.
std::string text(int language, int id)
{
    eng::Application::getInstance().setCurrentLanguage(language);
    return CMOXTextProvider::getLocalizedString(id);
}

class TextTable : public ::testing::Test {
protected:
    // A skip in SetUp keeps the test body from running and returns before the search paths are
    // set.
    void SetUp() override
    {
        if (!haveAssetTree())
            GTEST_SKIP() << "no generated asset tree (build the assets target)";
        // The Harness gets no AppDelegate here, so the fixture sets the paths that the lookup
        // needs.
        eng::FileUtils::getInstance().setSearchPaths({"Common/Localization/mungo_en", "Common"});
    }
    Harness h;
};

} // namespace

TEST_F(TextTable, NumbersAndLanguagesPickTheirTexts)
{
    // Numbers such as 76 and 194 lie inside the table but hold an empty text, so an empty result
    // does not by itself mean a wrong number.
    struct Case {
        int language, id;
        const char* expected;
    } const cases[] = {
        {0, 0, "Unlock"},
        {0, 4, "Settings"},
        {0, 118, "Settings"},
        {0, 76, ""},
        {0, 82, ""},
        {0, 188, ""},
        {0, 192, ""},
        {0, 194, ""},
        {0, 115, " All your progress would be lost. Are you sure you want to quit? "},
        {0, 160, "Distance:\n %d m"},
        {0, 232, "Use"},
        {9, 111, "Resume"},  // code 9 reads English
        {11, 111, "Resume"}, // so does any code without a column
        {99, 200, "OK"},
        {2, 111, "Reprendre"},
        {4, 111, "Weiter"},
        {6, 111, "Дальше"},
        {8, 111, "再開"},
        {13, 111, "เล่นต่อ"},
        {1, 4, "設定"},
        {16, 4, "設定"},
        {15, 4, "设置"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(text(c.language, c.id), c.expected) << "language " << c.language << ", text " << c.id;
    }
    // Only a fragment is matched. It holds a curly apostrophe and a line break between spaces,
    // which must all come through unchanged.
    EXPECT_NE(text(0, 180).find("Mungo’s \n dream"), std::string::npos);
}

// Several numbers repeat one text. Comparing them with each other needs no list of translations.
TEST_F(TextTable, SharedTextsAgreeWithinALanguage)
{
    for (int language : {0, 2, 3, 4, 5, 6, 7, 8, 10, 12, 13, 14, 15, 16}) {
        SCOPED_TRACE(language);
        EXPECT_EQ(text(language, 4), text(language, 118));
        EXPECT_EQ(text(language, 4), text(language, 113));
        EXPECT_EQ(text(language, 19), text(language, 27));
        // Without this, a language whose column is missing would pass the comparisons above with
        // empty texts on both sides.
        EXPECT_FALSE(text(language, 4).empty());
    }
    EXPECT_EQ(text(2, 4), "Réglages");
}

// The last number in the table is 232, so 233 tests the first one past the end and -1 the one
// before the start.
TEST_F(TextTable, NumbersOutsideTheTableAreEmptyInEveryLanguage)
{
    for (int language : {0, 2, 6, 8, 13, 16})
        for (int id : {-1, 233, 1000})
            EXPECT_EQ(text(language, id), "") << "language " << language << ", text " << id;
}

TEST_F(TextTable, TheLanguageIsAskedOnEveryCall)
{
    // Kept as a raw pointer, since text() would return a copy and hide a buffer that is reused or
    // freed when the language changes.
    const char* english = CMOXTextProvider::getLocalizedString(117);
    eng::Application::getInstance().setCurrentLanguage(3);
    EXPECT_STREQ(CMOXTextProvider::getLocalizedString(117), "In pausa");
    // A text handed out earlier is still there.
    EXPECT_STREQ(english, "Paused");
}

// The process id keeps parallel runs apart, and removing the directory first clears what an
// earlier process with the same id left. The caller deletes it at the end.
fs::path freshDir(const char* name)
{
    const fs::path dir = fs::temp_directory_path() / (std::string(name) + "-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

TEST(TextTableFile, AMissingTableGivesEmptyTextsAndOneLogLine)
{
    const fs::path dir = freshDir("mungo-no-texts");
    {
        // The inner scope ends the Harness before its asset root is deleted.
        Harness h({.assetRoots = {dir.string()}});
        eng::FileUtils::getInstance().setSearchPaths({"Common"});
        eng::LogCapture log;
        // id % 3 * 4 cycles through languages 0, 4 and 8; for id 5 it is 2 * 4 = 8. Ten lookups in
        // three languages must share one log line, so the failed load is not reported again.
        for (int id = 0; id < 10; ++id)
            EXPECT_EQ(text(id % 3 * 4, id), "");
        EXPECT_EQ(log.count("no text table"), 1u);
    }
    fs::remove_all(dir);
}

TEST(TextTableFile, DamagedColumnsAndEntriesReadAsEmpty)
{
    const fs::path dir = freshDir("mungo-damaged-texts");
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the Harness below can read it.
    std::ofstream(dir / "LocalizedText.plist") << R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
  <key>en</key><array><string>Unlock</string><integer>7</integer><string>Profile</string></array>
  <key>fr</key><string>not a column</string>
</dict></plist>)";
    {
        Harness h({.assetRoots = {dir.string()}});
        eng::LogCapture log;
        EXPECT_EQ(text(0, 0), "Unlock");
        EXPECT_EQ(text(0, 1), "");
        // The integer before it keeps its place as an empty text. If it were dropped, "Profile"
        // would move to number 1.
        EXPECT_EQ(text(0, 2), "Profile");
        EXPECT_EQ(text(0, 3), ""); // past the end of a short column
        EXPECT_EQ(text(2, 0), ""); // a language whose column is not an array
        EXPECT_TRUE(log.contains("not texts"));
    }
    fs::remove_all(dir);
}
