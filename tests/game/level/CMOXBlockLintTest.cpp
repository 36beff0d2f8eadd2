#include "game/level/CMOXBlockLint.h"

#include "engine/io/FileUtils.h"
#include "tests/game/level/LevelTestSupport.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>

using leveltest::Grid;

namespace {

class BlockLintTest : public ::testing::Test {
protected:
    CMOXBlockLintReport lint(const std::vector<Grid>& layers)
    {
        return CMOXBlockLint::lintXML(leveltest::blockXml(layers), "grid.tmx");
    }

    static bool mentions(const CMOXBlockLintReport& r, const std::string& fragment)
    {
        for (const std::string& p : r.problems)
            if (p.find(fragment) != std::string::npos)
                return true;
        return false;
    }

    leveltest::LevelWorld env;
};

TEST_F(BlockLintTest, CountsPlatformsAndPlacesOfASoundBlock)
{
    const CMOXBlockLintReport r = lint({{"..........", "..........", "###...IIII", "..HH......", "..HH......",
                                         "..HH......", "..HH......", "SS..######"},
                                        {"..........", ".c..c.....", "..........", "..........", "..........",
                                         "..........", "......1..x", ".........."}});
    EXPECT_TRUE(r.loaded);
    EXPECT_TRUE(r.ok()) << CMOXBlockLint::toText({r});
    EXPECT_EQ(r.columns, 10);
    EXPECT_EQ(r.rows, 8);
    EXPECT_EQ(r.platforms, (std::map<std::string, int>{{"plain", 2}, {"ice", 1}, {"ladder", 1}, {"mud", 1}}));
    EXPECT_EQ(r.places.at("coin"), 2);
    EXPECT_EQ(r.places.at("2x2 first"), 1);
    EXPECT_EQ(r.places.at("box"), 1);
    EXPECT_EQ(r.places.at("ladder"), 2);
    EXPECT_TRUE(r.passableFromAbove);
}

TEST_F(BlockLintTest, ReportsWhatADesignerMustFix)
{
    struct Case {
        std::vector<Grid> layers;
        const char* problem;
        bool passable;
    };
    const Case cases[] = {
        // A floor row wall to wall, under one with a gap.
        {{{"..........", "####..####", "..........", "##########"}}, "row 3 has no way down", false},
        // Vanishing floors are a way down; plain ones beside them do not matter.
        {{{"..........", "####DD####", "..........", "###BB#####"}}, "", true},
        // A door that no button opens.
        {{{"..........", "....==....", "####..####"}}, "has no button before it", true},
        // Item places in a layer that also holds platforms.
        {{{"..........", "..###..c..", "####..####"}}, "mixes platforms with item places", true},
        // A word the game does not know.
        {{{"..........", "..??......"}}, "unknown tile type \"lava\"", true},
        // A ladder in the edge columns: the wrap-around brings the character
        // in beside it with no room at all.
        {{{"..........", "######..HH", "........HH", "........HH", "########HH"}},
         "between the ladder at columns 8-9 and the right screen edge (0.00 tiles wide, rows 1-4)",
         true},
        {{{"..........", "HH########", "HH........", "HH..######"}},
         "between the left screen edge and the ladder at columns 0-1 (0.00 tiles wide, rows 1-3)",
         true},
        // One free column between a tunnel and the edge is narrower than the
        // character.
        {{{"..........", "#######TT.", ".......TT.", ".......TT.", "###....###"}},
         "between the tunnel at columns 7-8 and the right screen edge (1.00 tiles wide, rows 1-3)",
         true},
        // ... and between a ladder and a wall.
        {{{"..........", "..#.HH####", "..#.HH....", "..#.HH....", "..########"}},
         "between the wall at column 2 and the ladder at columns 4-5 (1.00 tiles wide, rows 1-3)",
         true},
        // A break-away platform's bar under a gap, less than the character's
        // height below the floor above or the top of the block; with one end
        // bound to a plain tile the platform has no bars.
        {{{"..........", "####..####", "..........", "..........", "..........", "BBBB..####"}},
         "over a bar beside the break-away platform at column 0, row 5 (1.75 tiles under the floor above)",
         true},
        {{{"..........", "..........", "..BBBB...."}}, "row 2 (0.38 tiles under the top of the block)", true},
        {{{"..........", "####..####", "..........", "..........", "..........", "#BBB..####"}}, "", true},
        // Two free columns are room enough, and so is the gap a platform's
        // half-width end leaves beside a ladder.
        {{{"..........", "######HH..", "......HH..", "##.HH#HH##", "...HH....."}}, "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.problem);
        const CMOXBlockLintReport r = lint(c.layers);
        ASSERT_TRUE(r.loaded);
        EXPECT_EQ(r.passableFromAbove, c.passable);
        if (*c.problem) {
            EXPECT_TRUE(mentions(r, c.problem)) << CMOXBlockLint::toText({r});
        } else {
            EXPECT_TRUE(r.ok()) << CMOXBlockLint::toText({r});
        }
    }
}

TEST_F(BlockLintTest, UnreadableAndMissingFilesAreProblems)
{
    Grid wide(4, std::string(11, '.'));
    const std::string dir = env.scratch + "/blocks";
    std::filesystem::create_directories(dir);
    std::ofstream(dir + "/Wide_1.tmx") << leveltest::blockXml({wide});
    std::ofstream(dir + "/Good_1.tmx") << leveltest::blockXml({{"..........", "###....###"}});
    std::ofstream(dir + "/notes.txt") << "not a block";

    const auto reports = CMOXBlockLint::lintPaths({dir, env.scratch + "/nothing.tmx"});
    ASSERT_EQ(reports.size(), 3u);
    EXPECT_EQ(std::filesystem::path(reports[0].file).filename(), "Good_1.tmx");
    EXPECT_TRUE(reports[0].ok());
    EXPECT_FALSE(reports[1].loaded);
    EXPECT_TRUE(mentions(reports[1], "at most 10 x 42"));
    EXPECT_TRUE(mentions(reports[2], "no such file"));
    EXPECT_TRUE(CMOXBlockLint::anyProblem(reports));
    EXPECT_FALSE(CMOXBlockLint::anyProblem({reports[0]}));

    const std::string json = CMOXBlockLint::toJson(reports);
    EXPECT_NE(json.find("\"passable_from_above\": true"), std::string::npos);
    EXPECT_NE(json.find("\"loaded\": false"), std::string::npos);
}

// Every generated block loads and can be fallen through.
TEST(BlockLintAssets, EveryGeneratedBlockIsSound)
{
    const char* assets = std::getenv("MUNGO_ASSETS");
    if (!assets || !std::filesystem::is_directory(std::string(assets) + "/xhdpi/TmxFiles"))
        GTEST_SKIP() << "no generated assets";
    eng::test::Harness harness(eng::test::HarnessOptions{.app = nullptr, .assetRoots = {assets}});
    eng::FileUtils::getInstance().setSearchPaths({"xhdpi", "Common"});
    const auto reports = CMOXBlockLint::lintPaths({std::string(assets) + "/xhdpi/TmxFiles"});
    EXPECT_GT(reports.size(), 10u);
    for (const CMOXBlockLintReport& r : reports)
        EXPECT_TRUE(r.ok()) << CMOXBlockLint::toText({r});
}

} // namespace
