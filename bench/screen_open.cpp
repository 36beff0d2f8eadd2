// Opening each screen between runs the way a tap opens it, through the game
// manager's scene change (its sheets, the mission file, the profile store):
// from the change to the end of the first frame with the screen on stage,
// plus the frame in which it first shows (half-way through its fade). The
// off-screen SDL backend at 600 x 800 and the xhdpi pictures.
//   Cold:  a new session reached the screen the player comes from and the
//          tap came at once: nothing was decoded ahead.
//   Ahead: the same, with that screen shown for a second first, so that its
//          decoding ahead had time.
//   Warm:  the screen was opened before, its pictures are cached.
// The title's cold case is the launch: the game manager made anew, from no
// pictures at all.
#include "bench/ScreenBench.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/core/Transition.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/TextureCache.h"
#include "game/progression/CMOXDailyChallengeHandler.h"
#include "game/progression/CMOXGameManager.h"
#include "game/progression/CMOXMissionManager.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;
constexpr float kDt = 1.0f / 60;

void setup()
{
    static bench::ScreenBench s([] {
        CMOXMissionManager::sharedManager();
        CMOXDailyChallengeHandler::SharedHandler();
        CMOXGameManager::sharedGameManager();
    });
}

eng::Scene* shownScene()
{
    eng::Scene* running = eng::Director::getInstance()->getRunningScene();
    if (auto* t = dynamic_cast<eng::TransitionScene*>(running); t && t->getInScene())
        return t->getInScene();
    return running;
}

// Frames until the fade is over.
void settle()
{
    auto* d = eng::Director::getInstance();
    for (int i = 0; i < 120 && (d->isInTransition() || d->hasPendingScene()); ++i)
        d->mainLoop(kDt);
    d->mainLoop(kDt);
}

// Every sheet and picture dropped, and what was decoded ahead.
void forgetPictures()
{
    auto* d = eng::Director::getInstance();
    d->replaceScene(eng::Scene::create());
    settle();
    eng::SpriteFrameCache::getInstance().removeSpriteFrames();
    eng::AutoreleasePool::current().drain();
    eng::TextureCache::getInstance().removeUnusedTextures();
}

// The change, its first frame and its first visible frame; false when the
// screen did not come.
bool timedOpen(ESceneType type, bool relaunch, double& ms)
{
    auto* d = eng::Director::getInstance();
    const eng::Scene* before = shownScene();
    auto t0 = Clock::now();
    if (relaunch) {
        CMOXGameManager::purgeSharedGameManager();
        CMOXGameManager::sharedGameManager();
    }
    CMOXGameManager::sharedGameManager()->loadScene(type);
    d->mainLoop(kDt);
    ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    eng::Scene* scene = shownScene();
    if (!scene || scene == before)
        return false;
    for (int i = 0; i < 120 && !scene->isVisible(); ++i)
        d->mainLoop(kDt);
    t0 = Clock::now();
    d->mainLoop(kDt);
    ms += std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    settle();
    return true;
}

enum class Kind { Cold, Ahead, Warm };

void relaunch()
{
    forgetPictures();
    CMOXGameManager::purgeSharedGameManager();
    CMOXGameManager::sharedGameManager();
}

void open(benchmark::State& state, ESceneType type, ESceneType from, Kind kind)
{
    setup();
    for (auto _ : state) {
        // A session that reached `from`: anew (cold, ahead) or after a visit
        // to the screen (warm).
        relaunch();
        auto* manager = CMOXGameManager::sharedGameManager();
        if (kind == Kind::Warm) {
            manager->loadScene(type);
            settle();
        }
        const bool launch = kind == Kind::Cold && type == SceneTitle;
        if (launch) {
            forgetPictures();
        } else {
            manager->loadScene(from);
            settle();
        }
        if (kind == Kind::Ahead) {
            for (int i = 0; i < 30; ++i)
                eng::Director::getInstance()->mainLoop(kDt);
            std::this_thread::sleep_for(std::chrono::milliseconds(150)); // the decoding ahead ends
        } else if (kind == Kind::Cold) {
            eng::TextureCache::getInstance().removeUnusedTextures(); // and what it decoded ahead
        }
        double ms = 0;
        if (!timedOpen(type, launch, ms)) {
            state.SkipWithError("the screen did not open (no asset tree?)");
            return;
        }
        state.SetIterationTime(ms / 1000);
    }
}

struct Screen {
    const char* name;
    ESceneType type, from;
};
const Screen kScreens[] = {
    {"title", SceneTitle, SceneMainMenu},
    {"menu", SceneMainMenu, SceneTitle},
    {"stages", SceneStageSelect, SceneMainMenu},
    {"checkpoints", SceneCheckPointSelect, SceneStageSelect},
    {"shop", SceneShop, SceneMainMenu},
    {"shop_boosters", SceneShopBoosters, SceneMainMenu},
    {"profile", SceneProfile, SceneMainMenu},
    {"missions", SceneMissions, SceneMainMenu},
    {"daily", SceneDailyChallenge, SceneMainMenu},
    {"settings", SceneSettings, SceneMainMenu},
    {"gameover", SceneGameOver, SceneMainMenu},
    {"menu_from_stages", SceneMainMenu, SceneStageSelect},
    {"menu_from_shop", SceneMainMenu, SceneShop},
    {"menu_from_gameover", SceneMainMenu, SceneGameOver},
};

const int registered = [] {
    for (const Screen& s : kScreens)
        for (auto [kind, label] : {std::pair{Kind::Cold, "cold"}, {Kind::Ahead, "ahead"}, {Kind::Warm, "warm"}}) {
            const std::string name = std::string("Open/") + s.name + "/" + label;
            benchmark::RegisterBenchmark(name.c_str(),
                                         [s, kind](benchmark::State& st) { open(st, s.type, s.from, kind); })
                ->UseManualTime()
                ->Iterations(10)
                ->Unit(benchmark::kMillisecond);
        }
    return 0;
}();

} // namespace

BENCHMARK_MAIN();
