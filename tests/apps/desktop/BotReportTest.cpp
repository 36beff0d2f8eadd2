// The report of bot runs: what it times and how it writes it.
#include "apps/desktop/DesktopApp.h"
#include "engine/core/Application.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <regex>
#include <sstream>
#include <string>
#include <unistd.h>

using namespace desktop;

namespace {

// A game that launches and shows nothing.
class EmptyGame : public eng::ApplicationDelegate {
public:
    bool applicationDidFinishLaunching() override { return true; }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
};

// Gives the first value written under the key, or -1 when there is none, which fails each check
// made on it below. The key goes into the pattern as it is, so it must hold no regex characters.
double number(const std::string& json, const std::string& key)
{
    std::smatch m;
    if (!std::regex_search(json, m, std::regex("\"" + key + "\": ([0-9.e+-]+)")))
        return -1;
    return std::stod(m[1]);
}

// Spins on the steady clock instead of sleeping, and returns no sooner than the given time, which
// the lower bound on the bot's median relies on.
void busyFor(double ms)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double, std::milli>(ms);
    while (std::chrono::steady_clock::now() < until) {
    }
}

TEST(BotReport, TheBotIsTimedApartFromTheGamesFrame)
{
    namespace fs = std::filesystem;
    // The process id keeps test processes running at the same time out of each other's
    // directories.
    const fs::path dir = fs::temp_directory_path() / ("mungo-bot-report-" + std::to_string(::getpid()));
    fs::create_directories(dir / "assets");
    Options o;
    o.headless = true;
    o.autoplay = true;
    o.start = StartRequest{};
    o.seconds = 0.5;
    o.width = 64;
    o.height = 64;
    o.assetsDir = (dir / "assets").string();
    o.profileDir = (dir / "profile").string();
    o.reportFile = (dir / "run.json").string();
    // A bot that thinks for 3 ms a frame, and a frame of the game that does nothing.
    GameHooks hooks;
    hooks.startRun = [](const StartRequest&, int) { return true; };
    hooks.autoplayStep = [](float) { busyFor(3); };
    // The run never reports its end, so only the time limit stops it.
    hooks.runOver = [] { return false; };
    hooks.report = [] { return RunReport{}; };
    EmptyGame game;
    {
        // The inner scope destroys the app before its report is read and its directories are
        // removed.
        DesktopApp app(o, &game, hooks);
        ASSERT_EQ(app.run(), 0);
    }
    std::ifstream in(o.reportFile);
    std::stringstream json;
    json << in.rdbuf();
    // Half a second gives 30 frames, that is 60 frames a second, as no rate is set in the options.
    EXPECT_EQ(number(json.str(), "frames"), 30);
    EXPECT_GE(number(json.str(), "bot_ms_median"), 3);
    EXPECT_GE(number(json.str(), "frame_ms_median"), 0);
    // Each bot step takes at least 3 ms, so a frame median below 3 shows that the bot's time was
    // left out of it.
    EXPECT_LT(number(json.str(), "frame_ms_median"), 3);
    fs::remove_all(dir);
}

TEST(BotReport, EachRunIsPlayedTheGivenDaysAfterTheOneBefore)
{
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("mungo-bot-days-" + std::to_string(::getpid()));
    fs::create_directories(dir / "assets");
    Options o;
    o.headless = o.autoplay = true;
    o.start = StartRequest{};
    o.seconds = 0.05;
    o.width = o.height = 64;
    o.runs = 3;
    o.daysPerRun = 2;
    o.date = "2026-02-27";
    o.assetsDir = (dir / "assets").string();
    o.profileDir = (dir / "profile").string();
    o.reportFile = (dir / "runs.json").string();
    GameHooks hooks;
    hooks.startRun = [](const StartRequest&, int) { return true; };
    hooks.runOver = [] { return false; };
    hooks.report = [] { return RunReport{}; };
    EmptyGame game;
    {
        DesktopApp app(o, &game, hooks);
        ASSERT_EQ(app.run(), 0);
    }
    std::ifstream in(o.reportFile);
    std::stringstream json;
    json << in.rdbuf();
    std::vector<std::string> dates;
    const std::regex date("\"date\": \"([0-9-]+)\"");
    const std::string text = json.str();
    // The iterator refers to both `text` and `date`, so they are named objects that outlive the
    // loop; a default-made iterator marks the end.
    for (auto it = std::sregex_iterator(text.begin(), text.end(), date); it != std::sregex_iterator(); ++it)
        dates.push_back((*it)[1]);
    // The second run crosses a month's end: 2026 is no leap year, so 27 February plus two days is
    // 1 March.
    EXPECT_EQ(dates, (std::vector<std::string>{"2026-02-27", "2026-03-01", "2026-03-03"}));
    fs::remove_all(dir);
}

} // namespace
