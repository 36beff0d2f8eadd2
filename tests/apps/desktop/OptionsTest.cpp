/*
 * Checks the two parsers behind the desktop program, one for its command line and one for its
 * scripts, from text to the resulting fields or error. Both hand back a result that carries an
 * error string, empty on success, so the good cases assert on that before they look at the values.
 * Script errors begin with the number of the faulty line. The last test covers reading the script
 * from disk, which comes before parsing and reports its failures through an output string.
 */
#include "apps/desktop/Options.h"

#include "apps/desktop/Script.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

using namespace desktop;

TEST(Options, ParsesTheRunOptions)
{
    // The value of --start reads mode, stage, checkpoint. --lint-levels takes a list of paths that
    // ends at the next option, so "a.tmx" and "dir" belong to it while --json is still read as a
    // switch.
    auto r = parseOptions({"--headless", "--start", "arcade:2:3", "--seed", "7", "--size", "480x800", "--date",
                           "2026-12-24", "--fps", "30", "--renderer", "software", "--days-per-run", "1",
                           "--lint-levels", "a.tmx", "dir", "--json"});
    ASSERT_EQ(r.error, "");
    EXPECT_TRUE(r.options.headless);
    // An assertion, because the lines below dereference the optional start request.
    ASSERT_TRUE(r.options.start);
    EXPECT_EQ(r.options.start->stage, 2);
    EXPECT_EQ(r.options.start->checkpoint, 3);
    EXPECT_EQ(r.options.seed, 7);
    EXPECT_EQ(r.options.width, 480);
    EXPECT_EQ(*r.options.date, "2026-12-24");
    EXPECT_EQ(r.options.daysPerRun, 1);
    EXPECT_EQ(r.options.lintPaths, (std::vector<std::string>{"a.tmx", "dir"}));
    EXPECT_TRUE(r.options.json);
    EXPECT_EQ(r.options.renderer, Options::Renderer::Software);
    EXPECT_EQ(parseOptions({}).options.renderer, Options::Renderer::Automatic);
    for (const char* screen : {"hud", "pause", "settings"})
        EXPECT_EQ(parseOptions({"--screen", screen}).options.screen, screen);
}

TEST(Options, RefusesUnknownOptionsAndBadValues)
{
    // The rows cover unknown names, missing values, values of the wrong form and values out of
    // range. The last two are pairs in which each option may be fine alone: --showcase goes with
    // neither --start nor --screen.
    for (auto args : std::vector<std::vector<std::string>>{{"--bogus"},
                                                           {"--seed"},
                                                           {"--seed", "x"},
                                                           {"--size", "600"},
                                                           {"--size", "10x10"},
                                                           {"--date", "2026-13-01"},
                                                           {"--start", "arcade:6"},
                                                           {"--start", "endless:2"},
                                                           {"--fps", "0"},
                                                           {"--screen", "nosuch"},
                                                           {"--screen"},
                                                           {"--renderer", "gpu"},
                                                           {"--days-per-run", "-1"},
                                                           {"--days-per-run", "367"},
                                                           {"--lint-levels"},
                                                           {"--screen", "shop/../../x"},
                                                           {"--showcase", "--start", "arcade"},
                                                           {"--showcase", "--screen", "menu"}}) {
        EXPECT_NE(parseOptions(args).error, "") << args[0];
    }
}

TEST(Script, ParsesCommandsAndReportsTheLineOfAnError)
{
    auto ok = parseScript("# start\ntap 10 20\n\nwait 1.5\nkey left down\nshot title\n");
    ASSERT_EQ(ok.error, "");
    ASSERT_EQ(ok.commands.size(), 4u);
    EXPECT_EQ(ok.commands[0].line, 2);
    EXPECT_FALSE(ok.commands[2].keyUp);
    auto bad = parseScript("tap 1 2\nwait forever\n");
    // rfind with position 0 can match only at the start, so a result of 0 means that the message
    // begins with this text.
    EXPECT_EQ(bad.error.rfind("line 2:", 0), 0u);
    // One bad line discards the whole script, including the valid tap before it.
    EXPECT_TRUE(bad.commands.empty());
    // A shot's name may not lead out to another directory.
    EXPECT_NE(parseScript("shot ../../etc/passwd\n").error, "");
}

TEST(Script, MenuExpectationsNameAScreenOrTheTextOfALabel)
{
    // Two things change on the way in: the double space in "Stage  1-1" becomes one, and the two
    // characters backslash and n become a line break. The C++ literal doubles the backslash so
    // that the script holds the pair and not a real break.
    auto ok = parseScript("expect-screen checkpoints\nexpect-text Stage  1-1\nexpect-text Privacy\\nPolicy\n"
                          "expect-screen gameplay\n");
    ASSERT_EQ(ok.error, "");
    ASSERT_EQ(ok.commands.size(), 4u);
    EXPECT_EQ(ok.commands[0].kind, ScriptCommand::Kind::ExpectScreen);
    EXPECT_EQ(ok.commands[0].name, "checkpoints");
    EXPECT_EQ(ok.commands[1].name, "Stage 1-1");
    EXPECT_EQ(ok.commands[2].name, "Privacy\nPolicy");
    // Screen names are checked while parsing, so a misspelt one is refused before the script runs.
    EXPECT_EQ(parseScript("wait 1\nexpect-screen shops\n").error.rfind("line 2:", 0), 0u);
    EXPECT_NE(parseScript("expect-text\n").error, "");
    auto r = parseOptions({"--screen", "stages", "--headless"});
    ASSERT_EQ(r.error, "");
    EXPECT_EQ(r.options.screen, "stages");
    EXPECT_TRUE(parseOptions({"--showcase"}).options.showcase);
}

TEST(Script, WalkCommandsWaitForScreensAnswerHintsAndCheckTheProfile)
{
    auto ok = parseScript("wait-screen gameover 60\nanswer-hints on\nanswer-hints off\nexpect-hint none\n"
                          "expect-hint shown\nexpect-stored TotalBobbinCoins 356\nexpect-screen daily\n");
    ASSERT_EQ(ok.error, "");
    ASSERT_EQ(ok.commands.size(), 7u);
    // Commands share one struct and fill different fields: a wait has a name and seconds, a hint
    // command only `on`, a stored value a name and the expected text.
    EXPECT_EQ(ok.commands[0].kind, ScriptCommand::Kind::WaitScreen);
    EXPECT_EQ(ok.commands[0].name, "gameover");
    EXPECT_EQ(ok.commands[0].seconds, 60);
    EXPECT_TRUE(ok.commands[1].on);
    EXPECT_FALSE(ok.commands[2].on);
    EXPECT_EQ(ok.commands[3].kind, ScriptCommand::Kind::ExpectHint);
    EXPECT_FALSE(ok.commands[3].on);
    EXPECT_TRUE(ok.commands[4].on);
    EXPECT_EQ(ok.commands[5].name, "TotalBobbinCoins");
    EXPECT_EQ(ok.commands[5].value, "356");
    for (const char* line : {"wait-screen gameover", "wait-screen nowhere 5", "wait-screen menu 4000",
                             "wait-screen menu -1", "answer-hints", "answer-hints yes", "expect-hint maybe",
                             "expect-stored TotalBobbinCoins", "expect-stored a b c", "expect-stored \x01 1"}) {
        SCOPED_TRACE(line);
        EXPECT_EQ(parseScript(std::string("wait 1\n") + line + "\n").error.rfind("line 2:", 0), 0u);
    }
}

TEST(Options, RefusesEmptyNamesAndRunsBeyondTheFrameBound)
{
    // The bound is on seconds times frames a second: 10001 s at 1000 is 10,001,000 frames and is
    // refused, while 10000 s, exactly 10,000,000 frames, is accepted below. A "nan" needs its own
    // refusal, since it compares false with every limit.
    for (auto args : std::vector<std::vector<std::string>>{{"--profile", ""},
                                                           {"--assets", ""},
                                                           {"--script", ""},
                                                           {"--report", ""},
                                                           {"--shots", ""},
                                                           {"--seconds", "10000000", "--fps", "1000"},
                                                           {"--fps", "1000", "--seconds", "10001"},
                                                           {"--seconds", "nan"}}) {
        SCOPED_TRACE(args[0] + " " + args[1]);
        EXPECT_NE(parseOptions(args).error, "");
    }
    EXPECT_EQ(parseOptions({"--fps", "1000", "--seconds", "10000"}).error, "");
    const std::string unknown = parseOptions({std::string("--x\x01\x1b[2J\xff")}).error;
    // Control bytes and the non-ASCII byte come back as visible \xNN text, so printing the message
    // cannot drive the terminal.
    EXPECT_EQ(unknown, "unknown option '--x\\x01\\x1b[2J\\xff'");
}

TEST(Script, RefusesNumbersNoFloatHoldsAndEscapesWhatItEchoes)
{
    // 1e39 is beyond the largest float, about 3.4e38, and "inf" is no usable number. 1e7 would fit
    // a float but exceeds the range for coordinates, in which a million either way is still
    // accepted.
    for (const char* line : {"tap 1e39 1e39", "tap 1 -1e39", "drag 0 0 1e7 0", "tilt 0 0 inf"}) {
        SCOPED_TRACE(line);
        EXPECT_NE(parseScript(line).error, "");
    }
    EXPECT_EQ(parseScript("tap 1000000 -1000000").error, "");
    // Only the command word is echoed; its argument "1" is not part of the message.
    EXPECT_EQ(parseScript("\x01\x1b]0;x\x07 1\n").error, "line 1: unknown command '\\x01\\x1b]0;x\\x07'");
    EXPECT_EQ(parseScript("key \xff\n").error, "line 1: unknown key '\\xff' (left, right, back, pause)");
}

TEST(Script, ReadsOnlyARegularFileOfBoundedSize)
{
    const std::string dir = ::testing::TempDir() + "mungo-script-test";
    std::filesystem::create_directories(dir);
    const std::string big = dir + "/big.script";
    // One byte over the limit. Blank lines are valid script text, so size is the only ground for
    // refusal. The temporary stream closes at the end of the statement, which puts the bytes on
    // disk before the file is read.
    std::ofstream(big) << std::string(kMaxScriptBytes + 1, '\n');
    const std::string good = dir + "/good.script";
    std::ofstream(good) << "tap 1 2\n";
    struct Case {
        std::string path;
        const char* error;
    } cases[] = {{"/dev/zero", "not a regular file"},
                 {dir, "a directory"},
                 {big, "larger than"},
                 {dir + "/missing", "No such file"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        std::string text, error;
        EXPECT_FALSE(readScriptFile(c.path, text, error));
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
    std::string text, error;
    EXPECT_TRUE(readScriptFile(good, text, error));
    EXPECT_EQ(text, "tap 1 2\n");
    std::filesystem::remove_all(dir);
}
