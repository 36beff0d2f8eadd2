#include "apps/desktop/Options.h"

#include "apps/desktop/Script.h"

#include <gtest/gtest.h>

using namespace desktop;

TEST(Options, ParsesTheRunOptions)
{
    auto r =
        parseOptions({"--headless", "--start", "arcade:2:3", "--seed", "7", "--size", "480x800", "--date", "2026-12-24",
                      "--fps", "30", "--renderer", "software", "--lint-levels", "a.tmx", "dir", "--json"});
    ASSERT_EQ(r.error, "");
    EXPECT_TRUE(r.options.headless);
    ASSERT_TRUE(r.options.start);
    EXPECT_EQ(r.options.start->stage, 2);
    EXPECT_EQ(r.options.start->checkpoint, 3);
    EXPECT_EQ(r.options.seed, 7);
    EXPECT_EQ(r.options.width, 480);
    EXPECT_EQ(*r.options.date, "2026-12-24");
    EXPECT_EQ(r.options.lintPaths, (std::vector<std::string>{"a.tmx", "dir"}));
    EXPECT_TRUE(r.options.json);
    EXPECT_EQ(r.options.renderer, Options::Renderer::Software);
    EXPECT_EQ(parseOptions({}).options.renderer, Options::Renderer::Automatic);
}

TEST(Options, RefusesUnknownOptionsAndBadValues)
{
    for (auto args : std::vector<std::vector<std::string>>{{"--bogus"},
                                                           {"--seed"},
                                                           {"--seed", "x"},
                                                           {"--size", "600"},
                                                           {"--size", "10x10"},
                                                           {"--date", "2026-13-01"},
                                                           {"--start", "arcade:6"},
                                                           {"--start", "endless:2"},
                                                           {"--fps", "0"},
                                                           {"--renderer", "gpu"},
                                                           {"--lint-levels"}}) {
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
    EXPECT_EQ(bad.error.rfind("line 2:", 0), 0u);
    EXPECT_TRUE(bad.commands.empty());
    EXPECT_NE(parseScript("shot ../../etc/passwd\n").error, "");
}
