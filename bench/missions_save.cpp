// The mission progress: saving the file (as every scene change and leaving the
// app do), the whole save of a scene change (mission file and profile
// store), and the missions' share of a run frame with the shipped data.
#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/io/UserDefault.h"
#include "game/progression/CMOXGameManager.h"
#include "game/progression/CMOXMissionManager.h"
#include "game/run/CMOXScores.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>

namespace {

struct Setup {
    Setup()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "mungo-bench-XXXXXX").string();
        dir = ::mkdtemp(pattern.data()) ? pattern : std::string();
        eng::setLogSink([](const std::string&) {});
        eng::FileUtils& fu = eng::FileUtils::getInstance();
        fu.setAssetRoots({MUNGO_BENCH_ASSETS});
        fu.setSearchPaths({"Common/Localization/mungo_en", "Common"});
        fu.setWritablePath(dir);
        eng::UserDefault::getInstance().open(dir + "/UserDefault.xml");
        CMOXGameManager::sharedGameManager()->setCurrentScene(SceneMainMenu);
        missions = CMOXMissionManager::sharedManager();
        missions->setupCharacterDistanceData(CharacterMungo);
        missions->setupThemeDistanceData(ThemePirate);
    }
    ~Setup()
    {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    std::string dir;
    CMOXMissionManager* missions = nullptr;
};

Setup& setup()
{
    static Setup s;
    return s;
}

void SaveMissionFile(benchmark::State& state)
{
    CMOXMissionManager* m = setup().missions;
    if (m->getMissionDataDictionary().empty()) {
        state.SkipWithError("no mission data in the asset tree");
        return;
    }
    for (auto _ : state) {
        m->updateCoinData(1); // something new to write each time
        benchmark::DoNotOptimize(m->writeMissionDictionaryToPlist());
    }
}
BENCHMARK(SaveMissionFile)->Unit(benchmark::kMillisecond);

// What a scene change adds to the switch itself: the mission file and the
// profile store, both written crash-safely.
void SceneChangeSave(benchmark::State& state)
{
    CMOXMissionManager* m = setup().missions;
    eng::UserDefault& store = eng::UserDefault::getInstance();
    int n = 0;
    for (auto _ : state) {
        m->updateCoinData(1);
        store.setIntegerForKey("TotalBobbinCoins", ++n);
        m->writeMissionDictionaryToPlist();
        benchmark::DoNotOptimize(store.flush());
    }
}
BENCHMARK(SceneChangeSave)->Unit(benchmark::kMillisecond);

// The missions' work in one Arcade frame: the five per-frame checks and one
// counted cookie, none of them completing a mission.
void MissionsInARunFrame(benchmark::State& state)
{
    CMOXMissionManager* m = setup().missions;
    CMOXScores::getSharedScores()->setCurrentLevelDistance(10);
    for (auto _ : state) {
        m->updateDistanceData();
        m->updateCharacterDistanceData();
        m->updateThemeDistanceData();
        m->updateWithoutCoinData();
        m->updateWithoutItemData(0);
        m->updateTrapData(0);
    }
}
BENCHMARK(MissionsInARunFrame);

} // namespace

BENCHMARK_MAIN();
